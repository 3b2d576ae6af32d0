// One turn of the program's message loop: the keys F1 to F4 become layout commands for
// the current main window, then the dialog manager and the window get the message.
#pragma once

#include <windows.h>

// The layout command of a function key, or 0 for any other key.
UINT layoutKeyCommand(WPARAM key);
void processLoopMessage(MSG* message);

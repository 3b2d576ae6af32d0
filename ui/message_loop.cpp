// The body of the message loop, shared by the program and the window tests. Reads
// windowState.mainWindow afresh for every message, so a layout switch is served at once.
#include "ui/message_loop.h"

#include "resources/resource.h"
#include "ui/window_state.h"

UINT layoutKeyCommand(WPARAM key) {
    switch (key) {
    case VK_F1: return ID_LAYOUT_EXPANDED;
    case VK_F2: return ID_LAYOUT_LARGE;
    case VK_F3: return ID_LAYOUT_MEDIUM;
    case VK_F4: return ID_LAYOUT_SMALL;
    default: return 0;
    }
}

void processLoopMessage(MSG* message) {
    if (message->message == WM_KEYDOWN) {
        if (UINT command = layoutKeyCommand(message->wParam))
            PostMessageA(windowState.mainWindow, WM_COMMAND, command, 0);
    }
    // The ANSI forms serve both kinds of window; the platform translates characters.
    if (!IsDialogMessageA(windowState.mainWindow, message)) {
        TranslateMessage(message);
        DispatchMessageA(message);
    }
}

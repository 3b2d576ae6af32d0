// The About box: a modal dialog with the program's information, version and build.
#pragma once

#include <windows.h>

INT_PTR CALLBACK aboutDialogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// The texts the box shows, in the order they are set.
extern const char AboutInformation[];
extern const char AboutProgrammer[];
extern const char AboutWebsite[];
extern const char AboutVersion[];
extern const char AboutBuild[];

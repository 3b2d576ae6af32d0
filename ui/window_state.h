// The window's process-wide record, beside ConverterState: the stored fields (options that
// belong to the window, the layout, the normal position, the input text carried between
// windows and runs), which the settings store loads and saves, and the current main window
// with its control roles and module.
#pragma once

#include <windows.h>

#include "settings/window_settings.h"

struct ControlRoles {
    int snesEditId;
    int snesLabelId;
    int pcEditId;
    int pcLabelId;
    const char* arrowFromSnes;
    const char* arrowFromPc;
};

struct WindowState : WindowSettings {
    HWND mainWindow = nullptr;
    ControlRoles roles = {};
    HINSTANCE instance = nullptr;
};

extern WindowState windowState;

// The window's process-wide record, beside ConverterState: options that belong to the
// window, the layout, the normal position, the input text carried between windows and
// runs, and the current main window. Loaded and saved by the settings store.
#pragma once

#include <windows.h>
#include <cstdint>

#include "engine/engine.h"

enum LayoutMode : uint32_t {
    Small = 0,
    Medium = 1,
    Large = 2,
    Expanded = 3, // stored values 4 to 15 open the Expanded template too
};

struct ControlRoles {
    int snesEditId;
    int snesLabelId;
    int pcEditId;
    int pcLabelId;
    const char* arrowFromSnes;
    const char* arrowFromPc;
};

struct WindowState {
    bool topMost = true;
    bool pcOnLeft = true;
    LayoutMode layout = Expanded;
    int32_t windowLeft = 0;
    int32_t windowTop = 0;
    bool positionKnown = false;
    char lastInput[DisplayTextSize] = {};
    HWND mainWindow = nullptr;
    ControlRoles roles = {};
    HINSTANCE instance = nullptr;
};

extern WindowState windowState;

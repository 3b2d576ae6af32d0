// The window's stored fields: its own options, the layout, the normal position and the input
// text carried between windows and runs. They lie below both the settings store, which loads
// and saves them, and the window, whose record carries them. Platform-free.
#pragma once

#include <cstdint>

#include "engine/engine.h"

enum LayoutMode : uint32_t {
    Small = 0,
    Medium = 1,
    Large = 2,
    Expanded = 3, // stored values 4 to 15 open the Expanded template too
};

struct WindowSettings {
    bool topMost = true;
    bool pcOnLeft = true;
    LayoutMode layout = Expanded;
    int32_t windowLeft = 0;
    int32_t windowTop = 0;
    bool positionKnown = false; // set when the stored top ("Y") was read
    char lastInput[DisplayTextSize] = {};
};

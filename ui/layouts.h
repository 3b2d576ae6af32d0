// The four layouts, the creation of a main window (at start-up and on every switch) and
// where it is placed.
#pragma once

#include <windows.h>
#include <cstdint>

#include "ui/window_state.h"

struct WorkArea {
    int32_t left;
    int32_t top;
    int32_t width;
    int32_t height;
};

// Template of a layout value; every value from 4 up opens the Expanded template.
uint32_t layoutTemplate(uint32_t layout);
// Replaces the main window with one of the requested layout; the current layout does nothing.
void switchLayout(HWND window, LayoutMode layout);
// Creates, fills, places and shows a main window; false when none could be created.
bool createMainWindow();
// Work area of the display a window of default position opens on; false when unknown.
bool defaultWorkArea(WorkArea* area);
// Fits a stored position of a w x h window into the work area. False when the stored point
// lies outside it (the position is then not used); otherwise corrects left and top so the
// right and bottom edges stay inside, never moving right or down.
bool clampStoredPosition(const WorkArea& area, int32_t width, int32_t height, int32_t* left,
                         int32_t* top);

// The four layouts, the creation of a main window (at start-up and on every switch) and
// where it is placed.
#pragma once

#include <windows.h>
#include <cstdint>

#include "ui/window_state.h"

// A work area, in screen coordinates.
struct WorkArea {
    int32_t left;
    int32_t top;
    int32_t width;
    int32_t height;
};

// Where workspace coordinates start on a monitor: screen = workspace + offset, the distance
// of the work area's corner from the monitor's (a taskbar at the top or the left).
// GetWindowPlacement gives, and the stored "X" and "Y" keep, workspace coordinates;
// SetWindowPos takes screen coordinates.
struct WorkspaceOffset {
    int32_t x;
    int32_t y;
};

// Template of a layout value; every value from 4 up opens the Expanded template.
uint32_t layoutTemplate(uint32_t layout);
// Replaces the main window with one of the requested layout; the current layout does nothing.
void switchLayout(HWND window, LayoutMode layout);
// Creates, fills, places and shows a main window; false when none could be created.
bool createMainWindow();
// Work area of the display a window of default position opens on, and (when offset is not
// null) that monitor's workspace offset; false when unknown.
bool defaultWorkArea(WorkArea* area, WorkspaceOffset* offset = nullptr);
// The same for the monitor nearest a window (null: the one a new window opens on).
bool windowWorkArea(HWND window, WorkArea* area, WorkspaceOffset* offset);
// Fits a stored position of a w x h window into the work area. False when the stored point
// lies outside it (the position is then not used); otherwise corrects left and top so the
// right and bottom edges stay inside, never moving right or down.
bool clampStoredPosition(const WorkArea& area, int32_t width, int32_t height, int32_t* left,
                         int32_t* top);

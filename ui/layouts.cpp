// Layouts and placement: switchLayout, createMainWindow with the carrying-over of the
// input text and the forced first conversion, the work-area probe, the clamp of a stored
// position, and the translation between the stored (workspace) position and the screen
// coordinates the window is placed in. Touches windowState, the addresses in
// converterState, the system menu's layout items (through the controller, which holds the
// menu texts) and the main windows it creates and destroys.
#include "ui/layouts.h"

#include <cstdint>

#include "engine/engine.h"
#include "resources/resource.h"
#include "text/window_calls.h"
#include "ui/control_roles.h"
#include "ui/icons.h"
#include "ui/main_dialog.h"
#include "ui/self_check.h"

constexpr uint32_t LayoutCount = 4;

// The template of each layout, in LayoutMode order.
static const uint32_t LayoutTemplates[LayoutCount] = {IDD_SMALL, IDD_MEDIUM, IDD_LARGE,
                                                      IDD_EXPANDED};

uint32_t layoutTemplate(uint32_t layout) {
    return layout < LayoutCount ? LayoutTemplates[layout] : IDD_EXPANDED;
}

void switchLayout(HWND window, LayoutMode layout) {
    if (windowState.layout == layout)
        return;
    windowState.layout = layout;
    markLayoutItems(window);
    createMainWindow();
}

bool clampStoredPosition(const WorkArea& area, int32_t width, int32_t height, int32_t* left,
                         int32_t* top) {
    // 64-bit sums: a work area near the end of the coordinate range cannot overflow.
    const int64_t areaRight = int64_t(area.left) + area.width;
    const int64_t areaBottom = int64_t(area.top) + area.height;
    if (*left < area.left || *left >= areaRight || *top < area.top || *top >= areaBottom)
        return false;
    if (int64_t(*left) - area.left + width > area.width)
        *left = static_cast<int32_t>(areaRight - width);
    if (int64_t(*top) - area.top + height > area.height)
        *top = static_cast<int32_t>(areaBottom - height);
    return true;
}

// The work area of a monitor and its offset from the monitor's corner.
static bool monitorWorkArea(HMONITOR monitor, RECT* work, RECT* monitorRect) {
    MONITORINFO info = {};
    info.cbSize = sizeof(MONITORINFO);
    if (!monitor || !multiMonitor.getMonitorInfoA(monitor, &info))
        return false;
    *work = info.rcWork;
    *monitorRect = info.rcMonitor;
    return true;
}

// window null: the monitor a new window takes. A probe window at the default position
// tells which that is; with one monitor every window lies on it, and no probe is made.
bool windowWorkArea(HWND window, WorkArea* area, WorkspaceOffset* offset) {
    RECT work = {};
    RECT monitorRect = {}; // a single display's monitor starts at 0,0
    bool known = false;
    if (resolveMultiMonitor()) {
        HWND probe = nullptr;
        HMONITOR monitor;
        if (window == nullptr && multiMonitor.getSystemMetrics(SM_CMONITORS) == 1) {
            monitor = multiMonitor.monitorFromPoint(POINT{0, 0}, MONITOR_DEFAULTTOPRIMARY);
        } else {
            if (window == nullptr)
                window = probe = CreateProbeWindow(windowState.instance);
            monitor = multiMonitor.monitorFromWindow(window, MONITOR_DEFAULTTONEAREST);
        }
        known = monitorWorkArea(monitor, &work, &monitorRect);
        // The probe ends when the message loop dispatches its close.
        if (probe)
            PostMessage(probe, WM_CLOSE, 0, 0);
    } else {
        known = SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0) != 0;
    }
    if (!known)
        return false;
    area->left = work.left;
    area->top = work.top;
    area->width = work.right - work.left;
    area->height = work.bottom - work.top;
    if (offset) {
        offset->x = work.left - monitorRect.left;
        offset->y = work.top - monitorRect.top;
    }
    return true;
}

bool defaultWorkArea(WorkArea* area, WorkspaceOffset* offset) {
    return windowWorkArea(nullptr, area, offset);
}

// One coordinate moved by an offset; false when the result leaves the coordinate range
// (a damaged stored value), which no screen holds.
static bool movedBy(int32_t value, int32_t offset, int32_t* moved) {
    const int64_t sum = int64_t(value) + offset;
    if (sum < INT32_MIN || sum > INT32_MAX)
        return false;
    *moved = static_cast<int32_t>(sum);
    return true;
}

static bool readNormalPosition(HWND window) {
    WINDOWPLACEMENT placement = {};
    placement.length = sizeof(WINDOWPLACEMENT);
    if (!GetWindowPlacement(window, &placement))
        return false;
    windowState.windowLeft = placement.rcNormalPosition.left;
    windowState.windowTop = placement.rcNormalPosition.top;
    return true;
}

// First creation with a stored position: keep it only if its point lies in the work area.
// The stored position is in workspace coordinates; the clamp and the placement work in
// screen coordinates.
static void placeStored(HWND window) {
    WorkArea area;
    WorkspaceOffset offset;
    if (!defaultWorkArea(&area, &offset))
        return;
    RECT outer;
    if (!GetWindowRect(window, &outer))
        return;
    int32_t left;
    int32_t top;
    if (!movedBy(windowState.windowLeft, offset.x, &left) ||
        !movedBy(windowState.windowTop, offset.y, &top))
        return;
    if (!clampStoredPosition(area, outer.right - outer.left, outer.bottom - outer.top, &left, &top))
        return;
    int32_t storedLeft;
    int32_t storedTop;
    if (!movedBy(left, -offset.x, &storedLeft) || !movedBy(top, -offset.y, &storedTop))
        return;
    windowState.windowLeft = storedLeft;
    windowState.windowTop = storedTop;
    SetWindowPos(window, nullptr, left, top, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
}

// After a switch: the old window's normal position (workspace coordinates), in the screen
// coordinates of the old window's monitor.
static void placeAsBefore(HWND window, HWND old) {
    WorkArea area;
    WorkspaceOffset offset = {0, 0};
    if (!windowWorkArea(old, &area, &offset))
        offset = WorkspaceOffset{0, 0};
    int32_t left = windowState.windowLeft;
    int32_t top = windowState.windowTop;
    if (!movedBy(windowState.windowLeft, offset.x, &left) ||
        !movedBy(windowState.windowTop, offset.y, &top)) {
        left = windowState.windowLeft;
        top = windowState.windowTop;
    }
    SetWindowPos(window, nullptr, left, top, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
}

bool createMainWindow() {
    const EditedSide side = converterState.lastEdited;
    HWND old = windowState.mainWindow;
    if (old) {
        readNormalPosition(old);
        GetWindowTextUtf8(GetDlgItem(old, editIdForSide(side)), windowState.lastInput);
    } else if (!selfIntegrityCheck()) {
        return false;
    }

    HWND window = CreateDialogParamUtf8(windowState.instance, layoutTemplate(windowState.layout),
                                        nullptr, mainDialogProc, 0);
    if (!window)
        return false;

    converterState.snesAddress = ForceConversion;
    converterState.pcAddress = ForceConversion;
    // Either write raises EN_CHANGE, so the conversion runs before the window shows.
    if (old || windowState.lastInput[0] != '\0') {
        SetWindowTextUtf8(GetDlgItem(window, editIdForSide(side)), windowState.lastInput);
    } else {
        SetWindowTextUtf8(GetDlgItem(window, windowState.roles.pcEditId),
                          converterState.includeCopierHeader ? "200" : "0");
    }

    if (old) {
        placeAsBefore(window, old);
    } else if (windowState.positionKnown) {
        placeStored(window);
    }
    ShowWindow(window, SW_SHOW);
    if (old)
        DestroyWindow(old);
    windowState.mainWindow = window;
    return true;
}

// The main window's icons at sizes that suit the display, and the run-time lookup of the
// multi-monitor functions that older systems lack.
#pragma once

#include <windows.h>
#include <cstdint>

// The seven user32 functions of the multi-monitor compatibility layer, looked up once.
struct MultiMonitorTable {
    int(WINAPI* getSystemMetrics)(int);
    HMONITOR(WINAPI* monitorFromWindow)(HWND, DWORD);
    HMONITOR(WINAPI* monitorFromRect)(LPCRECT, DWORD);
    HMONITOR(WINAPI* monitorFromPoint)(POINT, DWORD);
    BOOL(WINAPI* enumDisplayMonitors)(HDC, LPCRECT, MONITORENUMPROC, LPARAM);
    BOOL(WINAPI* getMonitorInfoA)(HMONITOR, LPMONITORINFO);
    BOOL(WINAPI* enumDisplayDevicesA)(LPCSTR, DWORD, PDISPLAY_DEVICEA, DWORD);
    bool lookedUp;
};

extern MultiMonitorTable multiMonitor;

// True when all seven functions were found (the lookup runs at the first call only).
bool resolveMultiMonitor();
// A system metric, through the looked-up function when available.
int systemMetric(int index);
// Maps a small-icon width the system asks for onto one the icon group holds exactly:
// accepted widths stay, others become 16 (below 32) or 256; the height follows the width.
void acceptedSmallIconSize(int32_t width, int32_t height, int32_t* outWidth, int32_t* outHeight);
// The small-icon size for the window's DPI; false when the system lacks the DPI functions.
bool smallIconSizeForDpi(HWND window, int32_t* width, int32_t* height);
void setSmallIcon(HWND window);
void setBigIcon(HWND window);
// Takes both icons off a window that is going away and frees them.
void releaseIcons(HWND window);

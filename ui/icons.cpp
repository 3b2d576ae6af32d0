// Icons and display scaling: the multi-monitor table, the small-icon size for a DPI and
// the WM_SETICON calls. Touches only the multi-monitor table and the icons of the window
// it is given; the icons it loads are freed when replaced or when the window goes away.
#include "ui/icons.h"

#include "resources/resource.h"
#include "text/window_calls.h"
#include "ui/window_state.h"

// Loads the program's icon at sizes chosen from the display and hands it to a window, keeping
// ownership of each handle. The small icon takes its size from the window's DPI when the system
// offers those functions, otherwise from plain system metrics; the big icon starts from the
// metrics and may be enlarged. Metrics go through a process-wide table of user32 functions, filled
// on first use and either complete or empty. Each icon set must later be taken off by a
// replacement or by releaseIcons while the window still exists.
constexpr int32_t FallbackSmallIcon = 16;
constexpr int32_t FallbackLargeIcon = 256;
constexpr int32_t LargeFallbackFrom = 32; // widths from here up fall back to 256
constexpr int32_t AcceptedSmallIconSizes[] = {16, 20, 22, 24, 26, 32, 48};
constexpr int32_t BigIconUpscaleAbove = 22;
constexpr DWORD BigIconUpscaleMajorVersion = 6;
constexpr int32_t BigIconSize = 256;

MultiMonitorTable multiMonitor = {};

// GetProcAddress returns a generic pointer; the cast through void* names the real type.
template <typename Function> static Function lookUp(HMODULE module, const char* name) {
    return reinterpret_cast<Function>(reinterpret_cast<void*>(GetProcAddress(module, name)));
}

bool resolveMultiMonitor() {
    MultiMonitorTable& t = multiMonitor;
    // A failed lookup leaves the table zeroed, so this one pointer can stand for all seven.
    if (t.lookedUp)
        return t.getMonitorInfoA != nullptr;
    bool found = false;
    if (HMODULE user32 = GetModuleHandleA("USER32")) {
        // Stop at the first missing name, in the compatibility layer's order.
        found =
            (t.getSystemMetrics =
                 lookUp<decltype(t.getSystemMetrics)>(user32, "GetSystemMetrics")) &&
            (t.monitorFromWindow =
                 lookUp<decltype(t.monitorFromWindow)>(user32, "MonitorFromWindow")) &&
            (t.monitorFromRect = lookUp<decltype(t.monitorFromRect)>(user32, "MonitorFromRect")) &&
            (t.monitorFromPoint =
                 lookUp<decltype(t.monitorFromPoint)>(user32, "MonitorFromPoint")) &&
            (t.enumDisplayMonitors =
                 lookUp<decltype(t.enumDisplayMonitors)>(user32, "EnumDisplayMonitors")) &&
            (t.getMonitorInfoA = lookUp<decltype(t.getMonitorInfoA)>(user32, "GetMonitorInfoA")) &&
            (t.enumDisplayDevicesA =
                 lookUp<decltype(t.enumDisplayDevicesA)>(user32, "EnumDisplayDevicesA"));
    }
    // A name missing halfway leaves the earlier pointers filled; clearing them keeps the table all
    // or nothing.
    if (!found)
        t = MultiMonitorTable{};
    // Set after the reset, which clears this flag too; otherwise a failed lookup would be repeated
    // on every call.
    t.lookedUp = true;
    return found;
}

int systemMetric(int index) {
    if (resolveMultiMonitor())
        return multiMonitor.getSystemMetrics(index);
    return GetSystemMetrics(index);
}

void acceptedSmallIconSize(int32_t width, int32_t height, int32_t* outWidth, int32_t* outHeight) {
    for (int32_t accepted : AcceptedSmallIconSizes) {
        // Only the width is compared, and the height passes through unchanged: 20 x 22 stays 20 x
        // 22.
        if (width == accepted) {
            *outWidth = width;
            *outHeight = height;
            return;
        }
    }
    // Width 28 gives 16 x 16 and 40 gives 256 x 256. Width 32 has already matched above, so 33 is
    // the first to become 256.
    const int32_t size = width < LargeFallbackFrom ? FallbackSmallIcon : FallbackLargeIcon;
    *outWidth = size;
    *outHeight = size;
}

// On false the outputs are left untouched, so the caller must supply its own size.
bool smallIconSizeForDpi(HWND window, int32_t* width, int32_t* height) {
    HMODULE user32 = LoadLibraryUtf8("user32");
    if (!user32)
        return false;
    const auto getDpiForWindow = lookUp<UINT(WINAPI*)(HWND)>(user32, "GetDpiForWindow");
    const auto getSystemMetricsForDpi =
        lookUp<int(WINAPI*)(int, UINT)>(user32, "GetSystemMetricsForDpi");
    const bool available = getDpiForWindow && getSystemMetricsForDpi;
    if (available) {
        const UINT dpi = getDpiForWindow(window);
        acceptedSmallIconSize(getSystemMetricsForDpi(SM_CXSMICON, dpi),
                              getSystemMetricsForDpi(SM_CYSMICON, dpi), width, height);
    }
    // Balances the load above, and comes only after the last call through the looked-up pointers.
    FreeLibrary(user32);
    return available;
}

static void setIcon(HWND window, WPARAM kind, int32_t width, int32_t height) {
    HANDLE icon =
        LoadImageA(windowState.instance, MAKEINTRESOURCEA(IDI_MAIN), IMAGE_ICON, width, height, 0);
    // WM_SETICON returns the handle it replaces. The window does not free it, so it is destroyed
    // here once no longer in use.
    HICON previous = reinterpret_cast<HICON>(
        SendMessageA(window, WM_SETICON, kind, reinterpret_cast<LPARAM>(icon)));
    if (previous && previous != icon)
        DestroyIcon(previous);
}

void setSmallIcon(HWND window) {
    int32_t width = 0;
    int32_t height = 0;
    // The fallback metrics are used as they come, without the mapping to accepted sizes.
    if (!smallIconSizeForDpi(window, &width, &height)) {
        width = systemMetric(SM_CXSMICON);
        height = systemMetric(SM_CYSMICON);
    }
    setIcon(window, ICON_SMALL, width, height);
}

static DWORD systemMajorVersion() {
    OSVERSIONINFOA version = {};
    version.dwOSVersionInfoSize = sizeof(version);
    // Version 0 on failure stays below the threshold of 6, so the big icon keeps its metric size.
    if (!GetVersionExA(&version))
        return 0;
    return version.dwMajorVersion;
}

void setBigIcon(HWND window) {
    int32_t width = systemMetric(SM_CXICON);
    int32_t height = systemMetric(SM_CYICON);
    // A metric of 32 on major version 10 loads 256 x 256; a metric of 22 stays as it is.
    if (width > BigIconUpscaleAbove && systemMajorVersion() >= BigIconUpscaleMajorVersion) {
        width = BigIconSize;
        height = BigIconSize;
    }
    setIcon(window, ICON_BIG, width, height);
}

void releaseIcons(HWND window) {
    static const WPARAM Kinds[] = {ICON_SMALL, ICON_BIG};
    for (WPARAM kind : Kinds) {
        // A null icon detaches the current one and returns its handle, so a second call finds
        // nothing left to free.
        HICON icon = reinterpret_cast<HICON>(SendMessageA(window, WM_SETICON, kind, 0));
        if (icon)
            DestroyIcon(icon);
    }
}

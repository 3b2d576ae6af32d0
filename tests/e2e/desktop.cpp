// The desktop helpers of the real-input tests: xdotool, xclip and import run on the host
// through /bin/sh, the program's windows read back across the process boundary.
#include "tests/e2e/desktop.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

#ifndef ZORVANE_DESKTOP_DIR
#error "ZORVANE_DESKTOP_DIR names the test's build folder"
#endif

namespace {

// Screen pixels as they are, whatever the DPI the program under test runs at.
const bool DpiAware = SetProcessDpiAwarenessContext(DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE_V2);

const int KeyDelayMs = 60;   // between the keys of one xdotool call, as a quick typist
const int DragSteps = 8;     // pointer moves between press and release
const int CaptionInset = 40; // past the caption's icon
const int ClipboardSeconds = 60;
const int ShotMargin = 8;

std::string folderOf(const char* leaf) {
    return std::string(ZORVANE_DESKTOP_DIR) + "/" + leaf;
}

struct Popups {
    DWORD process;
    const wchar_t* className;
    const wchar_t* title;
    HWND found;
    RECT around;
};

BOOL CALLBACK visitWindow(HWND window, LPARAM param) {
    Popups& p = *reinterpret_cast<Popups*>(param);
    DWORD process = 0;
    GetWindowThreadProcessId(window, &process);
    if (process != p.process || !IsWindowVisible(window))
        return TRUE;
    RECT r;
    if (GetWindowRect(window, &r))
        UnionRect(&p.around, &p.around, &r);
    wchar_t name[64] = {};
    GetClassNameW(window, name, 64);
    wchar_t title[256] = {};
    GetWindowTextW(window, title, 256);
    if (!p.found && p.className && wcscmp(name, p.className) == 0 &&
        (!p.title || wcscmp(title, p.title) == 0))
        p.found = window;
    return TRUE;
}

} // namespace

HostShell& host() {
    static HostShell shell = [] {
        HostShell s;
        s.folder = folderOf("host");
        CreateDirectoryW(windowsPath(s.folder.c_str()).c_str(), nullptr);
        return s;
    }();
    return shell;
}

bool pressKeys(const std::string& keys) {
    return host().run("xdotool key --delay " + std::to_string(KeyDelayMs) + " " + keys);
}

bool typeText(const std::string& text) {
    return host().run("xdotool type --delay " + std::to_string(KeyDelayMs) + " '" + text + "'");
}

bool clickAt(POINT point, int button) {
    // No --sync: xdotool waits for a motion event that never comes when the pointer is
    // already there.
    return host().run("xdotool mousemove " + std::to_string(point.x) + " " +
                      std::to_string(point.y) + " sleep 0.05 click " + std::to_string(button));
}

bool dragFromTo(POINT from, POINT to) {
    std::string line = "xdotool mousemove " + std::to_string(from.x) + " " +
                       std::to_string(from.y) + " mousedown 1 sleep 0.2";
    for (int step = 1; step <= DragSteps; ++step) {
        const long x = from.x + (to.x - from.x) * step / DragSteps;
        const long y = from.y + (to.y - from.y) * step / DragSteps;
        line += " mousemove " + std::to_string(x) + " " + std::to_string(y) + " sleep 0.05";
    }
    return host().run(line + " sleep 0.2 mouseup 1");
}

bool copyToClipboard(const std::string& text) {
    const std::string file = folderOf("host/clipboard.txt");
    FILE* out = _wfopen(windowsPath(file.c_str()).c_str(), L"wb");
    if (!out)
        return false;
    std::fputs(text.c_str(), out);
    std::fclose(out);
    // xclip owns the selection until it is taken over; its own limit ends it in any case.
    return host().run("setsid -f timeout " + std::to_string(ClipboardSeconds) +
                      " xclip -quiet -selection clipboard -i " + file);
}

COLORREF screenPixel(POINT at) {
    const std::string file = folderOf("host/pixel.txt");
    if (!host().run("import -window root -crop 1x1+" + std::to_string(at.x) + "+" +
                    std::to_string(at.y) + " -depth 8 txt:" + file))
        return CLR_INVALID;
    FILE* in = _wfopen(windowsPath(file.c_str()).c_str(), L"r");
    if (!in)
        return CLR_INVALID;
    // "# ImageMagick pixel enumeration: ..." then "0,0: (r,g,b)  #RRGGBB  name"
    char line[256] = {};
    unsigned r = 0, g = 0, b = 0;
    bool read = false;
    while (!read && std::fgets(line, sizeof line, in)) {
        const char* hash = std::strchr(line, '#');
        read = line[0] != '#' && hash && std::sscanf(hash, "#%02x%02x%02x", &r, &g, &b) == 3;
    }
    std::fclose(in);
    return read ? RGB(r, g, b) : CLR_INVALID;
}

POINT centerOf(HWND control) {
    RECT r = {};
    GetWindowRect(control, &r);
    return {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
}

POINT captionPoint(HWND window) {
    RECT outer = {}, client = {};
    GetWindowRect(window, &outer);
    GetClientRect(window, &client);
    POINT corner = {0, 0};
    ClientToScreen(window, &corner);
    // The caption lies between the outer top and the client area (or the menu bar).
    const int frame = corner.x - outer.left;
    return {outer.left + CaptionInset, outer.top + frame + GetSystemMetrics(SM_CYCAPTION) / 2};
}

int focusedControl(HWND window) {
    GUITHREADINFO info = {};
    info.cbSize = sizeof info;
    if (!GetGUIThreadInfo(GetWindowThreadProcessId(window, nullptr), &info) || !info.hwndFocus)
        return 0;
    if (GetAncestor(info.hwndFocus, GA_ROOT) != window)
        return 0;
    return GetDlgCtrlID(info.hwndFocus);
}

// Clicks into the field until it has the keyboard focus. A click that comes while the
// window manager is still handing the keyboard to a window that has just opened can be
// lost; a person clicks again, and so does this, once.
void focusField(HWND window, int id) {
    const DWORD FirstTryMs = 1500;
    for (int attempt = 0; attempt < 2; ++attempt) {
        ASSERT_TRUE(clickAt(centerOf(GetDlgItem(window, id))));
        if (waitUntil([&] { return focusedControl(window) == id; }, FirstTryMs))
            return;
    }
    ASSERT_TRUE(waitUntil([&] { return focusedControl(window) == id; }, StepWaitMs))
        << "control " << id << " does not take the focus; " << focusedControl(window) << " has it";
}

HWND popupOf(DWORD process, const wchar_t* className, const wchar_t* title) {
    Popups p = {process, className, title, nullptr, {}};
    EnumWindows(visitWindow, reinterpret_cast<LPARAM>(&p));
    return p.found;
}

bool isTopMost(HWND window) {
    return (GetWindowLongW(window, GWL_EXSTYLE) & WS_EX_TOPMOST) != 0;
}

// The window manager hands the keyboard to a new window a moment after it shows.
static void waitForKeyboard(HWND window) {
    if (window)
        waitUntil([&] { return GetForegroundWindow() == window; }, StepWaitMs);
}

Session::Session() : run(windowsPath(ZORVANE_EXE), ZORVANE_DESKTOP_DIR) {
    window = run.started ? run.mainWindow() : nullptr;
    waitForKeyboard(window);
}

Session::Session(DWORD options, int32_t x, int32_t y, const wchar_t* text)
    : run((writeSettings(options, text, &x, &y), windowsPath(ZORVANE_EXE)), ZORVANE_DESKTOP_DIR) {
    window = run.started ? run.mainWindow() : nullptr;
    waitForKeyboard(window);
}

HWND Session::next() {
    HWND replaced = run.mainWindow(window);
    if (replaced) {
        window = replaced;
        waitForKeyboard(window);
    }
    return replaced;
}

void screenshot(DWORD process, const std::string& name, DWORD alsoProcess) {
    Sleep(150); // let the last input finish painting
    Popups p = {process, nullptr, nullptr, nullptr, {}};
    EnumWindows(visitWindow, reinterpret_cast<LPARAM>(&p));
    if (alsoProcess) {
        p.process = alsoProcess;
        EnumWindows(visitWindow, reinterpret_cast<LPARAM>(&p));
    }
    // import clips the crop to the screen; this process's own screen metrics can read 0 under
    // Wine once other programs have come and gone.
    const RECT& a = p.around;
    const long left = std::max(0L, a.left - ShotMargin), top = std::max(0L, a.top - ShotMargin);
    const long right = a.right + ShotMargin, bottom = a.bottom + ShotMargin;
    std::string crop;
    if (right > left && bottom > top)
        crop = " -crop " + std::to_string(right - left) + "x" + std::to_string(bottom - top) + "+" +
               std::to_string(left) + "+" + std::to_string(top) + " +repage";
    const std::string dir = ZORVANE_SCREENSHOT_DIR;
    CreateDirectoryW(windowsPath(dir.c_str()).c_str(), nullptr);
    EXPECT_TRUE(host().run("import -window root" + crop + " " + dir + "/" + name + ".png"))
        << "screenshot " << name;
}

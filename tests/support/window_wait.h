// Waiting on windows from outside their thread or process: a condition polled until a time
// limit, and a visible top-level window found by its title. Header only, so that the test
// programs and the headless window driver (tools/zorvane-drive.cpp) share it.
#pragma once

#include <windows.h>

#include <cwchar>

constexpr DWORD WindowPollMs = 25;
constexpr int WindowTitleChars = 256;

// Polls condition() until it holds or timeoutMs have passed; whether it held.
template <typename Condition> bool waitUntil(Condition condition, DWORD timeoutMs) {
    for (DWORD waited = 0;; waited += WindowPollMs) {
        if (condition()) {
            return true;
        }
        if (waited >= timeoutMs) {
            return false;
        }
        Sleep(WindowPollMs);
    }
}

struct WindowSearch {
    DWORD process; // 0: any process
    const wchar_t* title;
    HWND except;
    HWND found;
};

inline BOOL CALLBACK matchWindowSearch(HWND window, LPARAM param) {
    WindowSearch& search = *reinterpret_cast<WindowSearch*>(param);
    DWORD process = 0;
    GetWindowThreadProcessId(window, &process);
    wchar_t title[WindowTitleChars] = {};
    GetWindowTextW(window, title, WindowTitleChars);
    if ((search.process == 0 || process == search.process) && window != search.except &&
        IsWindowVisible(window) && wcscmp(title, search.title) == 0) {
        search.found = window;
        return FALSE;
    }
    return TRUE;
}

// A visible top-level window titled `title` of the process (0: of any process), other than
// `except`, once `except` is gone; null when there is none within timeoutMs.
inline HWND waitForWindow(DWORD process, const wchar_t* title, HWND except, DWORD timeoutMs) {
    HWND found = nullptr;
    const bool seen = waitUntil(
        [&] {
            WindowSearch search = {process, title, except, nullptr};
            EnumWindows(matchWindowSearch, reinterpret_cast<LPARAM>(&search));
            found = search.found;
            return found && (!except || !IsWindow(except));
        },
        timeoutMs);
    return seen ? found : nullptr;
}

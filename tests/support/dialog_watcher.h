// Finds the dialogs and message boxes this process opens, from a second thread, and
// hands each one to the test's handler, which reads and closes it. A window no handler
// takes within the time limit is closed, so a failing test cannot hang. Dialogs already
// open when the watcher starts (a main window made from a dialog template) are left alone.
// Shared by the window tests of every area.
#pragma once

#include <windows.h>

#include <atomic>
#include <functional>
#include <iterator>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

constexpr int OpenDialogFileNameBox = 1148; // the open-file dialog's file-name box
constexpr int OpenDialogFilterBox = 1136;   // its file-type list

// What a message box showed.
struct SeenBox {
    std::wstring caption;
    std::wstring text;
    HICON icon = nullptr;
    HWND owner = nullptr;
    int visibleButtons = 0;
    bool hasOk = false;
};

inline std::wstring windowText(HWND window) {
    wchar_t text[4096] = {};
    GetWindowTextW(window, text, 4096);
    return text;
}

inline std::wstring className(HWND window) {
    wchar_t name[256] = {};
    GetClassNameW(window, name, 256);
    return name;
}

inline SeenBox readBox(HWND box) {
    SeenBox seen;
    seen.caption = windowText(box);
    seen.owner = GetWindow(box, GW_OWNER);
    EnumChildWindows(
        box,
        [](HWND child, LPARAM param) -> BOOL {
            SeenBox& seen = *reinterpret_cast<SeenBox*>(param);
            std::wstring kind = className(child);
            if (_wcsicmp(kind.c_str(), L"Static") == 0) {
                LONG style = GetWindowLongW(child, GWL_STYLE);
                if ((style & SS_TYPEMASK) == SS_ICON) {
                    seen.icon = reinterpret_cast<HICON>(SendMessageW(child, STM_GETICON, 0, 0));
                } else if (!windowText(child).empty()) {
                    seen.text = windowText(child);
                }
            } else if (_wcsicmp(kind.c_str(), L"Button") == 0 && IsWindowVisible(child)) {
                ++seen.visibleButtons;
                seen.hasOk = seen.hasOk || GetDlgCtrlID(child) == IDOK;
            }
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&seen));
    return seen;
}

// Answers an open-file dialog: `typed` goes into its file-name box and OK is pressed, or
// Cancel when typed is null. False, doing nothing, while the box is not there yet.
inline bool answerOpenDialog(HWND dialog, const wchar_t* typed) {
    HWND nameBox = GetDlgItem(dialog, OpenDialogFileNameBox);
    if (!nameBox) {
        return false;
    }
    if (typed) {
        SendMessageW(nameBox, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(typed));
        PostMessageW(dialog, WM_COMMAND, IDOK, 0);
    } else {
        PostMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
    }
    return true;
}

class DialogWatcher {
  public:
    // Called on the watcher thread for every new visible dialog of this process; returns
    // false when the window is not ready yet (it is offered again).
    using Handler = std::function<bool(HWND)>;

    explicit DialogWatcher(Handler handler) : handler_(std::move(handler)) {
        EnumWindows(notePresent, reinterpret_cast<LPARAM>(this));
        thread_ = std::thread([this] { run(); });
    }
    ~DialogWatcher() {
        stop_ = true;
        thread_.join();
    }
    // Windows closed because no handler took them.
    std::vector<std::wstring> unexpected() {
        std::lock_guard<std::mutex> lock(mutex_);
        return unexpected_;
    }

  private:
    static constexpr DWORD TimeLimitMs = 15000;

    // A visible dialog of this process.
    static bool isOwnDialog(HWND window) {
        DWORD process = 0;
        GetWindowThreadProcessId(window, &process);
        return process == GetCurrentProcessId() && IsWindowVisible(window) &&
               className(window) == L"#32770";
    }

    static BOOL CALLBACK notePresent(HWND window, LPARAM param) {
        if (isOwnDialog(window)) {
            reinterpret_cast<DialogWatcher*>(param)->present_.insert(window);
        }
        return TRUE;
    }

    void run() {
        while (!stop_) {
            // A closed window's handle may come back for a new one.
            for (auto it = present_.begin(); it != present_.end();) {
                it = IsWindow(*it) ? std::next(it) : present_.erase(it);
            }
            for (auto it = firstSeen_.begin(); it != firstSeen_.end();) {
                if (IsWindow(it->first)) {
                    ++it;
                } else {
                    handled_.erase(it->first);
                    closed_.erase(it->first);
                    it = firstSeen_.erase(it);
                }
            }
            EnumWindows(visit, reinterpret_cast<LPARAM>(this));
            Sleep(20);
        }
    }

    static BOOL CALLBACK visit(HWND window, LPARAM param) {
        DialogWatcher& self = *reinterpret_cast<DialogWatcher*>(param);
        if (!isOwnDialog(window) || self.present_.count(window) || self.closed_.count(window)) {
            return TRUE;
        }
        DWORD now = GetTickCount();
        DWORD first = self.firstSeen_.emplace(window, now).first->second;
        if (!self.handled_.count(window) && self.handler_(window)) {
            self.handled_.insert(window);
        } else if (now - first > TimeLimitMs) {
            // Not taken, or taken but still open: close it so the test can go on.
            std::lock_guard<std::mutex> lock(self.mutex_);
            self.unexpected_.push_back(windowText(window));
            PostMessageW(window, WM_COMMAND, IDCANCEL, 0);
            PostMessageW(window, WM_CLOSE, 0, 0);
            self.closed_.insert(window);
        }
        return TRUE;
    }

    Handler handler_;
    std::thread thread_;
    std::atomic<bool> stop_{false};
    std::set<HWND> present_; // open before the watcher started; only the constructor adds
    std::set<HWND> handled_;
    std::set<HWND> closed_;
    std::map<HWND, DWORD> firstSeen_;
    std::mutex mutex_;
    std::vector<std::wstring> unexpected_;
};

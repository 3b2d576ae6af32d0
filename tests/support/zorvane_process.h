// Zorvane.exe in a process of its own, seen from a test program under Wine: started and
// ended, its settings key written and read, its main window found and its controls read
// across the process boundary, and which template a window was made from. Header only;
// touches the settings key and the program's process.
#pragma once

#include <windows.h>

#include <string>

#include "resources/resource.h"
#include "tests/support/test_paths.h"
#include "tests/support/window_wait.h"

constexpr DWORD ProgramWaitMs = 20000;
constexpr DWORD DefaultOptions = 0x00300FFF;
constexpr int LayoutShift = 20;
constexpr DWORD LayoutMask = 0xFu << LayoutShift;
constexpr DWORD PcOnLeftOption = 0x10;
constexpr DWORD PcLastEditedOption = 0x8; // the stored text is the PC side's
constexpr const wchar_t* ZorvaneSettingsKey = L"Software\\Quillfen\\Zorvane\\Settings";

enum Layout { Small = 0, Medium = 1, Large = 2, Expanded = 3 };

inline void deleteSettings() {
    RegDeleteKeyW(HKEY_CURRENT_USER, ZorvaneSettingsKey);
}

// A fresh settings key with the options word and, when given, the position and text.
inline bool writeSettings(DWORD options, const wchar_t* lastConversion, const int32_t* x,
                          const int32_t* y) {
    deleteSettings();
    HKEY key;
    if (RegCreateKeyExW(HKEY_CURRENT_USER, ZorvaneSettingsKey, 0, nullptr, 0, KEY_WRITE, nullptr,
                        &key, nullptr) != ERROR_SUCCESS)
        return false;
    RegSetValueExW(key, L"Options", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&options), 4);
    if (x)
        RegSetValueExW(key, L"X", 0, REG_DWORD, reinterpret_cast<const BYTE*>(x), 4);
    if (y)
        RegSetValueExW(key, L"Y", 0, REG_DWORD, reinterpret_cast<const BYTE*>(y), 4);
    if (lastConversion)
        RegSetValueExW(key, L"LastConversion", 0, REG_SZ,
                       reinterpret_cast<const BYTE*>(lastConversion),
                       static_cast<DWORD>((wcslen(lastConversion) + 1) * sizeof(wchar_t)));
    RegCloseKey(key);
    return true;
}

inline std::wstring controlText(HWND window, int id) {
    wchar_t buffer[512] = {};
    DWORD_PTR ignored;
    SendMessageTimeoutW(GetDlgItem(window, id), WM_GETTEXT, 512, reinterpret_cast<LPARAM>(buffer),
                        SMTO_ABORTIFHUNG, ProgramWaitMs, &ignored);
    return buffer;
}

inline DWORD_PTR checkState(HWND window, int id) {
    DWORD_PTR state = 0;
    SendMessageTimeoutW(GetDlgItem(window, id), BM_GETCHECK, 0, 0, SMTO_ABORTIFHUNG, ProgramWaitMs,
                        &state);
    return state;
}

// Which template a main window was made from, told by what it holds.
inline int layoutOf(HWND window) {
    if (GetDlgItem(window, IDC_RADIO_LOROM))
        return Expanded;
    if (GetMenu(window))
        return Large;
    RECT client, label;
    GetClientRect(window, &client);
    GetWindowRect(GetDlgItem(window, IDC_LABEL_LEFT), &label);
    POINT top = {label.left, label.top};
    ScreenToClient(window, &top);
    return top.y >= client.bottom ? Small : Medium;
}

struct ProgramRun {
    PROCESS_INFORMATION process = {};
    bool started = false;

    // Starts `program` (a Windows path) in the folder `dir` (a host path).
    ProgramRun(const std::wstring& program, const char* dir, const std::wstring& arguments = L"") {
        std::wstring command =
            L"\"" + program + L"\"" + (arguments.empty() ? L"" : L" ") + arguments;
        STARTUPINFOW startup = {};
        startup.cb = sizeof startup;
        std::wstring folder = windowsPath(dir);
        started = CreateProcessW(program.c_str(), &command[0], nullptr, nullptr, FALSE, 0, nullptr,
                                 folder.c_str(), &startup, &process) != 0;
    }
    ~ProgramRun() {
        if (!started)
            return;
        if (WaitForSingleObject(process.hProcess, 0) == WAIT_TIMEOUT)
            TerminateProcess(process.hProcess, 99); // a failed test leaves nothing behind
        CloseHandle(process.hThread);
        CloseHandle(process.hProcess);
    }
    ProgramRun(const ProgramRun&) = delete;
    ProgramRun& operator=(const ProgramRun&) = delete;

    HWND mainWindow(HWND except = nullptr) {
        return waitForWindow(process.dwProcessId, L"Zorvane", except, ProgramWaitMs);
    }
    // The exit code once the process has ended; -1 when it does not end in time.
    long exitCode(DWORD waitMs = ProgramWaitMs) {
        if (WaitForSingleObject(process.hProcess, waitMs) != WAIT_OBJECT_0)
            return -1;
        DWORD code = 0;
        GetExitCodeProcess(process.hProcess, &code);
        return static_cast<long>(code);
    }
};

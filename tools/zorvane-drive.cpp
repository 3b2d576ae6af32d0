// Drives a running Zorvane window from outside, for the headless `make run`: finds the
// window, types an address into its SNES-side field and prints what the fields and labels
// then show, or closes the window. Windows console program; touches only that window.
//
//   zorvane-drive type ADDRESS   type ADDRESS, print the texts and the window's rectangle
//   zorvane-drive close          close the window as Escape does and wait until it is gone
#include <windows.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "resources/resource.h"
#include "tests/support/window_wait.h"

namespace {

const DWORD WaitMs = 30000;
const DWORD PcOnLeftBit = 0x10;

// The Zorvane window of the session, whichever process shows it.
HWND waitForMainWindow() {
    return waitForWindow(0, L"Zorvane", nullptr, WaitMs);
}

// A control's text on one line: the labels' line breaks become " | ".
std::string text(HWND window, int id) {
    wchar_t wide[512] = {};
    DWORD_PTR ignored;
    SendMessageTimeoutW(GetDlgItem(window, id), WM_GETTEXT, 512, reinterpret_cast<LPARAM>(wide),
                        SMTO_ABORTIFHUNG, WaitMs, &ignored);
    char utf8[1024] = {};
    WideCharToMultiByte(CP_UTF8, 0, wide, -1, utf8, sizeof utf8, nullptr, nullptr);
    std::string out;
    for (const char* p = utf8; *p; ++p) {
        if (*p == '\r')
            continue;
        if (*p == '\n')
            out += " | ";
        else
            out += *p;
    }
    return out;
}

// Which side the PC field is on: the Expanded layout shows it in its check box; the
// other layouts keep the stored option, which changes only through that box or the menus.
bool pcOnLeft(HWND window) {
    HWND box = GetDlgItem(window, IDC_CHECK_PCLEFT);
    if (box) {
        DWORD_PTR state = 0;
        SendMessageTimeoutW(box, BM_GETCHECK, 0, 0, SMTO_ABORTIFHUNG, WaitMs, &state);
        return state == BST_CHECKED;
    }
    DWORD options = 0, size = sizeof options;
    if (RegGetValueA(HKEY_CURRENT_USER, "Software\\Quillfen\\Zorvane\\Settings", "Options",
                     RRF_RT_REG_DWORD, nullptr, &options, &size) != ERROR_SUCCESS)
        return true; // the option's initial value
    return (options & PcOnLeftBit) != 0;
}

int typeAddress(const char* address) {
    HWND window = waitForMainWindow();
    if (!window) {
        std::fprintf(stderr, "zorvane-drive: no Zorvane window appeared\n");
        return 1;
    }
    bool left = pcOnLeft(window);
    int snesEdit = left ? IDC_EDIT_RIGHT : IDC_EDIT_LEFT;
    int pcEdit = left ? IDC_EDIT_LEFT : IDC_EDIT_RIGHT;
    int snesLabel = left ? IDC_LABEL_RIGHT : IDC_LABEL_LEFT;
    int pcLabel = left ? IDC_LABEL_LEFT : IDC_LABEL_RIGHT;

    wchar_t wide[64] = {};
    MultiByteToWideChar(CP_UTF8, 0, address, -1, wide, 63);
    DWORD_PTR ignored;
    SendMessageTimeoutW(GetDlgItem(window, snesEdit), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(wide),
                        SMTO_ABORTIFHUNG, WaitMs, &ignored);

    std::printf("Typed %s into the SNES field:\n", address);
    std::printf("  SNES field: %s\n", text(window, snesEdit).c_str());
    std::printf("  SNES label: %s\n", text(window, snesLabel).c_str());
    std::printf("  arrow:      %s\n", text(window, IDC_ARROW_TEXT).c_str());
    std::printf("  PC field:   %s\n", text(window, pcEdit).c_str());
    std::printf("  PC label:   %s\n", text(window, pcLabel).c_str());
    RECT r;
    if (GetWindowRect(window, &r))
        std::printf("window %ldx%ld+%ld+%ld\n", r.right - r.left, r.bottom - r.top, r.left, r.top);
    std::fflush(stdout);
    return 0;
}

int closeWindow() {
    HWND window = waitForMainWindow();
    if (!window) {
        std::fprintf(stderr, "zorvane-drive: no Zorvane window to close\n");
        return 1;
    }
    PostMessageW(window, WM_COMMAND, IDCANCEL, 0);
    if (!waitUntil([&] { return !IsWindow(window); }, WaitMs)) {
        std::fprintf(stderr, "zorvane-drive: the window did not close\n");
        return 1;
    }
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    if (argc == 3 && strcmp(argv[1], "type") == 0)
        return typeAddress(argv[2]);
    if (argc == 2 && strcmp(argv[1], "close") == 0)
        return closeWindow();
    std::fprintf(stderr, "usage: zorvane-drive type ADDRESS | zorvane-drive close\n");
    return 2;
}

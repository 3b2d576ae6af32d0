// aboutDialogProc: fills the About box's five texts when it opens and closes it on OK,
// Enter, Escape or the close box. Touches only the box's own controls.
#include "ui/about_box.h"

#include "generated/version.h"
#include "resources/resource.h"
#include "text/window_calls.h"

const char AboutInformation[] =
    "This program is not endorsed or supported by Nintendo, and its author is not affiliated "
    "with any other corporate entity.\r\n"
    "This program is freeware and is provided \"AS IS\".\r\n"
    "The author cannot be held liable for damages of any kind arising from its use or "
    "presence.\r\n";
const char AboutProgrammer[] = "Programmed by Quillfen, 2026";
const char AboutWebsite[] = "https://zorvane.example.org/";
const char AboutVersion[] = "Version " ZORVANE_VERSION_TEXT;
// The build date reads as __DATE__ would ("Mmm dd yyyy", the day padded with a blank), but
// is the last commit's day, so every build of one commit is the same.
const char AboutBuild[] = "Public Build x64 --- " ZORVANE_BUILD_DATE;

constexpr INT_PTR AboutResultOk = 1;
constexpr INT_PTR AboutResultCancel = 2;

INT_PTR CALLBACK aboutDialogProc(HWND window, UINT message, WPARAM wParam, LPARAM) {
    switch (message) {
    case WM_INITDIALOG:
        SetWindowTextUtf8(GetDlgItem(window, IDC_ABOUT_INFO), AboutInformation);
        SetWindowTextUtf8(GetDlgItem(window, IDC_ABOUT_PROGRAMMER), AboutProgrammer);
        SetWindowTextUtf8(GetDlgItem(window, IDC_ABOUT_WEBSITE), AboutWebsite);
        SetWindowTextUtf8(GetDlgItem(window, IDC_ABOUT_VERSION), AboutVersion);
        SetWindowTextUtf8(GetDlgItem(window, IDC_ABOUT_BUILD), AboutBuild);
        return TRUE;
    case WM_COMMAND:
        switch (LOWORD(wParam)) {
        case IDOK: EndDialog(window, AboutResultOk); return TRUE;
        case IDCANCEL: EndDialog(window, AboutResultCancel); return TRUE;
        default: return FALSE;
        }
    default: return FALSE;
    }
}

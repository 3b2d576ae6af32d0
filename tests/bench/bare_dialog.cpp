// The floor of the window start-up benchmark: a dialog from a template with two edit
// fields, shown at once, with a message loop that ends on Escape or the close box. Nothing
// else is loaded or done, so the benchmark's ratio is what Zorvane adds to this.
#include <windows.h>

constexpr WORD BareDialogTemplate = 1;

static INT_PTR CALLBACK bareDialogProc(HWND window, UINT message, WPARAM wParam, LPARAM) {
    switch (message) {
    case WM_INITDIALOG: return TRUE;
    case WM_COMMAND:
        if (LOWORD(wParam) == IDCANCEL) {
            DestroyWindow(window);
            PostQuitMessage(0);
        }
        return TRUE;
    default: return FALSE;
    }
}

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
    HWND window = CreateDialogParamW(instance, MAKEINTRESOURCEW(BareDialogTemplate), nullptr,
                                     bareDialogProc, 0);
    if (!window)
        return 1;
    ShowWindow(window, SW_SHOW);
    MSG message = {};
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        if (!IsDialogMessageW(window, &message)) {
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
    }
    return 0;
}

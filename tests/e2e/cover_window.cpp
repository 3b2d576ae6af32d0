// Another program's window for the Top Most test: a plain magenta window at the rectangle
// given on the command line (left top width height), open until it is closed. A program of
// its own, so that the window belongs to another process, as a person's other windows do.
#include <windows.h>

#include <cstdio>

namespace {

const COLORREF CoverColor = RGB(255, 0, 255);

LRESULT CALLBACK coverProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_DESTROY) {
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

} // namespace

int main(int argc, char** argv) {
    int left = 0, top = 0, width = 0, height = 0;
    if (argc != 5 || std::sscanf(argv[1], "%d", &left) != 1 ||
        std::sscanf(argv[2], "%d", &top) != 1 || std::sscanf(argv[3], "%d", &width) != 1 ||
        std::sscanf(argv[4], "%d", &height) != 1) {
        std::fprintf(stderr, "usage: cover_window LEFT TOP WIDTH HEIGHT\n");
        return 2;
    }
    WNDCLASSW wc = {};
    wc.lpfnWndProc = coverProc;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.hbrBackground = CreateSolidBrush(CoverColor);
    wc.lpszClassName = L"ZorvaneCover";
    RegisterClassW(&wc);
    HWND cover = CreateWindowExW(0, wc.lpszClassName, L"Cover", WS_OVERLAPPEDWINDOW, left, top,
                                 width, height, nullptr, nullptr, wc.hInstance, nullptr);
    if (!cover)
        return 1;
    ShowWindow(cover, SW_SHOWNORMAL);
    MSG msg;
    while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
    return 0;
}

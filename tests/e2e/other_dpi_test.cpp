// Zorvane.exe at 96, 120 and 144 DPI (Wine's LogPixels), with the per-monitor awareness
// its manifest declares: every layout reached by its key opens where the last one was,
// every control lies inside the client area (but the parts that lie outside by design),
// and no text is cut at a control's edge. A screenshot of each layout at each DPI.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/e2e/desktop.h"

namespace {

const wchar_t* const DesktopKey = L"Control Panel\\Desktop";
const DWORD SnesText = DefaultOptions & ~PcLastEditedOption; // the text is the SNES side's

// The display's DPI for the programs started while it lives; 96 again at its end.
struct LogPixels {
    explicit LogPixels(DWORD dpi) { set(dpi); }
    ~LogPixels() { set(96); }
    static void set(DWORD dpi) {
        HKEY key;
        if (RegCreateKeyExW(HKEY_CURRENT_USER, DesktopKey, 0, nullptr, 0, KEY_WRITE, nullptr, &key,
                            nullptr) != ERROR_SUCCESS)
            return;
        RegSetValueExW(key, L"LogPixels", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&dpi), 4);
        RegCloseKey(key);
    }
};

std::vector<HWND> childrenOf(HWND window) {
    std::vector<HWND> children;
    EnumChildWindows(
        window,
        [](HWND child, LPARAM param) -> BOOL {
            reinterpret_cast<std::vector<HWND>*>(param)->push_back(child);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&children));
    return children;
}

RECT clientOnScreen(HWND window) {
    RECT client = {};
    GetClientRect(window, &client);
    MapWindowPoints(window, nullptr, reinterpret_cast<POINT*>(&client), 2);
    return client;
}

// The parts that reach past the client area by design: the labels of every layout but
// Expanded (room for three lines, two shown), the line under Large's menu bar, and the
// fields and arrow of Small, one unit taller than its twelve-unit client area.
bool outsideByDesign(int layout, int id) {
    if (layout == Expanded)
        return false;
    if (id == IDC_LABEL_LEFT || id == IDC_LABEL_RIGHT)
        return true;
    if (layout == Large)
        return id == IDC_FRAME;
    return layout == Small && (id == IDC_EDIT_LEFT || id == IDC_EDIT_RIGHT || id == IDC_ARROW_TEXT);
}

// A control that shows its text on the dialog's face: check boxes, radio buttons and
// static texts (not fields, push buttons or group boxes).
bool showsPlainText(HWND control) {
    wchar_t kind[32] = {};
    GetClassNameW(control, kind, 32);
    const LONG style = GetWindowLongW(control, GWL_STYLE);
    if (_wcsicmp(kind, L"Static") == 0)
        return (style & SS_TYPEMASK) <= SS_RIGHT;
    if (_wcsicmp(kind, L"Button") == 0) {
        const LONG type = style & BS_TYPEMASK;
        return type == BS_AUTOCHECKBOX || type == BS_AUTORADIOBUTTON;
    }
    return false;
}

// Whether the control's text fits in it, measured in the dialog's font at the DPI: "MS
// Shell Dlg" at 8 points. A check box or radio button keeps room for its box (12 pixels at
// 96 DPI and one more) and half a digit's width before the text, as Wine draws them; a
// multi-line one and a static text wrap at the width and must fit its height.
bool textFits(HWND control, DWORD dpi, std::wstring* why) {
    wchar_t text[512] = {};
    GetWindowTextW(control, text, 512);
    RECT box = {};
    GetClientRect(control, &box);
    HDC dc = CreateCompatibleDC(nullptr);
    HFONT font = CreateFontW(-MulDiv(8, int(dpi), 72), 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE,
                             DEFAULT_CHARSET, 0, 0, 0, 0, L"MS Shell Dlg");
    HGDIOBJ old = SelectObject(dc, font);
    wchar_t kind[32] = {};
    GetClassNameW(control, kind, 32);
    const LONG style = GetWindowLongW(control, GWL_STYLE);
    long width = box.right;
    bool wraps = true;
    if (_wcsicmp(kind, L"Button") == 0) {
        INT digit = 0;
        GetCharWidth32W(dc, L'0', L'0', &digit);
        width -= long(12 * dpi / 96 + 1) + digit / 2;
        wraps = (style & BS_MULTILINE) != 0;
    }
    RECT need = {0, 0, width, 0};
    DrawTextW(dc, text, -1, &need, DT_CALCRECT | (wraps ? DT_WORDBREAK : DT_SINGLELINE));
    SelectObject(dc, old);
    DeleteObject(font);
    DeleteDC(dc);
    const bool fits = need.right <= width && need.bottom <= box.bottom;
    if (!fits)
        *why = L"needs " + std::to_wstring(need.right) + L"x" + std::to_wstring(need.bottom) +
               L" px, has " + std::to_wstring(width) + L"x" + std::to_wstring(box.bottom);
    return fits;
}

void expectLaidOut(HWND window, int layout, DWORD dpi) {
    const RECT client = clientOnScreen(window);
    for (HWND control : childrenOf(window)) {
        const int id = GetDlgCtrlID(control);
        SCOPED_TRACE(testing::Message() << "control " << id);
        RECT r = {}, inside = {};
        GetWindowRect(control, &r);
        if (outsideByDesign(layout, id))
            continue;
        IntersectRect(&inside, &r, &client);
        EXPECT_TRUE(EqualRect(&inside, &r))
            << "reaches " << r.right - client.right << " px right and " << r.bottom - client.bottom
            << " px below the client area";
        std::wstring why;
        if (showsPlainText(control)) {
            EXPECT_TRUE(textFits(control, dpi, &why)) << "its text is cut: " << why;
        }
    }
}

TEST(OtherDpi, EveryLayoutFitsAndSwitchesInPlace) {
    struct Step {
        const char* key; // that reaches the layout, none for the first window
        int layout;
        const char* name;
    };
    const Step steps[] = {
        {nullptr, Expanded, "expanded"}, {"F2", Large, "large"},    {"F3", Medium, "medium"},
        {"F4", Small, "small"},          {"F1", Expanded, nullptr},
    };
    const int32_t Left = 60, Top = 40;
    long lastWidth = 0; // of the Expanded window, growing with the DPI
    for (DWORD dpi : {96u, 120u, 144u}) {
        SCOPED_TRACE(testing::Message() << dpi << " DPI");
        LogPixels display(dpi);
        Session s(SnesText, Left, Top, L"808000");
        ASSERT_NE(s.window, nullptr);
        ASSERT_NO_FATAL_FAILURE(focusField(s.window, IDC_EDIT_RIGHT));
        for (const Step& step : steps) {
            SCOPED_TRACE(step.layout);
            if (step.key) {
                ASSERT_TRUE(pressKeys(step.key));
                ASSERT_NE(s.next(), nullptr);
            }
            EXPECT_EQ(layoutOf(s.window), step.layout);
            RECT r = {};
            GetWindowRect(s.window, &r);
            if (step.layout == Expanded && step.name) {
                EXPECT_GT(r.right - r.left, lastWidth);
                lastWidth = r.right - r.left;
            }
            EXPECT_EQ(r.left, Left);
            EXPECT_EQ(r.top, Top);
            EXPECT_EQ(controlText(s.window, IDC_EDIT_RIGHT), L"808000");
            if (step.name) {
                screenshot(s.run.process.dwProcessId,
                           "dpi" + std::to_string(dpi) + "-" + step.name);
                expectLaidOut(s.window, step.layout, dpi);
            }
        }
        ASSERT_TRUE(pressKeys("Escape"));
        EXPECT_EQ(s.run.exitCode(), 0);
    }
}

} // namespace

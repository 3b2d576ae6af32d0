// The real Zorvane.exe in a process of its own: launched, found by its process id, driven
// through its controls and keys from outside, closed, and judged by its exit code and the
// settings it leaves in the registry. Screenshots of every layout and of the About box go
// to the build tree for a reviewer. Touches the settings key and files under its own
// build folder only.
#include <gtest/gtest.h>

#include <windows.h>
#include <imagehlp.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "generated/version.h"
#include "resources/resource.h"
#include "tests/support/test_paths.h"
#include "tests/support/window_wait.h"
#include "tests/support/zorvane_process.h"

#ifndef ZORVANE_EXE
#error "ZORVANE_EXE names the program under test"
#endif

namespace {

const wchar_t* const SettingsKey = ZorvaneSettingsKey;
const DWORD WaitMs = ProgramWaitMs;
const int LayoutBits = LayoutShift;

std::wstring programPath() {
    return windowsPath(ZORVANE_EXE);
}
std::wstring workPath(const wchar_t* name) {
    return windowsPath(ZORVANE_E2E_DIR) + L"\\" + name;
}

// --- the settings key ---------------------------------------------------------------

struct Stored {
    bool keyExists = false;
    bool hasOptions = false, hasX = false, hasY = false, hasText = false;
    DWORD options = 0;
    int32_t x = 0, y = 0;
    std::wstring text;
};

Stored readSettings() {
    Stored s;
    HKEY key;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, SettingsKey, 0, KEY_READ, &key) != ERROR_SUCCESS)
        return s;
    s.keyExists = true;
    DWORD size = 4;
    s.hasOptions = RegQueryValueExW(key, L"Options", nullptr, nullptr,
                                    reinterpret_cast<BYTE*>(&s.options), &size) == 0;
    size = 4;
    s.hasX =
        RegQueryValueExW(key, L"X", nullptr, nullptr, reinterpret_cast<BYTE*>(&s.x), &size) == 0;
    size = 4;
    s.hasY =
        RegQueryValueExW(key, L"Y", nullptr, nullptr, reinterpret_cast<BYTE*>(&s.y), &size) == 0;
    wchar_t text[300] = {};
    size = sizeof text - sizeof(wchar_t);
    s.hasText = RegQueryValueExW(key, L"LastConversion", nullptr, nullptr,
                                 reinterpret_cast<BYTE*>(text), &size) == 0;
    s.text = text;
    RegCloseKey(key);
    return s;
}

// --- the program's windows ----------------------------------------------------------

void setText(HWND window, int id, const wchar_t* value) {
    DWORD_PTR ignored;
    SendMessageTimeoutW(GetDlgItem(window, id), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(value),
                        SMTO_ABORTIFHUNG, WaitMs, &ignored);
}

// A key pressed in the window: posted to the control that has the focus, like the keyboard.
void pressKey(HWND window, UINT key) {
    GUITHREADINFO info = {};
    info.cbSize = sizeof info;
    HWND target = GetDlgItem(window, IDC_EDIT_LEFT);
    if (GetGUIThreadInfo(GetWindowThreadProcessId(window, nullptr), &info) && info.hwndFocus)
        target = info.hwndFocus;
    LPARAM scan = static_cast<LPARAM>(MapVirtualKeyW(key, MAPVK_VK_TO_VSC)) << 16;
    PostMessageW(target, WM_KEYDOWN, key, 1 | scan);
    PostMessageW(target, WM_KEYUP, key, 1 | scan | (3u << 30));
}

// --- screenshots --------------------------------------------------------------------

// The window's pixels as they show on the screen, top row first, as 0x00RRGGBB.
std::vector<uint32_t> capture(HWND window, int* width, int* height) {
    RedrawWindow(window, nullptr, nullptr,
                 RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
    Sleep(300);
    RECT r = {};
    GetWindowRect(window, &r);
    *width = r.right - r.left;
    *height = r.bottom - r.top;
    std::vector<uint32_t> pixels;
    if (*width <= 0 || *height <= 0)
        return pixels;
    HDC screen = GetDC(nullptr);
    HDC memory = CreateCompatibleDC(screen);
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = *width;
    info.bmiHeader.biHeight = -*height; // top-down
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (bitmap) {
        HGDIOBJ old = SelectObject(memory, bitmap);
        BitBlt(memory, 0, 0, *width, *height, screen, r.left, r.top, SRCCOPY);
        GdiFlush();
        SelectObject(memory, old);
        const uint32_t* p = static_cast<const uint32_t*>(bits);
        pixels.assign(p, p + size_t(*width) * size_t(*height));
        DeleteObject(bitmap);
    }
    DeleteDC(memory);
    ReleaseDC(nullptr, screen);
    return pixels;
}

// The window as it shows on the screen, as a 24-bit BMP in the build tree.
void screenshot(HWND window, const char* name) {
    int w = 0, h = 0;
    const std::vector<uint32_t> pixels = capture(window, &w, &h);
    ASSERT_FALSE(pixels.empty());
    // Bottom-up rows of blue, green and red bytes, each row padded to four bytes.
    const DWORD stride = (static_cast<DWORD>(w) * 3 + 3) & ~3u;
    std::vector<uint8_t> rows(size_t(stride) * size_t(h), 0);
    for (int y = 0; y < h; ++y) {
        uint8_t* row = &rows[size_t(h - 1 - y) * stride];
        for (int x = 0; x < w; ++x) {
            const uint32_t c = pixels[size_t(y) * size_t(w) + size_t(x)];
            row[3 * x] = static_cast<uint8_t>(c);
            row[3 * x + 1] = static_cast<uint8_t>(c >> 8);
            row[3 * x + 2] = static_cast<uint8_t>(c >> 16);
        }
    }
    BITMAPINFOHEADER header = {};
    header.biSize = sizeof header;
    header.biWidth = w;
    header.biHeight = h; // bottom-up, as a BMP file stores it
    header.biPlanes = 1;
    header.biBitCount = 24;
    BITMAPFILEHEADER file = {};
    file.bfType = 0x4D42; // "BM"
    file.bfOffBits = sizeof file + sizeof header;
    file.bfSize = file.bfOffBits + static_cast<DWORD>(rows.size());
    std::string dir = ZORVANE_SCREENSHOT_DIR;
    CreateDirectoryW(windowsPath(dir.c_str()).c_str(), nullptr);
    std::wstring path = windowsPath((dir + "/" + name + ".bmp").c_str());
    FILE* out = _wfopen(path.c_str(), L"wb");
    EXPECT_NE(out, nullptr);
    if (out) {
        fwrite(&file, sizeof file, 1, out);
        fwrite(&header, sizeof header, 1, out);
        fwrite(rows.data(), 1, rows.size(), out);
        fclose(out);
    }
}

// The dark pixels (the glyph) inside a part of a captured window.
struct Glyph {
    int left = 0, top = 0, right = -1, bottom = -1; // bounding box, inclusive
    std::vector<std::pair<int, int>> dark;
};

Glyph glyphIn(const std::vector<uint32_t>& pixels, int width, const RECT& part) {
    const int DarkBelow = 128; // channel mean of a glyph pixel; faces and edges are lighter
    Glyph g;
    for (int y = part.top; y < part.bottom; ++y) {
        for (int x = part.left; x < part.right; ++x) {
            const uint32_t c = pixels[size_t(y) * size_t(width) + size_t(x)];
            const int mean = (int(c >> 16 & 0xFF) + int(c >> 8 & 0xFF) + int(c & 0xFF)) / 3;
            if (mean >= DarkBelow)
                continue;
            if (g.dark.empty()) {
                g.left = g.right = x;
                g.top = g.bottom = y;
            }
            g.left = std::min(g.left, x);
            g.right = std::max(g.right, x);
            g.top = std::min(g.top, y);
            g.bottom = std::max(g.bottom, y);
            g.dark.push_back({x, y});
        }
    }
    return g;
}

// The share of the glyph's pixels whose mirror image in its own box is dark too.
double mirrored(const Glyph& g, bool leftRight) {
    if (g.dark.empty())
        return 0;
    size_t matched = 0;
    for (const auto& p : g.dark) {
        const std::pair<int, int> mirror =
            leftRight ? std::make_pair(g.left + g.right - p.first, p.second)
                      : std::make_pair(p.first, g.top + g.bottom - p.second);
        if (std::find(g.dark.begin(), g.dark.end(), mirror) != g.dark.end())
            ++matched;
    }
    return double(matched) / double(g.dark.size());
}

// --- one run of the program ---------------------------------------------------------

// Presses a layout key and waits for the replacement window of that layout.
HWND switchTo(ProgramRun& run, HWND window, UINT key, int layout) {
    pressKey(window, key);
    HWND next = run.mainWindow(window);
    EXPECT_NE(next, nullptr) << "no new window after key " << key;
    if (next) {
        EXPECT_EQ(layoutOf(next), layout);
    }
    return next;
}

int checkedRadio(HWND window) {
    for (int id = IDC_RADIO_LOROM; id <= IDC_RADIO_VRAM; ++id) {
        if (checkState(window, id) == BST_CHECKED)
            return id;
    }
    return 0;
}

// --- the tests ----------------------------------------------------------------------

TEST(Zorvane, FirstRunOpensExpandedAndSavesTheDefaults) {
    deleteSettings();
    ProgramRun run(programPath(), ZORVANE_E2E_DIR);
    ASSERT_TRUE(run.started);
    HWND window = run.mainWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(layoutOf(window), Expanded);
    // The PC side is on the left; with the copier header on it opens with 200.
    EXPECT_EQ(controlText(window, IDC_EDIT_LEFT), L"200");
    EXPECT_EQ(checkedRadio(window), IDC_RADIO_LOROM);
    screenshot(window, "expanded");
    RECT placed;
    GetWindowRect(window, &placed);

    pressKey(window, VK_ESCAPE);
    EXPECT_EQ(run.exitCode(), 0);
    Stored s = readSettings();
    ASSERT_TRUE(s.keyExists);
    EXPECT_TRUE(s.hasOptions);
    EXPECT_EQ(s.options, DefaultOptions);
    EXPECT_TRUE(s.hasX && s.hasY);
    EXPECT_EQ(s.x, placed.left);
    EXPECT_EQ(s.y, placed.top);
    EXPECT_EQ(s.text, L"200");
}

TEST(Zorvane, KeysSwitchLayoutsAndTheNextRunRestoresThem) {
    deleteSettings();
    const int32_t left = 100, top = 120;
    {
        ProgramRun run(programPath(), ZORVANE_E2E_DIR);
        ASSERT_TRUE(run.started);
        HWND window = run.mainWindow();
        ASSERT_NE(window, nullptr);
        // The SNES side is the right field while the PC side is on the left.
        setText(window, IDC_EDIT_RIGHT, L"808000");
        std::wstring converted = controlText(window, IDC_EDIT_LEFT);
        EXPECT_NE(converted, L"200");

        struct Step {
            UINT key;
            int layout;
            const char* shot;
        };
        const Step steps[] = {
            {VK_F2, Large, "large"},    {VK_F3, Medium, "medium"}, {VK_F4, Small, "small"},
            {VK_F1, Expanded, nullptr}, {VK_F3, Medium, nullptr},
        };
        for (const Step& step : steps) {
            SCOPED_TRACE(step.layout);
            window = switchTo(run, window, step.key, step.layout);
            ASSERT_NE(window, nullptr);
            EXPECT_EQ(controlText(window, IDC_EDIT_RIGHT), L"808000");
            EXPECT_EQ(controlText(window, IDC_EDIT_LEFT), converted);
            if (step.shot)
                screenshot(window, step.shot);
        }
        // The key of the layout shown changes nothing.
        pressKey(window, VK_F3);
        Sleep(500);
        EXPECT_TRUE(IsWindow(window));
        EXPECT_EQ(run.mainWindow(), window);

        // Enter opens the file selection; cancelling it leaves the window as it was.
        pressKey(window, VK_RETURN);
        HWND open = waitForWindow(run.process.dwProcessId, L"Open", nullptr, WaitMs);
        ASSERT_NE(open, nullptr);
        PostMessageW(open, WM_COMMAND, IDCANCEL, 0);
        waitUntil([&] { return !IsWindow(open); }, WaitMs);
        EXPECT_FALSE(IsWindow(open));
        EXPECT_EQ(controlText(window, IDC_EDIT_RIGHT), L"808000");

        SetWindowPos(window, nullptr, left, top, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
        waitUntil(
            [&] {
                RECT placed;
                return GetWindowRect(window, &placed) && placed.left == left && placed.top == top;
            },
            WaitMs);
        pressKey(window, VK_ESCAPE);
        EXPECT_EQ(run.exitCode(), 0);
    }
    Stored s = readSettings();
    EXPECT_EQ((s.options >> LayoutBits) & 0xF, static_cast<DWORD>(Medium));
    EXPECT_EQ(s.options & 8, 0u) << "last edited on the SNES side";
    EXPECT_EQ(s.options & ~(0xFu << LayoutBits), DefaultOptions & ~(0xFu << LayoutBits) & ~8u);
    EXPECT_EQ(s.x, left);
    EXPECT_EQ(s.y, top);
    EXPECT_EQ(s.text, L"808000");

    ProgramRun again(programPath(), ZORVANE_E2E_DIR);
    ASSERT_TRUE(again.started);
    HWND window = again.mainWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(layoutOf(window), Medium);
    RECT r;
    GetWindowRect(window, &r);
    EXPECT_EQ(r.left, left);
    EXPECT_EQ(r.top, top);
    EXPECT_EQ(controlText(window, IDC_EDIT_RIGHT), L"808000");
    pressKey(window, VK_ESCAPE);
    EXPECT_EQ(again.exitCode(), 0);
}

TEST(Zorvane, AboutBoxOpensAndCloses) {
    deleteSettings();
    ProgramRun run(programPath(), ZORVANE_E2E_DIR);
    ASSERT_TRUE(run.started);
    HWND window = run.mainWindow();
    ASSERT_NE(window, nullptr);
    PostMessageW(window, WM_COMMAND, ID_ABOUT_BUTTON, 0);
    HWND about = waitForWindow(run.process.dwProcessId, L"About Zorvane", nullptr, WaitMs);
    ASSERT_NE(about, nullptr);
    EXPECT_EQ(controlText(about, IDC_ABOUT_VERSION), L"Version " ZORVANE_VERSION_TEXT);
    screenshot(about, "about");
    PostMessageW(about, WM_COMMAND, IDOK, 0);
    waitUntil([&] { return !IsWindow(about); }, WaitMs);
    EXPECT_FALSE(IsWindow(about));
    pressKey(window, VK_ESCAPE);
    EXPECT_EQ(run.exitCode(), 0);
}

// Wine draws the caption buttons with the Marlett symbol font; where that font is missing
// they show the letters it stands in for ("0", "1" and "r"). The close button must hold a
// cross, the same mirrored both ways (an "r" is neither), and the minimize button a flat
// bar (a "0" is taller than wide). The buttons lie at the right end of the caption, each
// SM_CXSIZE wide: close, then maximize, then minimize; their 2-pixel edges stay outside
// the parts looked at.
TEST(Zorvane, CaptionButtonsDrawAsSymbols) {
    deleteSettings();
    ProgramRun run(programPath(), ZORVANE_E2E_DIR);
    ASSERT_TRUE(run.started);
    HWND window = run.mainWindow();
    ASSERT_NE(window, nullptr);
    int width = 0, height = 0;
    const std::vector<uint32_t> pixels = capture(window, &width, &height);
    ASSERT_FALSE(pixels.empty());
    RECT client = {};
    GetClientRect(window, &client);
    const int frame = (width - client.right) / 2;
    const int button = GetSystemMetrics(SM_CXSIZE);
    const int buttonHeight = GetSystemMetrics(SM_CYSIZE);
    const int right = width - frame;
    const int Inset = 4; // past the button's edge and one pixel of its face

    const RECT closePart = {right - button + Inset, frame + Inset, right - Inset,
                            frame + buttonHeight - Inset};
    const Glyph close = glyphIn(pixels, width, closePart);
    EXPECT_GE(close.dark.size(), 6u) << "no glyph on the close button";
    EXPECT_GE(mirrored(close, true), 0.8) << "the close button holds a letter, not a cross";
    EXPECT_GE(mirrored(close, false), 0.8) << "the close button holds a letter, not a cross";

    const RECT minimizePart = {right - 3 * button + Inset, frame + Inset,
                               right - 2 * button - Inset + 2, frame + buttonHeight - Inset};
    const Glyph minimize = glyphIn(pixels, width, minimizePart);
    EXPECT_GE(minimize.dark.size(), 3u) << "no glyph on the minimize button";
    EXPECT_LT(2 * (minimize.bottom - minimize.top + 1), minimize.right - minimize.left + 1)
        << "the minimize button holds a letter, not a bar";

    pressKey(window, VK_ESCAPE);
    EXPECT_EQ(run.exitCode(), 0);
}

TEST(Zorvane, DamagedOptionsOpenAndAreWrittenBackAsTheyWere) {
    // romType 9, layout 12, header and format on, last edited on the SNES side, and
    // reserved bits that must survive.
    const DWORD damaged = 0x09C12345;
    ASSERT_TRUE(writeSettings(damaged, L"8000", nullptr, nullptr));
    ProgramRun run(programPath(), ZORVANE_E2E_DIR);
    ASSERT_TRUE(run.started);
    HWND window = run.mainWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(layoutOf(window), Expanded);
    EXPECT_EQ(checkedRadio(window), 0);
    EXPECT_EQ(checkState(window, IDC_CHECK_HEADER), BST_CHECKED);
    EXPECT_EQ(checkState(window, IDC_CHECK_TOPMOST), BST_UNCHECKED);
    EXPECT_EQ(checkState(window, IDC_CHECK_PCLEFT), BST_UNCHECKED);
    pressKey(window, VK_ESCAPE);
    EXPECT_EQ(run.exitCode(), 0);
    EXPECT_EQ(readSettings().options, damaged);
}

TEST(Zorvane, DamagedTypeKeepsTheRestoredInputAndSavesItBack) {
    const struct {
        DWORD options;
        const wchar_t* stored; // LastConversion, or none
        int field;             // where the text is restored
        const wchar_t* text;
    } cases[] = {
        // type 7, last edited on the SNES side, which is the right field
        {0x07300FF7, L"808000", IDC_EDIT_RIGHT, L"808000"},
        // type 255, last edited on the PC side: the default text of a header
        {0xFFF00FFF, nullptr, IDC_EDIT_LEFT, L"200"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.options);
        ASSERT_TRUE(writeSettings(c.options, c.stored, nullptr, nullptr));
        ProgramRun run(programPath(), ZORVANE_E2E_DIR);
        ASSERT_TRUE(run.started);
        HWND window = run.mainWindow();
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(controlText(window, c.field), c.text);
        EXPECT_EQ(checkedRadio(window), 0);
        pressKey(window, VK_ESCAPE);
        EXPECT_EQ(run.exitCode(), 0);
        const Stored s = readSettings();
        EXPECT_EQ(s.options, c.options);
        EXPECT_EQ(s.text, c.text);
    }
}

// Copies the program; with `damage`, one byte of its DOS stub text changes, which the
// checksum covers and nothing executes.
std::vector<char> readProgram() {
    std::vector<char> image;
    FILE* in = _wfopen(programPath().c_str(), L"rb");
    if (!in)
        return image;
    char chunk[65536];
    size_t n;
    while ((n = fread(chunk, 1, sizeof chunk, in)) > 0)
        image.insert(image.end(), chunk, chunk + n);
    fclose(in);
    return image;
}

std::wstring copyProgram(const wchar_t* name, bool damage) {
    std::wstring target = workPath(name);
    std::vector<char> image = readProgram();
    if (image.size() < 0x100)
        return L"";
    if (damage) {
        const char stub[] = "DOS mode";
        auto at = std::search(image.begin(), image.begin() + 0x100, stub, stub + 8);
        if (at == image.begin() + 0x100)
            return L"";
        *at = 'd';
    }
    FILE* out = _wfopen(target.c_str(), L"wb");
    if (!out)
        return L"";
    bool ok = fwrite(image.data(), 1, image.size(), out) == image.size();
    ok = fclose(out) == 0 && ok;
    return ok ? target : L"";
}

// The build stamped the checksum that the platform itself computes for the file.
TEST(Zorvane, ExecutableCarriesItsChecksum) {
    std::vector<char> image = readProgram();
    ASSERT_FALSE(image.empty());
    DWORD stored = 0, computed = 0;
    ASSERT_NE(
        CheckSumMappedFile(image.data(), static_cast<DWORD>(image.size()), &stored, &computed),
        nullptr);
    EXPECT_NE(stored, 0u);
    EXPECT_EQ(stored, computed);
}

TEST(Zorvane, ChangedExecutableExitsWithOneAndWritesNothing) {
    const DWORD options = 0x02100009;
    const int32_t x = 7, y = 9;
    std::wstring intact = copyProgram(L"Zorvane-intact.exe", false);
    std::wstring damaged = copyProgram(L"Zorvane-damaged.exe", true);
    ASSERT_FALSE(intact.empty());
    ASSERT_FALSE(damaged.empty());

    ASSERT_TRUE(writeSettings(options, L"ABC", &x, &y));
    {
        ProgramRun run(damaged, ZORVANE_E2E_DIR);
        ASSERT_TRUE(run.started);
        EXPECT_EQ(run.exitCode(), 1);
    }
    Stored s = readSettings();
    EXPECT_EQ(s.options, options);
    EXPECT_EQ(s.x, x);
    EXPECT_EQ(s.y, y);
    EXPECT_EQ(s.text, L"ABC");

    // The same copy without the changed byte runs: the byte is what the check refused.
    ProgramRun run(intact, ZORVANE_E2E_DIR);
    ASSERT_TRUE(run.started);
    HWND window = run.mainWindow();
    ASSERT_NE(window, nullptr);
    pressKey(window, VK_ESCAPE);
    EXPECT_EQ(run.exitCode(), 0);
}

} // namespace

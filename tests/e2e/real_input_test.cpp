// Zorvane.exe as a person uses it: under a window manager, with X keyboard, mouse and
// clipboard input, read back from the program's controls and windows. Typing key by key,
// the tab order of every layout, keys on check boxes and radio buttons, pasting, the
// layout keys, Enter and Escape, the menu letters, the system menu on the caption,
// dragging and reopening, and Top Most. A screenshot after each step.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "tests/e2e/desktop.h"

namespace {

const DWORD PcOnRight = DefaultOptions & ~PcOnLeftOption;
// The stored text goes back into the SNES field, the right one while the PC side is left.
const DWORD SnesText = DefaultOptions & ~PcLastEditedOption;

DWORD inLayout(int layout, DWORD options = DefaultOptions) {
    return (options & ~LayoutMask) | (DWORD(layout) << LayoutShift);
}

// Polls until the control holds the text; the text it holds at the end.
std::wstring waitForText(HWND window, int id, const std::wstring& expected) {
    std::wstring now;
    waitUntil(
        [&] {
            now = controlText(window, id);
            return now == expected;
        },
        StepWaitMs);
    return now;
}

int waitForFocus(HWND window, int expected) {
    int now = 0;
    waitUntil(
        [&] {
            now = focusedControl(window);
            return now == expected;
        },
        StepWaitMs);
    return now;
}

HWND waitForPopup(DWORD process, const wchar_t* className, const wchar_t* title = nullptr) {
    HWND found = nullptr;
    waitUntil([&] { return (found = popupOf(process, className, title)) != nullptr; }, StepWaitMs);
    return found;
}

bool waitUntilGone(HWND window) {
    return waitUntil([&] { return !IsWindow(window) || !IsWindowVisible(window); }, StepWaitMs);
}

// Clicks into the field and selects its text, so that what is typed next replaces it.
void clickIntoField(HWND window, int id) {
    ASSERT_NO_FATAL_FAILURE(focusField(window, id));
    ASSERT_TRUE(pressKeys("End shift+Home"));
}

// Escape from the window, with the keyboard in one of its fields.
void quit(Session& s) {
    ASSERT_NO_FATAL_FAILURE(focusField(s.window, IDC_EDIT_RIGHT));
    ASSERT_TRUE(pressKeys("Escape"));
    EXPECT_EQ(s.run.exitCode(), 0);
}

// --- typing -------------------------------------------------------------------------

struct Keystroke {
    const char* key; // as xdotool types it
    const wchar_t* typed;
    const wchar_t* converted; // the other field
    const wchar_t* snesLabel;
    const wchar_t* pcLabel;
};

TEST(RealInput, TypingConvertsAtEveryKeystroke) {
    // LoROM with the copier header, results formatted; the colon adds no digit.
    const std::vector<Keystroke> snesSide = {
        {"8", L"8", L"$00:0C1B", L"SNES RAM\r\n$7E:0008", L"ZSNES ZST\r\n$00:0C1B"},
        {"0", L"80", L"$00:0C93", L"SNES RAM\r\n$7E:0080", L"ZSNES ZST\r\n$00:0C93"},
        {":", L"80:", L"$00:0C93", L"SNES RAM\r\n$7E:0080", L"ZSNES ZST\r\n$00:0C93"},
        {"8", L"80:8", L"$00:141B", L"SNES RAM\r\n$7E:0808", L"ZSNES ZST\r\n$00:141B"},
        {"0", L"80:80", L"$00:0280", L"SNES LoROM\r\n$00:8080", L"PC File Address\r\n$00:0280"},
        {"0", L"80:800", L"$00:1413", L"SNES RAM\r\n$7E:0800", L"ZSNES ZST\r\n$00:1413"},
        {"0", L"80:8000", L"$00:0200", L"SNES LoROM\r\n$80:8000", L"PC File Address\r\n$00:0200"},
    };
    const std::vector<Keystroke> pcSide = {
        {"8", L"8", L"$00:0000", L"SNES N/A\r\n$00:0000", L"PC Invalid\r\n$00:0008"},
        {"0", L"80", L"$00:0000", L"SNES N/A\r\n$00:0000", L"PC Invalid\r\n$00:0080"},
        {":", L"80:", L"$00:0000", L"SNES N/A\r\n$00:0000", L"PC Invalid\r\n$00:0080"},
        {"8", L"80:8", L"$00:8608", L"SNES LoROM\r\n$00:8608", L"PC File Address\r\n$00:0808"},
        {"0", L"80:80", L"$00:FE80", L"SNES LoROM\r\n$00:FE80", L"PC File Address\r\n$00:8080"},
        {"0", L"80:800", L"$10:8600", L"SNES LoROM\r\n$10:8600", L"PC File Address\r\n$08:0800"},
        {"0", L"80:8000", L"$00:0000", L"SNES N/A\r\n$00:0000", L"PC Invalid\r\n$80:8000"},
    };
    struct Case {
        const char* name;
        DWORD options;
        int field, other, snesLabel, pcLabel;
        const std::vector<Keystroke>& keys;
    };
    const Case cases[] = {
        {"snes-field", DefaultOptions, IDC_EDIT_RIGHT, IDC_EDIT_LEFT, IDC_LABEL_RIGHT,
         IDC_LABEL_LEFT, snesSide},
        {"pc-field", DefaultOptions, IDC_EDIT_LEFT, IDC_EDIT_RIGHT, IDC_LABEL_RIGHT, IDC_LABEL_LEFT,
         pcSide},
        {"snes-field-pc-right", PcOnRight, IDC_EDIT_LEFT, IDC_EDIT_RIGHT, IDC_LABEL_LEFT,
         IDC_LABEL_RIGHT, snesSide},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Session s(c.options);
        ASSERT_NE(s.window, nullptr);
        ASSERT_NO_FATAL_FAILURE(clickIntoField(s.window, c.field));
        for (const Keystroke& k : c.keys) {
            SCOPED_TRACE(k.key);
            ASSERT_TRUE(typeText(k.key));
            EXPECT_EQ(waitForText(s.window, c.field, k.typed), k.typed);
            EXPECT_EQ(waitForText(s.window, c.other, k.converted), k.converted);
            EXPECT_EQ(controlText(s.window, c.snesLabel), k.snesLabel);
            EXPECT_EQ(controlText(s.window, c.pcLabel), k.pcLabel);
            screenshot(s.run.process.dwProcessId,
                       std::string("typing-") + c.name + "-" + std::to_string(&k - &c.keys[0] + 1));
        }
        quit(s);
    }
}

// --- keyboard navigation -----------------------------------------------------------

// The tab order of each layout, from the left field round to it again; Shift+Tab walks it
// back. The order is the templates' control order.
TEST(RealInput, TabAndShiftTabFollowEachLayoutsOrder) {
    struct Case {
        const char* name;
        int layout;
        std::vector<int> order;
    };
    const Case cases[] = {
        {"expanded",
         Expanded,
         {IDC_EDIT_LEFT, IDC_EDIT_RIGHT, IDC_RADIO_LOROM, IDOK, ID_ABOUT_BUTTON, IDC_CHECK_HEADER,
          IDC_CHECK_TOPMOST, IDC_CHECK_FORMAT, IDC_CHECK_PCLEFT, IDC_EDIT_LEFT}},
        {"large", Large, {IDC_EDIT_LEFT, IDC_EDIT_RIGHT, IDC_EDIT_LEFT}},
        {"medium", Medium, {IDC_EDIT_LEFT, IDC_EDIT_RIGHT, IDC_EDIT_LEFT}},
        {"small", Small, {IDC_EDIT_LEFT, IDC_EDIT_RIGHT, IDC_EDIT_LEFT}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Session s(inLayout(c.layout));
        ASSERT_NE(s.window, nullptr);
        ASSERT_NO_FATAL_FAILURE(clickIntoField(s.window, IDC_EDIT_LEFT));
        const std::string shot = std::string("tab-order-") + c.name + "-";
        for (size_t i = 1; i < c.order.size(); ++i) {
            ASSERT_TRUE(pressKeys("Tab"));
            EXPECT_EQ(waitForFocus(s.window, c.order[i]), c.order[i]) << "Tab " << i;
            screenshot(s.run.process.dwProcessId, shot + "tab-" + std::to_string(i));
        }
        for (size_t i = c.order.size() - 1; i > 0; --i) {
            ASSERT_TRUE(pressKeys("shift+Tab"));
            EXPECT_EQ(waitForFocus(s.window, c.order[i - 1]), c.order[i - 1]) << "Shift+Tab " << i;
            screenshot(s.run.process.dwProcessId, shot + "shift-tab-" + std::to_string(i));
        }
        quit(s);
    }
}

// Space on a focused check box toggles it and what it stands for; the arrow keys move the
// focus and the check through the type radio buttons.
TEST(RealInput, SpaceTogglesACheckBoxAndArrowsMoveThroughTheTypes) {
    Session s(SnesText, 80, 60, L"808000");
    ASSERT_NE(s.window, nullptr);
    // The PC side is on the left; the text is restored on the SNES side.
    ASSERT_NO_FATAL_FAILURE(clickIntoField(s.window, IDC_EDIT_LEFT));
    struct Step {
        const char* keys;
        int focus;
        int checkedBox; // and its state after the step
        DWORD_PTR state;
        const wchar_t* pcField;
    };
    const Step steps[] = {
        {"shift+Tab shift+Tab", IDC_CHECK_FORMAT, IDC_CHECK_FORMAT, BST_CHECKED, L"$00:0200"},
        {"space", IDC_CHECK_FORMAT, IDC_CHECK_FORMAT, BST_UNCHECKED, L"000200"},
        {"space", IDC_CHECK_FORMAT, IDC_CHECK_FORMAT, BST_CHECKED, L"$00:0200"},
        {"shift+Tab shift+Tab", IDC_CHECK_HEADER, IDC_CHECK_HEADER, BST_CHECKED, L"$00:0200"},
        {"space", IDC_CHECK_HEADER, IDC_CHECK_HEADER, BST_UNCHECKED, L"$00:0000"},
        {"shift+Tab shift+Tab shift+Tab", IDC_RADIO_LOROM, IDC_RADIO_LOROM, BST_CHECKED,
         L"$00:0000"},
        {"Down", IDC_RADIO_LOROM_UPPER, IDC_RADIO_LOROM_UPPER, BST_CHECKED, L"$00:0000"},
        {"Down", IDC_RADIO_HIROM, IDC_RADIO_HIROM, BST_CHECKED, L"$00:8000"},
        {"Up Up", IDC_RADIO_LOROM, IDC_RADIO_LOROM, BST_CHECKED, L"$00:0000"},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.keys);
        ASSERT_TRUE(pressKeys(step.keys));
        EXPECT_EQ(waitForFocus(s.window, step.focus), step.focus);
        EXPECT_TRUE(waitUntil([&] { return checkState(s.window, step.checkedBox) == step.state; },
                              StepWaitMs));
        EXPECT_EQ(waitForText(s.window, IDC_EDIT_LEFT, step.pcField), step.pcField);
        screenshot(s.run.process.dwProcessId,
                   "space-and-arrows-" + std::to_string(&step - steps + 1));
    }
    quit(s);
}

// --- the clipboard ------------------------------------------------------------------

TEST(RealInput, PastingConvertsAtOnce) {
    Session s(DefaultOptions);
    ASSERT_NE(s.window, nullptr);
    const DWORD process = s.run.process.dwProcessId;

    ASSERT_TRUE(copyToClipboard("C08000"));
    ASSERT_NO_FATAL_FAILURE(clickIntoField(s.window, IDC_EDIT_RIGHT));
    ASSERT_TRUE(pressKeys("ctrl+v"));
    EXPECT_EQ(waitForText(s.window, IDC_EDIT_RIGHT, L"C08000"), L"C08000");
    EXPECT_EQ(waitForText(s.window, IDC_EDIT_LEFT, L"$20:0200"), L"$20:0200");
    screenshot(process, "paste-ctrl-v");

    // The field's own context menu: Select All, then Paste.
    ASSERT_TRUE(copyToClipboard("808000"));
    const POINT field = centerOf(GetDlgItem(s.window, IDC_EDIT_RIGHT));
    for (const char* item : {"a", "p"}) {
        SCOPED_TRACE(item);
        ASSERT_TRUE(clickAt(field, 3));
        HWND menu = waitForPopup(process, L"#32768");
        ASSERT_NE(menu, nullptr);
        screenshot(process, std::string("paste-context-menu-") + item);
        ASSERT_TRUE(pressKeys(item));
        EXPECT_TRUE(waitUntilGone(menu));
    }
    EXPECT_EQ(waitForText(s.window, IDC_EDIT_RIGHT, L"808000"), L"808000");
    EXPECT_EQ(waitForText(s.window, IDC_EDIT_LEFT, L"$00:0200"), L"$00:0200");
    screenshot(process, "paste-context-menu-done");
    quit(s);
}

// --- layout keys, Enter and Escape ---------------------------------------------------

// F1 to F4 switch the layout from whichever control has the focus, and the new window
// takes the keyboard, so the next key needs no click. Tabs count from the left field.
TEST(RealInput, LayoutKeysWorkFromAnyFocusedControl) {
    struct Step {
        int tabs; // from a click into the left field; -1: no click, the keys go on
        int focus;
        const char* key;
        int layout;
    };
    const Step steps[] = {
        {0, IDC_EDIT_LEFT, "F2", Large},
        {1, IDC_EDIT_RIGHT, "F3", Medium},
        {-1, 0, "F4", Small},
        {-1, 0, "F1", Expanded},
        {2, IDC_RADIO_LOROM, "F4", Small},
        {-1, 0, "F1", Expanded},
        {3, IDOK, "F3", Medium},
        {-1, 0, "F1", Expanded},
        {4, ID_ABOUT_BUTTON, "F2", Large},
        {-1, 0, "F1", Expanded},
        {6, IDC_CHECK_TOPMOST, "F4", Small},
    };
    Session s(SnesText, 80, 60, L"808000");
    ASSERT_NE(s.window, nullptr);
    for (const Step& step : steps) {
        SCOPED_TRACE(testing::Message() << step.key << " after " << step.tabs << " tabs");
        if (step.tabs >= 0) {
            ASSERT_NO_FATAL_FAILURE(clickIntoField(s.window, IDC_EDIT_LEFT));
            for (int i = 0; i < step.tabs; ++i)
                ASSERT_TRUE(pressKeys("Tab"));
            EXPECT_EQ(waitForFocus(s.window, step.focus), step.focus);
        }
        ASSERT_TRUE(pressKeys(step.key));
        ASSERT_NE(s.next(), nullptr);
        EXPECT_EQ(layoutOf(s.window), step.layout);
        EXPECT_EQ(waitForText(s.window, IDC_EDIT_RIGHT, L"808000"), L"808000");
        screenshot(s.run.process.dwProcessId, "layout-keys-" + std::to_string(&step - steps + 1));
    }
    quit(s);
}

TEST(RealInput, EnterOpensTheFileDialogAndEscapeCancelsIt) {
    Session s(SnesText, 80, 60, L"808000");
    ASSERT_NE(s.window, nullptr);
    const DWORD process = s.run.process.dwProcessId;
    ASSERT_NO_FATAL_FAILURE(clickIntoField(s.window, IDC_EDIT_RIGHT));
    ASSERT_TRUE(pressKeys("End Return"));
    HWND open = waitForPopup(process, L"#32770", L"Open");
    ASSERT_NE(open, nullptr);
    screenshot(process, "enter-open-dialog");
    ASSERT_TRUE(pressKeys("Escape"));
    EXPECT_TRUE(waitUntil([&] { return !IsWindow(open); }, StepWaitMs));
    EXPECT_TRUE(IsWindow(s.window));
    EXPECT_EQ(controlText(s.window, IDC_EDIT_RIGHT), L"808000");
    EXPECT_EQ(waitForFocus(s.window, IDC_EDIT_RIGHT), IDC_EDIT_RIGHT);
    quit(s);
}

// --- menus --------------------------------------------------------------------------

int openMenus(DWORD process) {
    int count = 0;
    for (HWND w = FindWindowExW(nullptr, nullptr, L"#32768", nullptr); w;
         w = FindWindowExW(nullptr, w, L"#32768", nullptr)) {
        DWORD owner = 0;
        GetWindowThreadProcessId(w, &owner);
        count += owner == process && IsWindowVisible(w);
    }
    return count;
}

// Presses the keys; at each "|" it waits until one more menu has opened, so that no key
// reaches a menu before it shows.
bool pressMenuKeys(DWORD process, const std::string& keys) {
    size_t from = 0;
    for (;;) {
        const size_t bar = keys.find('|', from);
        const int before = openMenus(process);
        if (!pressKeys(keys.substr(from, bar == std::string::npos ? bar : bar - from)))
            return false;
        if (bar == std::string::npos)
            return true;
        if (!waitUntil([&] { return openMenus(process) > before; }, StepWaitMs))
            return false;
        from = bar + 1;
    }
}

enum Effect { FieldText, TopMost, OpensDialog, Exits };

struct MenuStep {
    const char* typed; // into the PC field first, or none
    const char* keys;
    Effect effect;
    int field;
    const wchar_t* expected; // the field's text, "on"/"off", or a dialog's title
};

int dialogShots = 0;

// Waits for a step's effect in the window; a dialog it opens is closed with Escape.
void expectEffect(Session& s, const MenuStep& step) {
    const DWORD process = s.run.process.dwProcessId;
    const std::wstring expected = step.expected ? step.expected : L"";
    switch (step.effect) {
    case FieldText: EXPECT_EQ(waitForText(s.window, step.field, expected), expected); break;
    case TopMost:
        EXPECT_TRUE(
            waitUntil([&] { return isTopMost(s.window) == (expected == L"on"); }, StepWaitMs));
        break;
    case OpensDialog: {
        HWND dialog = waitForPopup(process, L"#32770", expected.c_str());
        ASSERT_NE(dialog, nullptr);
        screenshot(process, "menu-dialog-" + std::to_string(dialogShots++));
        ASSERT_TRUE(pressKeys("Escape"));
        EXPECT_TRUE(waitUntil([&] { return !IsWindow(dialog); }, StepWaitMs));
        break;
    }
    case Exits: EXPECT_EQ(s.run.exitCode(), 0); break;
    }
}

// Alt and the menu letters in the Large layout, the PC side on the left. Two letters are
// shared: H by HiROM and the copier-header item, X by ExLoROM and Exit. Windows would only
// move between the items that share a letter, Wine runs the first at once, so those four
// items are reached with the arrow keys and Enter instead (a menu opens with its first
// item selected). The types show in the SNES field's conversion of the PC text.
TEST(RealInput, MenuLettersReachEveryItemOfTheLargeLayout) {
    const int Snes = IDC_EDIT_RIGHT, Pc = IDC_EDIT_LEFT;
    const MenuStep steps[] = {
        {nullptr, "alt+r|o", FieldText, Snes, L"$80:8000"},
        {nullptr, "alt+r|l", FieldText, Snes, L"$00:8000"},
        {nullptr, "alt+r|Down Down Return", FieldText, Snes, L"$C0:0000"},      // HiROM
        {nullptr, "alt+r|Down Down Down Return", FieldText, Snes, L"$80:8000"}, // ExLoROM
        {nullptr, "alt+r|e", FieldText, Snes, L"$C0:0000"},
        {"1C13", "alt+r|r", FieldText, Snes, L"$7E:1000"},
        {"22C13", "alt+r|v", FieldText, Snes, L"$00:1000"},
        {"200", "alt+r|l", FieldText, Snes, L"$00:8000"},
        // the copier header
        {nullptr, "alt+r|Down Down Down Down Down Down Down Return", FieldText, Snes, L"$00:8200"},
        {nullptr, "alt+o|f", FieldText, Snes, L"008200"},
        {nullptr, "alt+o|f", FieldText, Snes, L"$00:8200"},
        {nullptr, "alt+o|t", TopMost, 0, L"off"},
        {nullptr, "alt+o|t", TopMost, 0, L"on"},
        {nullptr, "alt+r|a", OpensDialog, 0, L"Open"},
        {nullptr, "alt+h|a", OpensDialog, 0, L"About Zorvane"},
        // the sides swap: the PC text moves to the right
        {nullptr, "alt+o|p", FieldText, Snes, L"200"},
        {nullptr, "alt+r|Down Down Down Down Down Down Down Down Down Return", Exits, 0, nullptr},
    };
    Session s(inLayout(Large), 80, 60, L"200");
    ASSERT_NE(s.window, nullptr);
    const DWORD process = s.run.process.dwProcessId;
    ASSERT_NO_FATAL_FAILURE(focusField(s.window, Pc));
    for (const MenuStep& step : steps) {
        SCOPED_TRACE(step.keys);
        if (step.typed) {
            ASSERT_NO_FATAL_FAILURE(clickIntoField(s.window, Pc));
            ASSERT_TRUE(typeText(step.typed));
            const std::wstring typed(step.typed, step.typed + std::strlen(step.typed));
            EXPECT_EQ(waitForText(s.window, Pc, typed), typed);
        }
        ASSERT_TRUE(pressMenuKeys(process, step.keys));
        expectEffect(s, step);
        if (step.effect != Exits)
            screenshot(process, "menu-letters-" + std::to_string(&step - steps));
    }
}

// A right click on the caption opens the program's own system menu (Wine draws the caption,
// the window manager none): its layout items and its three submenus work from the keyboard.
TEST(RealInput, RightClickOnTheCaptionOpensTheSystemMenu) {
    struct Step {
        const char* keys;
        int layout;
        int box; // a radio button or check box of the Expanded layout, and its state after
        DWORD_PTR state;
        const wchar_t* dialog;
    };
    const Step steps[] = {
        {"l", Large, 0, 0, nullptr},
        {"e", Expanded, 0, 0, nullptr},
        {"o|t", Expanded, IDC_CHECK_TOPMOST, BST_UNCHECKED, nullptr},
        {"o|f", Expanded, IDC_CHECK_FORMAT, BST_UNCHECKED, nullptr},
        {"h|a", Expanded, 0, 0, L"About Zorvane"},
        // R is Restore's letter too: the ROM submenu is the third item from the bottom.
        {"Up Up Up Right|Down Down Return", Expanded, IDC_RADIO_HIROM, BST_CHECKED, nullptr},
    };
    Session s(SnesText, 80, 60, L"808000");
    ASSERT_NE(s.window, nullptr);
    const DWORD process = s.run.process.dwProcessId;
    ASSERT_NO_FATAL_FAILURE(focusField(s.window, IDC_EDIT_RIGHT));
    for (const Step& step : steps) {
        SCOPED_TRACE(step.keys);
        ASSERT_TRUE(clickAt(captionPoint(s.window), 3));
        HWND menu = waitForPopup(process, L"#32768");
        ASSERT_NE(menu, nullptr);
        screenshot(process, std::string("system-menu-") + std::to_string(&step - steps));
        HWND before = s.window;
        ASSERT_TRUE(pressMenuKeys(process, step.keys));
        if (layoutOf(before) != step.layout) {
            ASSERT_NE(s.next(), nullptr);
        }
        EXPECT_EQ(layoutOf(s.window), step.layout);
        if (step.box) {
            EXPECT_TRUE(waitUntil([&] { return checkState(s.window, step.box) == step.state; },
                                  StepWaitMs));
        }
        if (step.dialog) {
            HWND dialog = waitForPopup(process, L"#32770", step.dialog);
            ASSERT_NE(dialog, nullptr);
            ASSERT_TRUE(pressKeys("Escape"));
            EXPECT_TRUE(waitUntil([&] { return !IsWindow(dialog); }, StepWaitMs));
        }
    }
    EXPECT_EQ(controlText(s.window, IDC_EDIT_RIGHT), L"808000");
    quit(s);
}

// --- placement ----------------------------------------------------------------------

RECT rectOf(HWND window) {
    RECT r = {};
    GetWindowRect(window, &r);
    return r;
}

bool waitForTopLeft(HWND window, long left, long top) {
    return waitUntil(
        [&] {
            const RECT r = rectOf(window);
            return r.left == left && r.top == top;
        },
        StepWaitMs);
}

// Dragged by its caption, closed with Escape and started again, the window opens where it
// was left; so it does after a layout switch.
TEST(RealInput, ADraggedWindowReopensWhereItWasLeft) {
    struct Case {
        const char* name;
        const char* switchKey; // pressed before the drag, or none
        int layout;
        long dx, dy;
    };
    const Case cases[] = {
        {"expanded", nullptr, Expanded, 220, 140},
        {"medium", "F3", Medium, -150, 100},
    };
    const int32_t left = 80, top = 60;
    ASSERT_TRUE(writeSettings(SnesText, L"808000", &left, &top));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RECT dropped;
        {
            Session s;
            ASSERT_NE(s.window, nullptr);
            ASSERT_NO_FATAL_FAILURE(focusField(s.window, IDC_EDIT_RIGHT));
            if (c.switchKey) {
                ASSERT_TRUE(pressKeys(c.switchKey));
                ASSERT_NE(s.next(), nullptr);
            }
            ASSERT_EQ(layoutOf(s.window), c.layout);
            const RECT start = rectOf(s.window);
            const POINT from = captionPoint(s.window);
            ASSERT_TRUE(dragFromTo(from, {from.x + c.dx, from.y + c.dy}));
            EXPECT_TRUE(waitForTopLeft(s.window, start.left + c.dx, start.top + c.dy));
            dropped = rectOf(s.window);
            screenshot(s.run.process.dwProcessId, std::string("dragged-") + c.name);
            quit(s);
        }
        Session again;
        ASSERT_NE(again.window, nullptr);
        EXPECT_EQ(layoutOf(again.window), c.layout);
        EXPECT_TRUE(waitForTopLeft(again.window, dropped.left, dropped.top));
        screenshot(again.run.process.dwProcessId, std::string("reopened-") + c.name);
        quit(again);
    }
}

// --- Top Most -----------------------------------------------------------------------

const COLORREF CoverColor = RGB(255, 0, 255);
const DWORD ClickRetryMs = 1500;
const DWORD SettleMs = 700;

HWND waitForCover(DWORD process) {
    HWND found = nullptr;
    waitUntil([&] { return (found = popupOf(process, L"ZorvaneCover")) != nullptr; }, StepWaitMs);
    return found;
}

// Another program's window, activated by a click, stays below a Top Most Zorvane and
// comes above it once the option is off; on again, Zorvane is above it again.
TEST(RealInput, TopMostKeepsTheWindowAboveAnother) {
    Session s(SnesText, 80, 60, L"808000");
    ASSERT_NE(s.window, nullptr);
    const DWORD process = s.run.process.dwProcessId;
    const RECT z = rectOf(s.window);
    // Over the window's left half, reaching out past its left edge, clear of the check boxes.
    const RECT c = {z.left - 60, z.top + 150, z.left + 140, z.top + 400};
    ProgramRun other(windowsPath(ZORVANE_COVER_WINDOW), ZORVANE_DESKTOP_DIR,
                     std::to_wstring(c.left) + L" " + std::to_wstring(c.top) + L" " +
                         std::to_wstring(c.right - c.left) + L" " +
                         std::to_wstring(c.bottom - c.top));
    ASSERT_TRUE(other.started);
    HWND cover = waitForCover(other.process.dwProcessId);
    ASSERT_NE(cover, nullptr);
    const POINT onCover = {c.left + 20, (c.top + c.bottom) / 2};
    const POINT overlap = {(z.left + c.right) / 2, (c.top + c.bottom) / 2};
    EXPECT_TRUE(waitUntil([&] { return screenPixel(onCover) == CoverColor; }, StepWaitMs))
        << "the other window does not show";
    const POINT topMostBox = centerOf(GetDlgItem(s.window, IDC_CHECK_TOPMOST));

    struct Step {
        bool clickTopMost; // before the click on the other window
        bool topMost;
        const char* shot;
    };
    const Step steps[] = {
        {false, true, "topmost-on"},
        {true, false, "topmost-off"},
        {true, true, "topmost-on-again"},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.shot);
        if (step.clickTopMost) {
            ASSERT_TRUE(clickAt(topMostBox));
            EXPECT_TRUE(waitUntil([&] { return isTopMost(s.window) == step.topMost; }, StepWaitMs));
        }
        // The click activates the other window (a second one if the first is lost), which the
        // window manager raises as far as Top Most lets it.
        for (int attempt = 0; attempt < 2 && GetForegroundWindow() != cover; ++attempt) {
            ASSERT_TRUE(clickAt(onCover));
            waitUntil([&] { return GetForegroundWindow() == cover; }, ClickRetryMs);
        }
        EXPECT_EQ(GetForegroundWindow(), cover);
        Sleep(SettleMs); // long enough for the other window to come up, were it to
        EXPECT_TRUE(waitUntil([&] { return (screenPixel(overlap) == CoverColor) == !step.topMost; },
                              StepWaitMs));
        EXPECT_EQ(isTopMost(s.window), step.topMost);
        screenshot(process, step.shot, other.process.dwProcessId);
    }
    PostMessageW(cover, WM_CLOSE, 0, 0);
    EXPECT_EQ(other.exitCode(), 0);
    quit(s);
}

} // namespace

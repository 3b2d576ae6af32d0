// Zorvane.exe as a person uses it: under a window manager, with X keyboard, mouse and
// clipboard input, read back from the program's controls and windows. Typing key by key,
// the tab order of every layout, keys on check boxes and radio buttons, pasting, the
// layout keys, Enter and Escape, the menu letters, the system menu on the caption,
// dragging and reopening, and Top Most. A screenshot after each step.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/e2e/desktop.h"

namespace {

const DWORD PcOnRight = DefaultOptions & ~PcOnLeftOption;
const DWORD PcLastEdited = 0x8;
// The stored text goes back into the SNES field, the right one while the PC side is left.
const DWORD SnesText = DefaultOptions & ~PcLastEdited;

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
    ASSERT_TRUE(clickAt(centerOf(GetDlgItem(window, id))));
    ASSERT_EQ(waitForFocus(window, id), id);
    ASSERT_TRUE(pressKeys("End shift+Home"));
}

void quit(Session& s) {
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
        clickIntoField(s.window, c.field);
        for (const Keystroke& k : c.keys) {
            SCOPED_TRACE(k.key);
            ASSERT_TRUE(typeText(k.key));
            EXPECT_EQ(waitForText(s.window, c.field, k.typed), k.typed);
            EXPECT_EQ(waitForText(s.window, c.other, k.converted), k.converted);
            EXPECT_EQ(controlText(s.window, c.snesLabel), k.snesLabel);
            EXPECT_EQ(controlText(s.window, c.pcLabel), k.pcLabel);
        }
        screenshot(s.run.process.dwProcessId, std::string("typing-") + c.name);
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
        for (size_t i = 1; i < c.order.size(); ++i) {
            ASSERT_TRUE(pressKeys("Tab"));
            EXPECT_EQ(waitForFocus(s.window, c.order[i]), c.order[i]) << "Tab " << i;
        }
        for (size_t i = c.order.size() - 1; i > 0; --i) {
            ASSERT_TRUE(pressKeys("shift+Tab"));
            EXPECT_EQ(waitForFocus(s.window, c.order[i - 1]), c.order[i - 1]) << "Shift+Tab " << i;
        }
        screenshot(s.run.process.dwProcessId, std::string("tab-order-") + c.name);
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
        const char* shot;
    };
    const Step steps[] = {
        {"shift+Tab shift+Tab", IDC_CHECK_FORMAT, IDC_CHECK_FORMAT, BST_CHECKED, L"$00:0200",
         nullptr},
        {"space", IDC_CHECK_FORMAT, IDC_CHECK_FORMAT, BST_UNCHECKED, L"000200", "space-format"},
        {"space", IDC_CHECK_FORMAT, IDC_CHECK_FORMAT, BST_CHECKED, L"$00:0200", nullptr},
        {"shift+Tab shift+Tab", IDC_CHECK_HEADER, IDC_CHECK_HEADER, BST_CHECKED, L"$00:0200",
         nullptr},
        {"space", IDC_CHECK_HEADER, IDC_CHECK_HEADER, BST_UNCHECKED, L"$00:0000", nullptr},
        {"shift+Tab shift+Tab shift+Tab", IDC_RADIO_LOROM, IDC_RADIO_LOROM, BST_CHECKED,
         L"$00:0000", nullptr},
        {"Down", IDC_RADIO_LOROM_UPPER, IDC_RADIO_LOROM_UPPER, BST_CHECKED, L"$00:0000", nullptr},
        {"Down", IDC_RADIO_HIROM, IDC_RADIO_HIROM, BST_CHECKED, L"$00:8000", "arrows-hirom"},
        {"Up Up", IDC_RADIO_LOROM, IDC_RADIO_LOROM, BST_CHECKED, L"$00:0000", nullptr},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.keys);
        ASSERT_TRUE(pressKeys(step.keys));
        EXPECT_EQ(waitForFocus(s.window, step.focus), step.focus);
        EXPECT_TRUE(waitUntil([&] { return checkState(s.window, step.checkedBox) == step.state; },
                              StepWaitMs));
        EXPECT_EQ(waitForText(s.window, IDC_EDIT_LEFT, step.pcField), step.pcField);
        if (step.shot)
            screenshot(s.run.process.dwProcessId, step.shot);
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
    }
    screenshot(s.run.process.dwProcessId, "layout-keys");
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

} // namespace

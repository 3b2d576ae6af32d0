// The main window's controller on the real templates: typing on either side, the command
// table from buttons, window menu and system menu, posted clicks, the swap of sides, the
// ends of the program and the auto-detect command with its file dialog.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <string>

#include "resources/resource.h"
#include "ui/rom_file.h"
#include "tests/support/dialog_watcher.h"
#include "tests/ui/ui_test_support.h"
#include "ui/control_roles.h"
#include "ui/layouts.h"
#include "ui/main_dialog.h"
#include "ui/pe_checksum.h"
#include "ui/self_check.h"

namespace {

// Drives the main window by posted messages and typed text, then compares its controls and menus
// with converterState and windowState. Those records are shared by the whole process, so the order
// is fixed: reset, change the records, open the window, act, pump the messages, check, close.
// Tests that loop over cases repeat the reset and the close themselves, since the fixture does
// both once per test. Two tables hold the expected results of typing and of commands, and
// OpenDialogAnswer works from a second thread because a modal dialog keeps the test's thread
// inside pump().
class ControllerTest : public ::testing::Test {
  protected:
    void SetUp() override { resetProcessState(); }
    void TearDown() override { closeMainWindow(); }
};

// One edit and everything the window shows after it. The fields and labels are control IDs bound
// to left or right, so each row spells out where pcOnLeft puts a side: with PC on the left, SNES
// text is typed into IDC_EDIT_RIGHT.
struct TypingCase {
    bool pcOnLeft;
    EditedSide side;
    const char* typed;
    int typedField, otherField, typedLabel, otherLabel;
    // The converted field gets the formatted text, while the typed field keeps the raw input:
    // typing 8200 leaves "8200" there and puts "$01:8000" opposite.
    const char* otherValue;
    // The label of the typed side repeats the input in formatted form, so "018000" appears below
    // its heading as "$01:8000".
    const char* typedLabelText;
    const char* otherLabelText;
    // Points from the typed field to the converted one, whichever sides they hold: ">" after
    // typing on the left, "<" after typing on the right.
    const char* arrow;
};

// LoROM with the copier header: 01:8000 is file offset 0x8200 and back. The first window
// already shows PC 200 and SNES $00:8000, so both typed numbers differ from the stored ones.
const TypingCase TypingCases[] = {
    {true, SnesSide, "018000", IDC_EDIT_RIGHT, IDC_EDIT_LEFT, IDC_LABEL_RIGHT, IDC_LABEL_LEFT,
     "$00:8200", "SNES LoROM\r\n$01:8000", "PC File Address\r\n$00:8200", "<"},
    {true, PcSide, "8200", IDC_EDIT_LEFT, IDC_EDIT_RIGHT, IDC_LABEL_LEFT, IDC_LABEL_RIGHT,
     "$01:8000", "PC File Address\r\n$00:8200", "SNES LoROM\r\n$01:8000", ">"},
    {false, SnesSide, "018000", IDC_EDIT_LEFT, IDC_EDIT_RIGHT, IDC_LABEL_LEFT, IDC_LABEL_RIGHT,
     "$00:8200", "SNES LoROM\r\n$01:8000", "PC File Address\r\n$00:8200", ">"},
    {false, PcSide, "8200", IDC_EDIT_RIGHT, IDC_EDIT_LEFT, IDC_LABEL_RIGHT, IDC_LABEL_LEFT,
     "$01:8000", "PC File Address\r\n$00:8200", "SNES LoROM\r\n$01:8000", "<"},
};

TEST_F(ControllerTest, TypingConvertsOnEitherSideInBothArrangementsAndEveryLayout) {
    // Four layouts times four rows give 16 windows, each started from fresh records.
    for (uint32_t layout = Small; layout <= Expanded; ++layout) {
        for (const TypingCase& c : TypingCases) {
            SCOPED_TRACE(testing::Message() << "layout " << layout << " pcOnLeft " << c.pcOnLeft
                                            << " side " << c.side);
            resetProcessState();
            windowState.pcOnLeft = c.pcOnLeft;
            // The roles tie the PC and SNES sides to left and right control IDs, so they are
            // assigned after pcOnLeft changes and before the window opens and converts.
            assignControlRoles();
            HWND window = openMainWindow(layout);
            typeInto(window, c.typedField, c.typed);
            EXPECT_EQ(controlText(window, c.typedField), c.typed);
            EXPECT_EQ(controlText(window, c.otherField), c.otherValue);
            EXPECT_EQ(controlText(window, c.typedLabel), c.typedLabelText);
            EXPECT_EQ(controlText(window, c.otherLabel), c.otherLabelText);
            EXPECT_EQ(controlText(window, IDC_ARROW_TEXT), c.arrow);
            // The opening conversion leaves PcSide here, so the two SNES rows also prove that
            // typing moves the last edited side.
            EXPECT_EQ(converterState.lastEdited, c.side);
            closeMainWindow();
        }
    }
}

// Covers what creation itself does with the stored text, without a single key typed.
TEST_F(ControllerTest, FirstWindowConvertsBeforeItShows) {
    struct Case {
        bool header;
        const char* storedText;
        // The stored side counts just when there is a stored text. With an empty text SnesSide is
        // given here, yet the window ends on PcSide.
        EditedSide storedSide;
        int field;
        const char* fieldText;
        int otherField;
        const char* otherText;
        EditedSide side;
    };
    // The first two rows meet at the same address: 200 minus the 200-byte (hex) header is offset
    // 0, and 0 without a header is offset 0 too, so both show $00:8000.
    const Case cases[] = {
        // Nothing stored: the PC side gets the header's size (or 0) and converts.
        {true, "", SnesSide, IDC_EDIT_LEFT, "200", IDC_EDIT_RIGHT, "$00:8000", PcSide},
        {false, "", SnesSide, IDC_EDIT_LEFT, "0", IDC_EDIT_RIGHT, "$00:8000", PcSide},
        // A stored text goes into the field of the stored side.
        {true, "808000", SnesSide, IDC_EDIT_RIGHT, "808000", IDC_EDIT_LEFT, "$00:0200", SnesSide},
        {true, "8200", PcSide, IDC_EDIT_LEFT, "8200", IDC_EDIT_RIGHT, "$01:8000", PcSide},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.storedText);
        resetProcessState();
        // The records are filled between the reset and the creation; creation reads them, so a
        // later change would miss the first conversion.
        converterState.includeCopierHeader = c.header;
        converterState.lastEdited = c.storedSide;
        // The size argument bounds the copy and keeps it terminated, and "%s" keeps the text from
        // being read as a format.
        snprintf(windowState.lastInput, sizeof(windowState.lastInput), "%s", c.storedText);
        // Asserted, because the lines below use the handle that creation stores in the record.
        ASSERT_TRUE(createMainWindow());
        HWND window = windowState.mainWindow;
        EXPECT_TRUE(IsWindowVisible(window));
        EXPECT_EQ(controlText(window, c.field), c.fieldText);
        EXPECT_EQ(controlText(window, c.otherField), c.otherText);
        EXPECT_EQ(converterState.lastEdited, c.side);
        expectMarksMatchState(window);
        closeMainWindow();
    }
}

// How a command reaches the window.
enum Source { FromButton, FromWindowMenu, FromSystemMenu, FromSystemMenuUnderWine };

// One command together with its places in the window. The same check runs for each Source, so a
// row passes only if button, window menu and system menu lead to the same outcome.
struct CommandRow {
    UINT command;
    int button;
    const char* systemMenuText;
    // Prepares the records before the window opens; checks the outcome afterwards.
    void (*prepare)();
    // A plain function pointer is enough because the table's lambdas capture nothing; they get the
    // window as an argument and read the rest from the global records.
    void (*check)(HWND window);
};

// A ROM type row has to start from another type than its own, or a command that did nothing would
// pass.
void startAtLoRom() {
    converterState.romType = LoRom;
}
// Used by the LoROM row, for which starting at LoROM would show no change.
void startAtHiRom() {
    converterState.romType = HiRom;
}
// For the toggles. The reset leaves header, top most, format and PC on the left switched on, so
// one command has to turn them off.
void nothing() {}

// The first window holds PC 200 (last edited side PC); every check reads the SNES field.
std::string snesField(HWND window) {
    // Looks the ID up in the roles at the time of the call, so it still finds the SNES field after
    // the sides were swapped.
    return controlText(window, windowState.roles.snesEditId);
}

// With the header on, PC 200 is offset 0 of the image, so each ROM type row expects the address of
// the first byte: 00:8000 for LoROM, C0:0000 for HiROM.
const CommandRow CommandRows[] = {
    {ID_ROM_LOROM, IDC_RADIO_LOROM, "&LoROM - PC (00:8000-6F:FFFF)", startAtHiRom,
     [](HWND w) {
         EXPECT_EQ(converterState.romType, LoRom);
         EXPECT_EQ(snesField(w), "$00:8000");
     }},
    {ID_ROM_LOROM_UPPER, IDC_RADIO_LOROM_UPPER, "L&oROM - PC (80:8000-FF:FFFF)", startAtLoRom,
     [](HWND w) {
         EXPECT_EQ(converterState.romType, LoRomUpper);
         EXPECT_EQ(snesField(w), "$80:8000");
     }},
    {ID_ROM_HIROM, IDC_RADIO_HIROM, "&HiROM - PC (C0:0000-FF:FFFF)", startAtLoRom,
     [](HWND w) {
         EXPECT_EQ(converterState.romType, HiRom);
         EXPECT_EQ(snesField(w), "$C0:0000");
     }},
    {ID_ROM_RAM, IDC_RADIO_RAM, "&RAM - ZSNES (7E:0000-7F:FFFF)", startAtLoRom,
     [](HWND w) {
         EXPECT_EQ(converterState.romType, ZsnesRam);
         EXPECT_EQ(snesField(w), "$00:0000");
         // PC 200 has no counterpart in this type: the SNES field falls to zero, and the label of
         // the PC side says so while still showing the input.
         EXPECT_EQ(controlText(w, windowState.roles.pcLabelId), "ZSNES Invalid\r\n$00:0200");
     }},
    {ID_ROM_VRAM, IDC_RADIO_VRAM, "&VRAM - ZSNES (0000-7FFF)", startAtLoRom,
     [](HWND w) {
         EXPECT_EQ(converterState.romType, ZsnesVram);
         EXPECT_EQ(snesField(w), "$00:0000");
     }},
    {ID_ROM_HEADER, IDC_CHECK_HEADER, "Include $200 Copier &Header", nothing,
     [](HWND w) {
         EXPECT_FALSE(converterState.includeCopierHeader);
         // Without the header the same input 200 is offset 200 of the image, and 8000 + 200 gives
         // 00:8200.
         EXPECT_EQ(snesField(w), "$00:8200");
     }},
    {ID_OPTIONS_TOPMOST, IDC_CHECK_TOPMOST, "&Top Most Window", nothing,
     [](HWND w) {
         EXPECT_FALSE(windowState.topMost);
         EXPECT_FALSE(isTopMost(w));
         EXPECT_EQ(snesField(w), "$00:8000"); // no text depends on it
     }},
    {ID_OPTIONS_FORMAT, IDC_CHECK_FORMAT, "&Format Results", nothing,
     [](HWND w) {
         EXPECT_FALSE(converterState.formatResults);
         EXPECT_EQ(snesField(w), "008000");
         // The option governs the edit field alone; the label below it keeps the "$" and the
         // colon.
         EXPECT_EQ(controlText(w, windowState.roles.snesLabelId), "SNES LoROM\r\n$00:8000");
     }},
    {ID_OPTIONS_PCLEFT, IDC_CHECK_PCLEFT, "&PC on Left Side", nothing,
     [](HWND w) {
         EXPECT_FALSE(windowState.pcOnLeft);
         EXPECT_EQ(controlText(w, IDC_EDIT_RIGHT), "200"); // the PC side moved right
         EXPECT_EQ(controlText(w, IDC_EDIT_LEFT), "$00:8000");
         // The PC side is still the last edited one but now stands on the right, so the arrow
         // turns round.
         EXPECT_EQ(controlText(w, IDC_ARROW_TEXT), "<");
     }},
    {ID_ROM_EXHIROM, IDC_RADIO_EXHIROM, "&ExHiROM - PC (40:0000-7D:FFFF)", startAtLoRom,
     [](HWND w) {
         EXPECT_EQ(converterState.romType, ExHiRom);
         // The image starts in bank C0, not at the 40:0000 where the range in the menu text
         // begins.
         EXPECT_EQ(snesField(w), "$C0:0000");
     }},
    {ID_ROM_EXLOROM, IDC_RADIO_EXLOROM, "&ExLoROM - PC (00:8000-7D:FFFF)", startAtLoRom,
     [](HWND w) {
         EXPECT_EQ(converterState.romType, ExLoRom);
         // Likewise the first byte is at 80:8000, although the menu text starts its range at
         // 00:8000.
         EXPECT_EQ(snesField(w), "$80:8000");
     }},
};

// Eleven rows and four sources make 44 runs, each with its own window, so no toggle carries over
// into the next run.
TEST_F(ControllerTest, EveryCommandRowFromButtonWindowMenuAndSystemMenu) {
    const Source sources[] = {FromButton, FromWindowMenu, FromSystemMenu, FromSystemMenuUnderWine};
    for (const CommandRow& row : CommandRows) {
        for (Source source : sources) {
            SCOPED_TRACE(testing::Message() << "command " << row.command << " source " << source);
            resetProcessState();
            // Runs before the window opens so that the opening conversion already uses the
            // starting type.
            row.prepare();
            // The buttons exist in the Expanded layout and the menu bar in the Large one, so the
            // source decides the layout.
            HWND window = openMainWindow(source == FromButton ? Expanded : Large);
            // Pins the value before the command. For PC 200 it is $C0:0000 where the row starts at
            // HiROM and $00:8000 otherwise, so the row's check measures a real change.
            EXPECT_EQ(snesField(window), converterState.romType == HiRom ? "$C0:0000" : "$00:8000");
            HMENU systemMenu = GetSystemMenu(window, FALSE);
            EXPECT_EQ(menuText(systemMenu, SYSMENU_ITEM(row.command)), row.systemMenuText);
            switch (source) {
            case FromButton:
                // The button toggles its own mark; the posted command then sets the state.
                click(window, row.button);
                pump();
                break;
            case FromWindowMenu:
                // A posted WM_COMMAND reaches the window whether or not a menu holds the item, so
                // its presence in the menu bar is asserted separately.
                ASSERT_NE(menuMark(GetMenu(window), row.command), -1);
                PostMessageA(window, WM_COMMAND, row.command, 0);
                pump();
                break;
            case FromSystemMenu:
                // A pick from the system menu arrives as WM_SYSCOMMAND with the item's own ID, not
                // the plain command ID.
                PostMessageA(window, WM_SYSCOMMAND, SYSMENU_ITEM(row.command), 0);
                pump();
                break;
            case FromSystemMenuUnderWine:
                // Wine's menus send the items of the system menu's pop-ups as WM_COMMAND.
                PostMessageA(window, WM_COMMAND, SYSMENU_ITEM(row.command), 0);
                pump();
                break;
            }
            // The check runs after pump(), because the commands are posted and take effect when
            // the queue is worked off.
            row.check(window);
            expectMarksMatchState(window);
            closeMainWindow();
        }
    }
}

TEST_F(ControllerTest, ClicksOfAHiddenWindowAreIgnoredButTypingStillConverts) {
    HWND window = openMainWindow(Expanded);
    ShowWindow(window, SW_HIDE);
    click(window, IDC_CHECK_HEADER);
    click(window, IDC_RADIO_HIROM);
    pump();
    // Both records keep their reset values, so neither the check box nor the radio button got
    // through while the window was hidden.
    EXPECT_TRUE(converterState.includeCopierHeader);
    EXPECT_EQ(converterState.romType, LoRom);
    typeInto(window, IDC_EDIT_RIGHT, "018000");
    // The text path does not depend on visibility: 01:8000 is offset 8000, plus the 200 header.
    EXPECT_EQ(controlText(window, IDC_EDIT_LEFT), "$00:8200");
    // Once shown, the same click is posted and the state follows the box's own toggle.
    ShowWindow(window, SW_SHOW);
    // The state follows the box's own mark, so a mark left changed by the hidden click would send
    // the next click the wrong way. The marks are therefore brought in line first.
    syncWindow(window);
    click(window, IDC_CHECK_HEADER);
    pump();
    EXPECT_FALSE(converterState.includeCopierHeader);
    expectMarksMatchState(window);
}

// Zero means "no command", the answer for controls such as an edit field or the frame. The UINT
// casts give both sides of the comparison the same signedness.
TEST_F(ControllerTest, ClickCommandsMapEveryButtonControl) {
    EXPECT_EQ(clickCommand(IDC_CHECK_HEADER), UINT(ID_ROM_HEADER));
    EXPECT_EQ(clickCommand(IDC_RADIO_EXLOROM), UINT(ID_ROM_EXLOROM));
    EXPECT_EQ(clickCommand(IDC_RADIO_EXHIROM), UINT(ID_ROM_EXHIROM));
    EXPECT_EQ(clickCommand(IDC_EDIT_LEFT), 0u);
    EXPECT_EQ(clickCommand(IDC_FRAME), 0u);
}

TEST_F(ControllerTest, SwapKeepsTheInputOnItsSide) {
    windowState.pcOnLeft = false;
    // Starts with SNES on the left, the reverse of the reset state, so the command has to swap
    // back.
    assignControlRoles();
    HWND window = openMainWindow(Expanded);
    // Bank 80 mirrors bank 00 in LoROM, so this is offset 0 and the PC side shows 200, the size of
    // the header.
    typeInto(window, IDC_EDIT_LEFT, "808000");
    ASSERT_EQ(converterState.lastEdited, SnesSide);
    PostMessageA(window, WM_COMMAND, ID_OPTIONS_PCLEFT, 0);
    pump();
    EXPECT_TRUE(windowState.pcOnLeft);
    // The text moves with its side from the left field to the right one and stays the input; the
    // PC value is computed from it again.
    EXPECT_EQ(controlText(window, IDC_EDIT_RIGHT), "808000");
    EXPECT_EQ(controlText(window, IDC_EDIT_LEFT), "$00:0200");
    EXPECT_EQ(controlText(window, IDC_LABEL_RIGHT), "SNES LoROM\r\n$80:8000");
    EXPECT_EQ(controlText(window, IDC_LABEL_LEFT), "PC File Address\r\n$00:0200");
    EXPECT_EQ(controlText(window, IDC_ARROW_TEXT), "<");
    EXPECT_EQ(converterState.lastEdited, SnesSide);
    // The roles must follow the swap, since later edits are told apart by these IDs.
    EXPECT_EQ(windowState.roles.snesEditId, IDC_EDIT_RIGHT);
    expectMarksMatchState(window);
}

// An unknown type has to leave each radio button and menu item unmarked and must not be replaced
// by a known one.
TEST_F(ControllerTest, ARomTypeOutsideTheTableChecksNothing) {
    converterState.romType = static_cast<RomType>(9);
    // Expanded has the radio buttons and Large the menu bar, so both are needed to cover each
    // place with marks. The records are not reset in between, so the value 9 must also outlast the
    // first window.
    for (uint32_t layout : {uint32_t(Expanded), uint32_t(Large)}) {
        HWND window = openMainWindow(layout);
        HMENU menus[] = {GetMenu(window), GetSystemMenu(window, FALSE)};
        // Walks the radio buttons by number, which relies on their IDs forming one unbroken range
        // from LoROM to VRAM.
        for (int id = IDC_RADIO_LOROM; id <= IDC_RADIO_VRAM; ++id)
            EXPECT_FALSE(buttonChecked(window, id)) << id;
        const UINT types[] = {ID_ROM_LOROM,   ID_ROM_LOROM_UPPER, ID_ROM_HIROM, ID_ROM_EXLOROM,
                              ID_ROM_EXHIROM, ID_ROM_RAM,         ID_ROM_VRAM};
        for (UINT type : types) {
            // The Expanded layout has no menu bar, so there is nothing to look up there.
            if (menus[0]) {
                EXPECT_EQ(menuMark(menus[0], type), 0) << type;
            }
            EXPECT_EQ(menuMark(menus[1], SYSMENU_ITEM(type)), 0) << type;
        }
        EXPECT_EQ(converterState.romType, 9u);
        closeMainWindow();
    }
}

TEST_F(ControllerTest, SystemMenuHoldsTheLayoutItemsAndThreePopups) {
    HWND window = openMainWindow(Medium);
    HMENU menu = GetSystemMenu(window, FALSE);
    const struct {
        // These IDs are multiples of 16, for example 272 = 17 * 16, because Windows uses the low
        // four bits of a WM_SYSCOMMAND ID itself.
        UINT item;
        const char* text;
        int mark;
    } layoutItems[] = {{256, "&Small Mode", 0},
                       {272, "&Medium Mode", 1},
                       {288, "&Large Mode", 0},
                       {304, "&Expanded Mode", 0}};
    for (const auto& item : layoutItems) {
        EXPECT_EQ(menuText(menu, item.item), item.text);
        EXPECT_EQ(menuMark(menu, item.item), item.mark);
    }
    const int count = GetMenuItemCount(menu);
    // Four layout items and three pop-ups already make seven beside the system's own entries. The
    // assertion also keeps count - 3 a valid position below.
    ASSERT_GE(count, 9);
    const char* popups[] = {"&ROM", "&Options", "&Help"};
    // The pop-ups are the last three entries, so they are addressed from the end; how many entries
    // the system puts before them does not matter.
    for (int i = 0; i < 3; ++i) {
        char text[64] = {};
        GetMenuStringA(menu, count - 3 + i, text, sizeof(text), MF_BYPOSITION);
        EXPECT_STREQ(text, popups[i]);
        EXPECT_NE(GetSubMenu(menu, count - 3 + i), nullptr);
    }
    HMENU rom = GetSubMenu(menu, count - 3);
    EXPECT_EQ(GetMenuItemCount(rom), 11);
    EXPECT_EQ(GetMenuItemID(rom, 3), 32224u); // ExLoROM before ExHiROM
    EXPECT_EQ(GetMenuItemID(rom, 4), 32208u);
    EXPECT_EQ(menuText(rom, 32112), "&Auto-Detect ROM Type...");
    // Auto-detect is an action, not a state, so it carries no mark even though it stands among the
    // ROM types.
    EXPECT_EQ(menuMark(rom, 32112), 0);
    EXPECT_EQ(menuText(GetSubMenu(menu, count - 1), 32176), "&About");
}

// The ways to end the program: each destroys the window, asks the loop to end with 0 and
// leaves the window's position and input text in the record.
TEST_F(ControllerTest, EscapeCloseBoxSystemCloseAndExitEndTheLoop) {
    enum Way { Escape, CloseBox, SystemClose, MenuExit };
    for (Way way : {Escape, CloseBox, SystemClose, MenuExit}) {
        SCOPED_TRACE(way);
        resetProcessState();
        // Exit is an item of the menu bar, which needs the Large layout.
        HWND window = openMainWindow(way == MenuExit ? Large : Expanded);
        // SWP_NOSIZE makes the two zeros irrelevant: the window moves to 123, 77 and keeps its
        // size.
        SetWindowPos(window, nullptr, 123, 77, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
        typeInto(window, IDC_EDIT_LEFT, "ABC");
        switch (way) {
        // The key goes to the focusable field, not to the window, so it has to travel through the
        // message loop to be understood as Escape.
        case Escape: postKey(GetDlgItem(window, IDC_EDIT_LEFT), VK_ESCAPE); break;
        case CloseBox: PostMessageA(window, WM_CLOSE, 0, 0); break;
        case SystemClose: PostMessageA(window, WM_SYSCOMMAND, SC_CLOSE, 0); break;
        case MenuExit: PostMessageA(window, WM_COMMAND, ID_ROM_EXIT, 0); break;
        }
        // Starts at a value that the expected code 0 cannot be confused with, so the next checks
        // show that pump() wrote it.
        int exitCode = -1;
        EXPECT_TRUE(pump(&exitCode));
        EXPECT_EQ(exitCode, 0);
        EXPECT_FALSE(IsWindow(window));
        EXPECT_STREQ(windowState.lastInput, "ABC");
        EXPECT_EQ(windowState.windowLeft, 123);
        EXPECT_EQ(windowState.windowTop, 77);
        // The window is already destroyed, so the stale handle is cleared before the next reset or
        // TearDown could act on it.
        windowState.mainWindow = nullptr;
    }
}

// The open-file dialog of the auto-detect command, answered from the watcher's thread once
// its file-name box is there: `typed` goes into the box and OK is pressed, or Cancel when
// typed is null. `seen` tells whether the dialog came.
class OpenDialogAnswer {
  public:
    // Members are built in the order of their declaration, so the text and the flags exist before
    // the watcher can call answer(). They are destroyed in reverse, so the watcher goes first.
    explicit OpenDialogAnswer(const char* typed)
        : typed_(widened(typed)), choose_(typed != nullptr),
          watcher_([this](HWND dialog) { return answer(dialog); }) {}
    bool seen() const { return seen_; }

  private:
    // Called on the watcher's thread with a candidate window. False means it is not the wanted
    // dialog, or that its file-name box does not exist yet.
    bool answer(HWND dialog) {
        if (windowText(dialog) != L"Open" || !GetDlgItem(dialog, OpenDialogFileNameBox))
            return false;
        seen_ = true; // before the answer, which ends the dialog and the caller's wait
        // choose_ keeps null apart from an empty text; typed_ alone is an empty string in both
        // cases.
        return answerOpenDialog(dialog, choose_ ? typed_.c_str() : nullptr);
    }

    // A path as the file-name box shows it: from the ANSI code page.
    static std::wstring widened(const char* text) {
        // Starts zeroed, so a null text yields an empty string.
        wchar_t wide[MAX_PATH] = {};
        if (text)
            MultiByteToWideChar(CP_ACP, 0, text, -1, wide, MAX_PATH);
        return wide;
    }

    const std::wstring typed_;
    const bool choose_;
    // Written on the watcher's thread and read on the test's, hence atomic.
    std::atomic<bool> seen_{false};
    DialogWatcher watcher_; // last: it calls answer() from its thread
};

TEST_F(ControllerTest, AutoDetectCancelledFromEveryPathChangesNothing) {
    enum Way { EnterInField, DetectButton, SystemMenuItem, WindowMenuItem };
    for (Way way : {EnterInField, DetectButton, SystemMenuItem, WindowMenuItem}) {
        SCOPED_TRACE(way);
        resetProcessState();
        HWND window = openMainWindow(way == WindowMenuItem ? Large : Expanded);
        // In LoROM bank C0 mirrors bank 40: 40 * 8000 = 200000, plus the 200 header gives the
        // $20:0200 expected below.
        typeInto(window, IDC_EDIT_RIGHT, "C08000");
        // Has to exist before the command runs, because the dialog is modal and pump() does not
        // return until somebody has answered it.
        OpenDialogAnswer answer(nullptr);
        switch (way) {
        case EnterInField: postKey(GetDlgItem(window, IDC_EDIT_RIGHT), VK_RETURN); break;
        case DetectButton: click(window, IDOK); break;
        case SystemMenuItem:
            PostMessageA(window, WM_SYSCOMMAND, SYSMENU_ITEM(ID_ROM_AUTODETECT), 0);
            break;
        case WindowMenuItem: PostMessageA(window, WM_COMMAND, ID_ROM_AUTODETECT, 0); break;
        }
        pump();
        // Without this a command that opened no dialog would pass too, as the rest of the checks
        // expect no change.
        EXPECT_TRUE(answer.seen());
        EXPECT_EQ(converterState.romType, LoRom);
        EXPECT_TRUE(converterState.includeCopierHeader);
        EXPECT_EQ(controlText(window, IDC_EDIT_RIGHT), "C08000");
        EXPECT_EQ(controlText(window, IDC_EDIT_LEFT), "$20:0200");
        EXPECT_EQ(converterState.lastEdited, SnesSide);
        closeMainWindow();
    }
}

TEST_F(ControllerTest, AutoDetectOfAChosenImageSyncsAndConvertsAgain) {
    // A 64 KiB HiROM image without copier header: the header at 0xFFC0, map mode 0x21.
    char path[MAX_PATH] = {};
    GetTempPathA(MAX_PATH, path);
    strncat(path, "zorvane_ui_hirom.sfc", MAX_PATH - strlen(path) - 1);
    std::string image(0x10000, '\0');
    image[0xFFD5] = 0x21;
    // Read as little-endian words, the four bytes are A55A and 5AA5. They add up to FFFF, as the
    // header's complement and checksum must.
    image[0xFFDC] = 0x5A;
    image[0xFFDD] = static_cast<char>(0xA5);
    image[0xFFDE] = static_cast<char>(0xA5);
    image[0xFFDF] = 0x5A;
    FILE* file = fopen(path, "wb");
    ASSERT_NE(file, nullptr);
    fwrite(image.data(), 1, image.size(), file);
    // Closed before the dialog is answered, so the bytes are on disk when the program opens the
    // file.
    fclose(file);

    HWND window = openMainWindow(Expanded); // LoROM, header on, PC field 200
    OpenDialogAnswer answer(path);
    click(window, IDOK);
    pump();
    EXPECT_TRUE(answer.seen());
    EXPECT_EQ(converterState.romType, HiRom);
    EXPECT_FALSE(converterState.includeCopierHeader);
    EXPECT_STREQ(romPath, path);
    // The input 200 is kept but now means offset 200, since the header was switched off; HiROM
    // maps that to C0:0200.
    EXPECT_EQ(controlText(window, IDC_EDIT_RIGHT), "$C0:0200");
    expectMarksMatchState(window);
    remove(path);
}

// Reads in binary chunks until fread returns 0. A file that cannot be opened gives an empty
// string.
std::string readFile(const char* path) {
    std::string bytes;
    if (FILE* file = fopen(path, "rb")) {
        char chunk[65536];
        size_t got;
        while ((got = fread(chunk, 1, sizeof(chunk), file)) > 0)
            bytes.append(chunk, got);
        fclose(file);
    }
    return bytes;
}

// Replaces a file of the same name and returns the full path; the caller removes it. GetTempPathA
// ends its result with a backslash, so the name is simply appended.
std::string writeTemp(const char* name, const std::string& bytes) {
    char path[MAX_PATH] = {};
    GetTempPathA(MAX_PATH, path);
    std::string full = std::string(path) + name;
    FILE* file = fopen(full.c_str(), "wb");
    fwrite(bytes.data(), 1, bytes.size(), file);
    fclose(file);
    return full;
}

// The linker stamps this test program's checksum, so its own file is a real stamped image.
TEST_F(ControllerTest, SelfCheckTellsStampedAlteredUnstampedAndForeignFiles) {
    char self[MAX_PATH] = {};
    ASSERT_GT(GetModuleFileNameA(nullptr, self, MAX_PATH), 0u);
    const std::string image = readFile(self);
    // Receives the position of the four checksum bytes inside the file, found through its PE
    // headers.
    size_t field = 0;
    ASSERT_TRUE(peChecksumFieldOffset(reinterpret_cast<const uint8_t*>(image.data()), image.size(),
                                      &field));
    // A zero field counts as unstamped, so the unchanged copy could not match without a stored
    // value.
    ASSERT_NE(image.compare(field, 4, std::string(4, '\0')), 0) << "stored checksum is 0";

    std::string altered = image;
    // One flipped bit in the middle of the file changes the computed sum, while the stored
    // checksum in the headers stays as it was.
    altered[altered.size() / 2] ^= 0x01;
    std::string unstamped = image;
    // Zeroes the field in place: the size is the same and the file is still a PE image.
    unstamped.replace(field, 4, std::string(4, '\0'));
    const struct {
        const char* name;
        std::string bytes;
        ImageCheck expected;
    } cases[] = {
        {"zorvane_self_same.exe", image, ImageMatches},
        {"zorvane_self_altered.exe", altered, ImageMismatch},
        {"zorvane_self_unstamped.exe", unstamped, ImageUnstamped},
        {"zorvane_self_foreign.bin", std::string(4096, 'x'), ImageNotPe},
        {"zorvane_self_empty.bin", std::string(), ImageNotPe},
    };
    for (const auto& c : cases) {
        const std::string path = writeTemp(c.name, c.bytes);
        EXPECT_EQ(checkImageFile(path.c_str()), c.expected) << c.name;
        remove(path.c_str());
    }
    // A path that cannot be opened gets the same answer as a file that is no PE image.
    EXPECT_EQ(checkImageFile("Z:\\no\\such\\file.exe"), ImageNotPe);
    EXPECT_TRUE(selfIntegrityCheck());
}

} // namespace

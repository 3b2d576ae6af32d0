// Layouts, placement, icons and the About box on the real templates: switches by key and
// system menu keeping text and side, the current layout's key, stored layout values above
// 3, the Small layout's hidden labels, the clamp of a stored position, the small-icon
// sizes, and the About box opened from every place and closed every way.
#include <gtest/gtest.h>

#include <string>

#include "generated/version.h"
#include "resources/resource.h"
#include "tests/ui/ui_test_support.h"
#include "text/utf8_text.h"
#include "text/window_calls.h"
#include "ui/about_box.h"
#include "ui/control_roles.h"
#include "ui/icons.h"
#include "ui/layouts.h"

namespace {

// Opens the window in a chosen layout, leads it to another and looks at what was carried over. A
// switch destroys the old window and creates a new one, so tests fetch the handle from
// windowState.mainWindow again after pumping and ask templateOf() which template it came from.
// TaskbarTest extends the fixture by swapping an entry of the global multiMonitor table, which it
// puts back after each test. The About tests share a record with a timer callback, since the modal
// box does not return until it is closed.
class LayoutTest : public ::testing::Test {
  protected:
    void SetUp() override { resetProcessState(); }
    void TearDown() override { closeMainWindow(); }
};

// Indexed by the layout value, in step with Templates. The keys run the other way: index 0, Small,
// is F4 and index 3, Expanded, is F1.
const WPARAM LayoutKeys[] = {VK_F4, VK_F3, VK_F2, VK_F1}; // Small, Medium, Large, Expanded
const uint32_t Templates[] = {IDD_SMALL, IDD_MEDIUM, IDD_LARGE, IDD_EXPANDED};

// Which template a window came from, told by what only that template has.
uint32_t templateOf(HWND window) {
    if (GetDlgItem(window, IDC_RADIO_LOROM))
        return IDD_EXPANDED;
    if (GetMenu(window))
        return IDD_LARGE;
    // Small and Medium both have the labels and neither has a menu bar or radio buttons, so the
    // label's place decides: Small keeps it below the visible area.
    RECT client;
    GetClientRect(window, &client);
    RECT label;
    GetWindowRect(GetDlgItem(window, IDC_LABEL_LEFT), &label);
    POINT corner = {label.left, label.top};
    // GetWindowRect gives screen coordinates, which have to be made relative to the client area
    // before they are compared with its bottom.
    ScreenToClient(window, &corner);
    // The bottom edge is exclusive, so a label starting exactly there is already out of sight.
    return corner.y >= client.bottom ? IDD_SMALL : IDD_MEDIUM;
}

// Expects one marked item at most; -1 stands for none. Adding the loop counter relies on the four
// layout command IDs being consecutive, in the order of the layout values.
void expectLayoutItemsChecked(HWND window, int checkedLayout) {
    HMENU menu = GetSystemMenu(window, FALSE);
    for (int layout = 0; layout < 4; ++layout)
        EXPECT_EQ(menuMark(menu, SYSMENU_ITEM(ID_LAYOUT_SMALL + layout)),
                  layout == checkedLayout ? 1 : 0)
            << layout;
}

// Covers the twelve ordered pairs of different layouts.
TEST_F(LayoutTest, EverySwitchByKeyKeepsTextSideAndPosition) {
    for (uint32_t from = Small; from <= Expanded; ++from) {
        for (uint32_t to = Small; to <= Expanded; ++to) {
            if (from == to)
                continue;
            SCOPED_TRACE(testing::Message() << from << " -> " << to);
            resetProcessState();
            HWND old = openMainWindow(from);
            SetWindowPos(old, nullptr, 200, 150, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
            typeInto(old, IDC_EDIT_LEFT, "8200"); // the PC side
            // Posted to the field that was just typed into, so the key passes through the message
            // loop as a real one would.
            postKey(GetDlgItem(old, IDC_EDIT_LEFT), LayoutKeys[to]);
            pump();
            HWND window = windowState.mainWindow;
            // Fatal on purpose: if no new window came, the checks below would be reading the old
            // one.
            ASSERT_NE(window, old);
            EXPECT_FALSE(IsWindow(old));
            EXPECT_TRUE(IsWindowVisible(window));
            EXPECT_EQ(windowState.layout, to);
            EXPECT_EQ(templateOf(window), Templates[to]);
            EXPECT_EQ(controlText(window, IDC_EDIT_LEFT), "8200");
            // 8200 less the header is 8000, one LoROM bank of 8000 bytes (hex), hence bank 01.
            EXPECT_EQ(controlText(window, IDC_EDIT_RIGHT), "$01:8000");
            EXPECT_EQ(controlText(window, IDC_ARROW_TEXT), ">");
            EXPECT_EQ(converterState.lastEdited, PcSide);
            RECT rect;
            GetWindowRect(window, &rect);
            EXPECT_EQ(rect.left, 200);
            EXPECT_EQ(rect.top, 150);
            expectLayoutItemsChecked(window, static_cast<int>(to));
            expectMarksMatchState(window);
            closeMainWindow();
        }
    }
}

// A system with only the ANSI window calls: the same window, texts and switch.
TEST_F(LayoutTest, AnsiWindowCallsServeTypingAndASwitch) {
    // Set before the window opens, because whether a window is Unicode or ANSI is settled when it
    // is created.
    UseWideCalls = 0;
    HWND old = openMainWindow(Expanded);
    // Confirms that the ANSI calls were really used; the texts alone look the same either way.
    EXPECT_FALSE(IsWindowUnicode(old));
    EXPECT_EQ(controlText(old, IDC_EDIT_RIGHT), "$00:8000");
    typeInto(old, IDC_EDIT_RIGHT, "C08000");
    EXPECT_EQ(controlText(old, IDC_EDIT_LEFT), "$20:0200");
    postKey(GetDlgItem(old, IDC_EDIT_RIGHT), VK_F2);
    pump();
    HWND window = windowState.mainWindow;
    ASSERT_NE(window, old);
    EXPECT_EQ(templateOf(window), uint32_t(IDD_LARGE));
    EXPECT_EQ(controlText(window, IDC_EDIT_RIGHT), "C08000");
    EXPECT_EQ(controlText(window, IDC_LABEL_RIGHT), "SNES LoROM\r\n$C0:8000");
    EXPECT_EQ(menuText(GetSystemMenu(window, FALSE), SYSMENU_ITEM(ID_LAYOUT_LARGE)), "&Large Mode");
    expectLayoutItemsChecked(window, Large);
}

TEST_F(LayoutTest, SystemMenuLayoutItemSwitchesAndAnEmptyFieldCarriesOver) {
    HWND old = openMainWindow(Expanded);
    typeInto(old, IDC_EDIT_RIGHT, "8000"); // the SNES side
    // Emptying the field is an edit as well: the SNES side remains the last edited one and the
    // empty text converts like address 0.
    typeInto(old, IDC_EDIT_RIGHT, "");
    PostMessageA(old, WM_SYSCOMMAND, SYSMENU_ITEM(ID_LAYOUT_MEDIUM), 0);
    pump();
    HWND window = windowState.mainWindow;
    ASSERT_NE(window, old);
    EXPECT_EQ(templateOf(window), uint32_t(IDD_MEDIUM));
    // The empty text itself is carried over, not the zero it was converted as.
    EXPECT_EQ(controlText(window, IDC_EDIT_RIGHT), "");
    EXPECT_EQ(controlText(window, IDC_EDIT_LEFT), "$00:0C13"); // 00:0000, the RAM mirror
    EXPECT_EQ(converterState.lastEdited, SnesSide);
}

// The same handle afterwards shows that the window was kept, not replaced by an equal one.
TEST_F(LayoutTest, TheCurrentLayoutsKeyDoesNothing) {
    for (uint32_t layout = Small; layout <= Expanded; ++layout) {
        SCOPED_TRACE(layout);
        // The records are not reset between the layouts; the text typed next replaces what the
        // previous window left.
        HWND window = openMainWindow(layout);
        typeInto(window, IDC_EDIT_RIGHT, "C08000");
        postKey(GetDlgItem(window, IDC_EDIT_RIGHT), LayoutKeys[layout]);
        pump();
        EXPECT_EQ(windowState.mainWindow, window);
        EXPECT_TRUE(IsWindow(window));
        EXPECT_EQ(controlText(window, IDC_EDIT_RIGHT), "C08000");
        closeMainWindow();
    }
}

TEST_F(LayoutTest, StoredLayoutsAboveThreeOpenExpandedAndEveryKeySwitches) {
    for (uint32_t stored = 4; stored <= 15; ++stored) {
        SCOPED_TRACE(stored);
        resetProcessState();
        HWND window = openMainWindow(stored);
        EXPECT_EQ(templateOf(window), uint32_t(IDD_EXPANDED));
        // The record keeps the stored number, for instance 12, which equals none of the four
        // layouts. So no item is marked although the Expanded template is shown.
        expectLayoutItemsChecked(window, -1);
        closeMainWindow();
    }
    for (uint32_t to = Small; to <= Expanded; ++to) {
        SCOPED_TRACE(to);
        resetProcessState();
        // With 12 stored, even F1 is a real switch: 3 differs from 12, so a new window is made and
        // the record becomes 3.
        HWND old = openMainWindow(12);
        postKey(GetDlgItem(old, IDC_EDIT_LEFT), LayoutKeys[to]);
        pump();
        EXPECT_NE(windowState.mainWindow, old);
        EXPECT_EQ(windowState.layout, to);
        EXPECT_EQ(templateOf(windowState.mainWindow), Templates[to]);
        closeMainWindow();
    }
}

TEST_F(LayoutTest, SmallLayoutsHiddenLabelsStillReceiveTheirTexts) {
    HWND window = openMainWindow(Small);
    ASSERT_EQ(templateOf(window), uint32_t(IDD_SMALL));
    typeInto(window, IDC_EDIT_RIGHT, "7E0000");
    // Only the start of each label is compared, enough to show that the text arrived and names the
    // right kind of address.
    EXPECT_EQ(controlText(window, IDC_LABEL_RIGHT).substr(0, 5), "SNES ");
    EXPECT_EQ(controlText(window, IDC_LABEL_LEFT).substr(0, 6), "ZSNES ");
    // The input is on the right, so the arrow points left.
    EXPECT_EQ(controlText(window, IDC_ARROW_TEXT), "<");
}

TEST_F(LayoutTest, ClampOfAStoredPosition) {
    const WorkArea area = {100, 50, 1000, 800}; // right edge 1100, bottom edge 850
    const struct {
        // An axis that sticks out is pulled back to the far edge minus the size: 900 + 300 passes
        // 1100, so left becomes 1100 - 300 = 800. A size above the area's goes beyond the near
        // edge by the same rule: 1100 - 1200 = -100.
        int32_t left, top, width, height;
        // Tells whether the stored point lies in the area. The left and top edges belong to it,
        // the right and bottom ones do not: 1099 is used, 1100 is not. An unused position must
        // come back unchanged.
        bool used;
        int32_t clampedLeft, clampedTop;
    } cases[] = {
        {200, 100, 300, 200, true, 200, 100},  // inside
        {900, 100, 300, 200, true, 800, 100},  // sticks out at the right
        {200, 700, 300, 200, true, 200, 650},  // sticks out at the bottom
        {1000, 800, 300, 200, true, 800, 650}, // both
        {100, 50, 1200, 900, true, -100, -50}, // larger than the area: never moved right
        {1099, 849, 1, 1, true, 1099, 849},    // last point inside
        {1100, 100, 10, 10, false, 1100, 100}, // right of the area
        {200, 850, 10, 10, false, 200, 850},   // below it
        {99, 100, 10, 10, false, 99, 100},     // left of it
        {200, 49, 10, 10, false, 200, 49},     // above it
        {-5000, -5000, 10, 10, false, -5000, -5000},
    };
    for (const auto& c : cases) {
        // The function changes the position through pointers, so it gets copies and the table
        // keeps the input.
        int32_t left = c.left;
        int32_t top = c.top;
        SCOPED_TRACE(testing::Message() << c.left << "," << c.top);
        EXPECT_EQ(clampStoredPosition(area, c.width, c.height, &left, &top), c.used);
        EXPECT_EQ(left, c.clampedLeft);
        EXPECT_EQ(top, c.clampedTop);
    }
}

TEST_F(LayoutTest, FirstWindowPlacesAStoredPositionByTheWorkArea) {
    WorkArea area;
    ASSERT_TRUE(defaultWorkArea(&area));
    // Leaves room for the Inside case, which must not be clamped.
    ASSERT_GT(area.width, 400);
    ASSERT_GT(area.height, 400);
    const int32_t right = area.left + area.width;
    const int32_t bottom = area.top + area.height;
    enum Where { Inside, SticksOut, Outside };
    for (Where where : {Inside, SticksOut, Outside}) {
        SCOPED_TRACE(where);
        resetProcessState();
        // Marks the two stored values as usable; the reset record alone would not test them.
        windowState.positionKnown = true;
        // SticksOut leaves five pixels within the area, so it is clamped. Outside starts 100 past
        // the edge, so the position is not used.
        const int32_t left = where == Inside      ? area.left + 40
                             : where == SticksOut ? right - 5
                                                  : right + 100;
        const int32_t top = where == Inside      ? area.top + 30
                            : where == SticksOut ? bottom - 5
                                                 : bottom + 100;
        windowState.windowLeft = left;
        windowState.windowTop = top;
        HWND window = openMainWindow(Expanded);
        RECT rect;
        GetWindowRect(window, &rect);
        switch (where) {
        case Inside:
            EXPECT_EQ(rect.left, left);
            EXPECT_EQ(rect.top, top);
            break;
        case SticksOut:
            EXPECT_EQ(rect.right, right);
            EXPECT_EQ(rect.bottom, bottom);
            // A clamped position also replaces the stored one, so the record agrees with the
            // window.
            EXPECT_EQ(windowState.windowLeft, rect.left);
            EXPECT_EQ(windowState.windowTop, rect.top);
            break;
        case Outside:
            // Left where the platform put it; the stored values wait for the destruction.
            EXPECT_LT(rect.left, right);
            EXPECT_EQ(windowState.windowLeft, left);
            EXPECT_EQ(windowState.windowTop, top);
            break;
        }
        closeMainWindow();
    }
}

// A desktop with a taskbar at the top or the left: the real monitor with its work area
// moved in from that edge. Wine reports no such work area, so the work-area reader's
// platform call is replaced for the test.
struct Taskbar {
    int32_t left;
    int32_t top;
};
// Read by the replacement below, whose signature is fixed by the platform and has no room for an
// argument of the test's own.
Taskbar fakeTaskbar = {0, 0};
// Holds the genuine function while the replacement is installed; null until a SetUp has got as far
// as saving it.
BOOL(WINAPI* realMonitorInfo)(HMONITOR, LPMONITORINFO) = nullptr;

// Asks the real function first and then moves only the left and top edges, so the area shrinks
// from that side. A bar of {64, 0} puts rcWork.left 64 right of the monitor's edge.
BOOL WINAPI monitorInfoBesideTaskbar(HMONITOR monitor, LPMONITORINFO info) {
    if (!realMonitorInfo(monitor, info))
        return FALSE;
    info->rcWork.left = info->rcMonitor.left + fakeTaskbar.left;
    info->rcWork.top = info->rcMonitor.top + fakeTaskbar.top;
    return TRUE;
}

class TaskbarTest : public LayoutTest {
  protected:
    void SetUp() override {
        LayoutTest::SetUp();
        // The pointer has to be resolved before it is saved, or there would be no genuine function
        // to call or to restore.
        ASSERT_TRUE(resolveMultiMonitor());
        realMonitorInfo = multiMonitor.getMonitorInfoA;
        multiMonitor.getMonitorInfoA = monitorInfoBesideTaskbar;
    }
    void TearDown() override {
        // The window is closed while the replacement is still in place, and only then is the real
        // function put back.
        LayoutTest::TearDown();
        // GoogleTest runs TearDown even when an assertion in SetUp failed, and then nothing may
        // have been saved.
        if (realMonitorInfo)
            multiMonitor.getMonitorInfoA = realMonitorInfo;
    }
};

TEST_F(TaskbarTest, StoredPositionIsWorkspaceAtStartAndAcrossASwitch) {
    const Taskbar taskbars[] = {{0, 100}, {64, 0}};
    for (const Taskbar& bar : taskbars) {
        SCOPED_TRACE(testing::Message() << "taskbar " << bar.left << "," << bar.top);
        fakeTaskbar = bar;
        WorkArea area;
        WorkspaceOffset offset;
        // The offset is the distance from the monitor's corner to the work area's corner, which
        // separates workspace coordinates from screen coordinates.
        ASSERT_TRUE(defaultWorkArea(&area, &offset));
        EXPECT_EQ(offset.x, bar.left);
        EXPECT_EQ(offset.y, bar.top);

        // Inside, in workspace coordinates: placed that far from the work area's corner.
        resetProcessState();
        windowState.positionKnown = true;
        windowState.windowLeft = 40;
        windowState.windowTop = 30;
        HWND window = openMainWindow(Expanded);
        RECT rect;
        GetWindowRect(window, &rect);
        // With the bar {64, 0} on a monitor starting at 0, the stored 40 becomes 104 on the
        // screen, while the record still holds 40.
        EXPECT_EQ(rect.left, area.left + 40);
        EXPECT_EQ(rect.top, area.top + 30);
        EXPECT_EQ(windowState.windowLeft, 40);
        EXPECT_EQ(windowState.windowTop, 30);

        // A switch puts the new window at the old one's normal position, on the screen.
        WINDOWPLACEMENT placement = {};
        // GetWindowPlacement needs the structure's length filled in beforehand.
        placement.length = sizeof placement;
        // Taken before the key is posted, because the switch destroys this window.
        ASSERT_TRUE(GetWindowPlacement(window, &placement));
        postKey(GetDlgItem(window, IDC_EDIT_LEFT), VK_F3);
        pump();
        HWND next = windowState.mainWindow;
        ASSERT_NE(next, window);
        GetWindowRect(next, &rect);
        // Expected from the reported placement and not from 40 and 30: the replacement changes
        // what the program is told, not the platform's own work area. The program adds the offset
        // to this value to get a screen position.
        EXPECT_EQ(rect.left, placement.rcNormalPosition.left + bar.left);
        EXPECT_EQ(rect.top, placement.rcNormalPosition.top + bar.top);
        EXPECT_EQ(windowState.windowLeft, placement.rcNormalPosition.left);
        EXPECT_EQ(windowState.windowTop, placement.rcNormalPosition.top);
        closeMainWindow();

        // Sticking out at the far corner: clamped to the work area's edges on the screen,
        // kept in workspace coordinates.
        resetProcessState();
        windowState.positionKnown = true;
        // Five short of the area's width counted from its own corner, so the window passes the far
        // edge wherever the bar is.
        windowState.windowLeft = area.width - 5;
        windowState.windowTop = area.height - 5;
        window = openMainWindow(Expanded);
        GetWindowRect(window, &rect);
        EXPECT_EQ(rect.right, area.left + area.width);
        EXPECT_EQ(rect.bottom, area.top + area.height);
        // The clamp works on the screen; taking the bar off again gives the workspace value that
        // is stored.
        EXPECT_EQ(windowState.windowLeft, rect.left - bar.left);
        EXPECT_EQ(windowState.windowTop, rect.top - bar.top);
        closeMainWindow();
    }
}

TEST_F(LayoutTest, SmallIconSizesMapOntoTheIconGroup) {
    // Accepted widths come back as they are. Of the others, 18, 28 and 30 fall to 16, and 36, 40
    // and 56 go to 256; the height is then replaced as well, so 30 x 24 gives 16 x 16.
    const struct {
        int32_t width, height, expectedWidth, expectedHeight;
    } cases[] = {
        {16, 16, 16, 16}, {20, 20, 20, 20},   {22, 22, 22, 22},   {24, 24, 24, 24},
        {26, 26, 26, 26}, {32, 32, 32, 32},   {48, 48, 48, 48},   {28, 28, 16, 16},
        {18, 18, 16, 16}, {36, 36, 256, 256}, {40, 40, 256, 256}, {56, 56, 256, 256},
        {24, 30, 24, 30}, // only the width is tested; an accepted width keeps its height
        {30, 24, 16, 16},
    };
    for (const auto& c : cases) {
        // Zero is no expected size, so a result that was not written shows up.
        int32_t width = 0;
        int32_t height = 0;
        acceptedSmallIconSize(c.width, c.height, &width, &height);
        EXPECT_EQ(width, c.expectedWidth) << c.width;
        EXPECT_EQ(height, c.expectedHeight) << c.width;
    }
}

TEST_F(LayoutTest, WindowGetsBothIconsAndADpiChangeRenewsOnlyTheSmallOne) {
    EXPECT_TRUE(resolveMultiMonitor());
    HWND window = openMainWindow(Medium);
    const LRESULT big = SendMessageA(window, WM_GETICON, ICON_BIG, 0);
    const LRESULT small = SendMessageA(window, WM_GETICON, ICON_SMALL, 0);
    EXPECT_NE(big, 0);
    EXPECT_NE(small, 0);
    RECT rect;
    GetWindowRect(window, &rect);
    // The message carries the two DPI values in wParam and a suggested rectangle in lParam; the
    // current rectangle is passed, so no move is asked for. It is sent, not posted, so it has been
    // handled when the call returns.
    SendMessageA(window, 0x02E0 /* WM_DPICHANGED */, MAKEWPARAM(96, 96),
                 reinterpret_cast<LPARAM>(&rect));
    EXPECT_EQ(SendMessageA(window, WM_GETICON, ICON_BIG, 0), big);
    const LRESULT renewed = SendMessageA(window, WM_GETICON, ICON_SMALL, 0);
    EXPECT_NE(renewed, 0);
    // A different handle proves that the small icon was made again, while the big one above kept
    // its handle.
    EXPECT_NE(renewed, small);
}

// The About box, answered from a timer of the box's own modal loop.
enum CloseWay { ByOk, ByEnter, ByEscape, ByCloseBox };

// Filled by the timer callback and read by the test once the box has closed. It lives on the
// test's stack, which outlasts the modal call.
struct AboutVisit {
    CloseWay way;
    // Counts the timer's calls and so limits how long the callback looks for the box.
    int ticks;
    bool seen;
    std::string texts[6];
};

// A timer without a window passes no user data, so the callback finds its record here. It has to
// be set before the timer starts.
AboutVisit* visit = nullptr;

// Runs on the test's own thread, dispatched by whichever loop is active, so the record needs no
// lock.
void CALLBACK aboutTimer(HWND, UINT, UINT_PTR timer, DWORD) {
    // 200 ticks of 20 ms are about four seconds. The box is then ended by force, as the modal call
    // would otherwise keep the test waiting.
    if (++visit->ticks > 200) {
        KillTimer(nullptr, timer); // give up; the test then fails on "seen"
        if (HWND box = FindWindowA(nullptr, "About Zorvane"))
            EndDialog(box, 0);
        return;
    }
    HWND box = FindWindowA(nullptr, "About Zorvane");
    // Waits for another tick until the box is visible.
    if (!box || !IsWindowVisible(box) || visit->seen)
        return;
    visit->seen = true;
    // Stopped before the input is posted, so the box is answered once.
    KillTimer(nullptr, timer);
    // The order fixes the indices that expectAboutTexts() uses.
    const int ids[] = {IDC_ABOUT_INFO,    IDC_ABOUT_PROGRAMMER, IDC_ABOUT_WEBSITE,
                       IDC_ABOUT_VERSION, IDC_ABOUT_BUILD,      IDC_ABOUT_BLANK};
    for (int i = 0; i < 6; ++i)
        visit->texts[i] = controlText(box, ids[i]);
    // The box's own loop does not turn F2 into a layout switch.
    postKey(GetDlgItem(box, IDOK), VK_F2);
    // The posted keys and the posted close command queue up behind the F2 above, so the box has
    // met F2 before it ends.
    switch (visit->way) {
    case ByOk: click(box, IDOK); break;
    case ByEnter: postKey(GetDlgItem(box, IDOK), VK_RETURN); break;
    case ByEscape: postKey(GetDlgItem(box, IDOK), VK_ESCAPE); break;
    case ByCloseBox: PostMessageA(box, WM_SYSCOMMAND, SC_CLOSE, 0); break;
    }
}

void expectAboutTexts(const AboutVisit& v) {
    EXPECT_TRUE(v.seen);
    EXPECT_EQ(v.texts[0], AboutInformation);
    // The comparison above would also hold for a shortened constant; these two look for phrases
    // the text has to contain.
    EXPECT_NE(v.texts[0].find("Nintendo"), std::string::npos);
    EXPECT_NE(v.texts[0].find("\"AS IS\""), std::string::npos);
    EXPECT_EQ(v.texts[1], "Programmed by Quillfen, 2026");
    EXPECT_EQ(v.texts[2], "https://zorvane.example.org/");
    // Adjacent literals are joined by the compiler, which requires the version and date macros to
    // be string literals themselves.
    EXPECT_EQ(v.texts[3], "Version " ZORVANE_VERSION_TEXT);
    EXPECT_EQ(v.texts[4], "Public Build x64 --- " ZORVANE_BUILD_DATE);
    EXPECT_EQ(v.texts[5], "");
}

TEST_F(LayoutTest, AboutBoxClosesByOkEnterEscapeAndCloseBox) {
    HWND window = openMainWindow(Expanded);
    const struct {
        CloseWay way;
        // The box returns the ID of the button: 1 is IDOK, which Enter gives too, and 2 is
        // IDCANCEL for Escape and the close box.
        INT_PTR result;
    } cases[] = {{ByOk, 1}, {ByEnter, 1}, {ByEscape, 2}, {ByCloseBox, 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.way);
        AboutVisit v = {c.way, 0, false, {}};
        visit = &v;
        // Without a window Windows ignores the given ID and picks its own, which is why the
        // callback stops the timer by the ID it receives.
        SetTimer(nullptr, 0, 20, aboutTimer);
        // Blocks until the box ends; its inner loop dispatches the timer that answers it.
        const INT_PTR result =
            DialogBoxParamUtf8(windowState.instance, IDD_ABOUT, window, aboutDialogProc, 0);
        EXPECT_EQ(result, c.result);
        expectAboutTexts(v);
    }
    // The records it pointed to were locals of the loop and are gone.
    visit = nullptr;
}

TEST_F(LayoutTest, AboutBoxOpensFromButtonWindowMenuAndSystemMenu) {
    enum From { Button, WindowMenu, SystemMenu };
    for (From from : {Button, WindowMenu, SystemMenu}) {
        SCOPED_TRACE(from);
        resetProcessState();
        // Each source needs a layout that has it: the button is tried in Expanded, the menu bar in
        // Large, and the system menu in Small.
        const uint32_t layout = from == Button ? Expanded : from == WindowMenu ? Large : Small;
        HWND window = openMainWindow(layout);
        AboutVisit v = {ByOk, 0, false, {}};
        visit = &v;
        // Started before pump(), which stays inside the box's modal loop until the callback closes
        // it.
        SetTimer(nullptr, 0, 20, aboutTimer);
        switch (from) {
        case Button: click(window, ID_ABOUT_BUTTON); break;
        case WindowMenu: PostMessageA(window, WM_COMMAND, ID_HELP_ABOUT, 0); break;
        case SystemMenu: PostMessageA(window, WM_SYSCOMMAND, SYSMENU_ITEM(ID_HELP_ABOUT), 0); break;
        }
        pump();
        expectAboutTexts(v);
        EXPECT_EQ(windowState.mainWindow, window); // F2 in the box switched nothing
        EXPECT_EQ(windowState.layout, layout);
        // A modal box disables its owner while it is open, so the main window must be usable again
        // afterwards.
        EXPECT_TRUE(IsWindowEnabled(window));
        closeMainWindow();
    }
    visit = nullptr;
}

} // namespace

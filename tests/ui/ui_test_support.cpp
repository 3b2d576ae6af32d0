// Helpers of the window tests; see ui_test_support.h.
#include "tests/ui/ui_test_support.h"

#include <gtest/gtest.h>

#include "resources/resource.h"
#include "text/utf8_text.h"
#include "text/window_calls.h"
#include "ui/control_roles.h"
#include "ui/layouts.h"
#include "ui/main_dialog.h"
#include "ui/message_loop.h"

// Puts the shared globals back to their defaults so that one test's state does not leak into the
// next. The instance is set after windowState is replaced, as the assignment would wipe it.
void resetProcessState() {
    converterState = ConverterState{};
    windowState = WindowState{};
    windowState.instance = GetModuleHandleA(nullptr);
    UseWideCalls = 1;
    HasUtf8CodePage = 1;
    assignControlRoles();
}

// Handles the messages waiting on this thread and returns whether WM_QUIT was among them. The quit
// code goes to exitCode if that is not null. WM_QUIT is not passed on, and draining continues
// after it.
bool pump(int* exitCode) {
    bool quit = false;
    MSG message;
    // Several rounds: a handled message may post further ones.
    for (int round = 0; round < 4; ++round) {
        while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
            if (message.message == WM_QUIT) {
                quit = true;
                if (exitCode)
                    *exitCode = static_cast<int>(message.wParam);
                continue;
            }
            processLoopMessage(&message);
        }
        // A short pause lets messages that arrive after the queue ran empty be caught by the next
        // round.
        Sleep(1);
    }
    return quit;
}

// The layout is stored first so that it is in place when createMainWindow runs. A failed creation
// is reported but does not stop the caller.
HWND openMainWindow(uint32_t layout) {
    windowState.layout = static_cast<LayoutMode>(layout);
    EXPECT_TRUE(createMainWindow());
    pump();
    return windowState.mainWindow;
}

void closeMainWindow() {
    // A test may have destroyed the window already, so the handle is checked before use. The final
    // pump clears what the destruction posted, so that a leftover WM_QUIT does not reach the next
    // test.
    if (windowState.mainWindow && IsWindow(windowState.mainWindow))
        DestroyWindow(windowState.mainWindow);
    windowState.mainWindow = nullptr;
    pump();
}

std::string controlText(HWND window, int id) {
    char buffer[1024] = {}; // the About box's information text is longer than a display text
    GetWindowTextA(GetDlgItem(window, id), buffer, sizeof(buffer));
    return buffer;
}

// Pumps afterwards, so that messages posted in response to the new text are handled before the
// caller checks anything.
void typeInto(HWND window, int id, const char* text) {
    SetWindowTextUtf8(GetDlgItem(window, id), text);
    pump();
}

bool buttonChecked(HWND window, int id) {
    return IsDlgButtonChecked(window, id) == BST_CHECKED;
}

int menuMark(HMENU menu, UINT item) {
    const UINT state = GetMenuState(menu, item, MF_BYCOMMAND);
    // A missing item is reported as -1, which has every bit set. It must be caught before the mask
    // below, or the item would count as checked.
    if (state == UINT(-1))
        return -1;
    return (state & MF_CHECKED) ? 1 : 0;
}

std::string menuText(HMENU menu, UINT item) {
    char buffer[DisplayTextSize] = {};
    GetMenuStringA(menu, item, buffer, sizeof(buffer), MF_BYCOMMAND);
    return buffer;
}

// Reads the style from the window itself, so it can be compared with the flag in windowState.
bool isTopMost(HWND window) {
    return (GetWindowLongPtrA(window, GWL_EXSTYLE) & WS_EX_TOPMOST) != 0;
}

// Only queues the key, so the caller has to pump before it takes effect. In the key-up value the
// two top bits mark a key that was down and is now released, and the low 1 is the repeat count.
void postKey(HWND control, WPARAM key) {
    PostMessageA(control, WM_KEYDOWN, key, 1);
    PostMessageA(control, WM_KEYUP, key, 0xC0000001);
}

// Sent, not posted, so the button has handled the click on return. Messages posted by its handler
// still need a pump.
void click(HWND window, int id) {
    SendMessageA(GetDlgItem(window, id), BM_CLICK, 0, 0);
}

// What a button of the program's click table shows, from the records: an option's value,
// or for a radio button (150 + n belongs to RomType n) whether it is the type's.
static bool expectedMark(const ClickRow& row) {
    switch (row.command) {
    case ID_ROM_HEADER: return converterState.includeCopierHeader;
    case ID_OPTIONS_TOPMOST: return windowState.topMost;
    case ID_OPTIONS_FORMAT: return converterState.formatResults;
    case ID_OPTIONS_PCLEFT: return windowState.pcOnLeft;
    // Commands without a case above are taken for radio buttons, so a new option in the click
    // table needs its own case here.
    default: return row.controlId == IDC_RADIO_LOROM + static_cast<int>(converterState.romType);
    }
}

// Each button of the click table and its command's items in both menus.
void expectMarksMatchState(HWND window) {
    // The radio button's presence tells whether this layout has the buttons. Without them only the
    // menus are checked.
    const bool expanded = GetDlgItem(window, IDC_RADIO_LOROM) != nullptr;
    HMENU menuBar = GetMenu(window);
    // FALSE fetches the window's own copy of the system menu with its marks. TRUE would reset it
    // to the default.
    HMENU systemMenu = GetSystemMenu(window, FALSE);
    for (const ClickRow& row : ClickCommands) {
        const bool expected = expectedMark(row);
        SCOPED_TRACE(row.command);
        if (expanded) {
            EXPECT_EQ(buttonChecked(window, row.controlId), expected);
        }
        if (menuBar) {
            EXPECT_EQ(menuMark(menuBar, row.command), expected ? 1 : 0);
        }
        EXPECT_EQ(menuMark(systemMenu, SYSMENU_ITEM(row.command)), expected ? 1 : 0);
    }
    EXPECT_EQ(isTopMost(window), windowState.topMost);
}

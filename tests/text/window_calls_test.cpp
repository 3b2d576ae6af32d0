// The window wrappers on real windows: the field read with its 19-character limit and
// 18-byte cut, window texts with a nested conversion during EN_CHANGE, menus, dialogs from a
// template, the message box read back from the screen, the probe window and library loading.
// Every wrapper must leave all four busy flags as it found them.
#include "text/text_convert.h"
#include "text/window_calls.h"
#include "text_test_support.h"

#include <gtest/gtest.h>
#include <atomic>
#include <string>

#include "tests/support/dialog_watcher.h"

namespace {

// Dialog template in the test program's own resources. It has to contain a control with id 1001,
// which the dialog test looks up.
constexpr int ProbeDialogId = 100;
// The two ids must differ: the second edit also reports its changes to the parent, and with equal
// ids the nested write would trigger itself again.
constexpr int FirstEditId = 1;
constexpr int SecondEditId = 2;

// The four combinations of the two flags every wrapper is run under.
const uint8_t FlagModes[][2] = {{1, 1}, {1, 0}, {0, 1}, {0, 0}};

// Names a flag pair for failure messages, for example {0, 1} gives "A/platform".
std::string ModeName(const uint8_t mode[2]) {
    return std::string(mode[0] ? "W" : "A") + (mode[1] ? "/platform" : "/own codec");
}

// The windows are created once for the whole suite and shared by its tests. They and the
// nested-call state are static because the window procedure receives no fixture pointer. An empty
// nestedText switches the nested write off, so other tests can change the first edit without side
// effects.
class WindowCalls : public ::testing::Test {
  protected:
    static HWND parent;
    static HWND firstEdit;
    static HWND secondEdit;
    static uint8_t busyDuringNestedCall;
    static std::wstring nestedText;

    // On a change of the first edit the procedure writes the second one, as the converter
    // window does while the outer call still holds its converted text.
    static LRESULT CALLBACK ParentProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
        if (message == WM_COMMAND && LOWORD(wParam) == FirstEditId && HIWORD(wParam) == EN_CHANGE &&
            !nestedText.empty()) {
            // The outer call holds its converted text in the wide buffer for a W call and in the
            // ANSI buffer for an A call, so the flag to record depends on the mode.
            busyDuringNestedCall = UseWideCalls ? WideScratchBusy : AnsiScratchBusy;
            // A UTF-16 unit needs at most 3 bytes in UTF-8, plus one for the terminator. The 10
            // units of the nested text get 31 bytes and use 14.
            std::string utf8(nestedText.size() * 3 + 1, '\0');
            // Converted by the platform directly, so that preparing the nested text takes no
            // pooled buffer and only the wrapper call below does.
            WideCharToMultiByte(CP_UTF8, 0, nestedText.c_str(), -1, &utf8[0],
                                static_cast<int>(utf8.size()), nullptr, nullptr);
            SetWindowTextUtf8(secondEdit, utf8.c_str());
        }
        return DefWindowProcW(window, message, wParam, lParam);
    }

    static void SetUpTestSuite() {
        WNDCLASSW windowClass = {};
        windowClass.lpfnWndProc = ParentProc;
        windowClass.hInstance = GetModuleHandleW(nullptr);
        windowClass.lpszClassName = L"ZorvaneTextTestParent";
        RegisterClassW(&windowClass);
        parent = CreateWindowExW(0, windowClass.lpszClassName, L"parent", WS_OVERLAPPEDWINDOW, 0, 0,
                                 300, 200, nullptr, nullptr, windowClass.hInstance, nullptr);
        // The edits must stay single-line: a multi-line edit sends no EN_CHANGE when its text is
        // set by a call, and the nested write would never run. For a child window the menu
        // argument carries the control id.
        firstEdit =
            CreateWindowExW(0, L"EDIT", L"", WS_CHILD | ES_AUTOHSCROLL, 0, 0, 200, 20, parent,
                            reinterpret_cast<HMENU>(FirstEditId), windowClass.hInstance, nullptr);
        secondEdit =
            CreateWindowExW(0, L"EDIT", L"", WS_CHILD | ES_AUTOHSCROLL, 0, 30, 200, 20, parent,
                            reinterpret_cast<HMENU>(SecondEditId), windowClass.hInstance, nullptr);
    }
    // Destroying the parent destroys both edits with it.
    static void TearDownTestSuite() { DestroyWindow(parent); }

    void SetUp() override {
        ASSERT_NE(firstEdit, nullptr);
        // A test that stopped early may have left its text here, which would turn on the nested
        // write in the next one.
        nestedText.clear();
    }
    void TearDown() override { EXPECT_POOL_FREE(); }
};

HWND WindowCalls::parent = nullptr;
HWND WindowCalls::firstEdit = nullptr;
HWND WindowCalls::secondEdit = nullptr;
uint8_t WindowCalls::busyDuringNestedCall = 0;
std::wstring WindowCalls::nestedText;

// Reads the text with the platform call, so that checking a wrapper's write does not depend on
// another wrapper.
std::wstring WindowTextW(HWND window) {
    wchar_t text[512] = {};
    GetWindowTextW(window, text, 512);
    return text;
}

// A window text, the UTF-8 bytes the wrapper should return for it, and their count. Unlike the
// lengths of the conversions, this count leaves out the terminator.
struct FieldCase {
    const wchar_t* shown;
    const char* read;
    uint32_t length;
};

// The cut is made in bytes and may split a character. The 22 ASCII characters lose their last
// four, 18 two-byte characters (36 bytes) shrink to nine, and "A" with six euro signs (19 bytes)
// loses only the last byte of the final sign.
TEST_F(WindowCalls, GetWindowTextReadsAtMost18BytesInEveryForm) {
    const FieldCase cases[] = {
        {L"7E:1234ABCDEF012345678", "7E:1234ABCDEF01234", 18},
        {L"\u00E9\u00E9\u00E9\u00E9\u00E9\u00E9\u00E9\u00E9\u00E9\u00E9\u00E9\u00E9\u00E9"
         L"\u00E9\u00E9\u00E9\u00E9\u00E9",
         "\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9", 18},
        {L"A\u20AC\u20AC\u20AC\u20AC\u20AC\u20AC",
         "A\xE2\x82\xAC\xE2\x82\xAC\xE2\x82\xAC\xE2\x82\xAC\xE2\x82\xAC\xE2\x82", 18},
        {L"80:8000", "80:8000", 7},
        {L"", "", 0},
    };
    for (const uint8_t* mode : FlagModes) {
        TextFlags flags(mode[0], mode[1]);
        for (const FieldCase& c : cases) {
            SetWindowTextW(firstEdit, c.shown);
            char dest[256];
            // 18 bytes and the terminator occupy indexes 0 to 18, so index 19 must still hold the
            // fill character.
            memset(dest, 'x', sizeof dest);
            EXPECT_EQ(GetWindowTextUtf8(firstEdit, dest), c.length) << ModeName(mode);
            EXPECT_STREQ(dest, c.read) << ModeName(mode);
            EXPECT_EQ(dest[19], 'x') << "wrote past the 19 bytes";
            EXPECT_POOL_FREE();
        }
    }
    EXPECT_EQ(GetWindowTextUtf8(firstEdit, nullptr), 0u);
}

TEST_F(WindowCalls, GetWindowTextWithTheScratchLentOutUsesTheHeap) {
    SetWindowTextW(firstEdit, L"C0:FFFF \u00FC");
    // Both flags are set by hand so that the W form and the A form each find their buffer taken.
    // The wrapper must free its temporary block and leave the flags at 1. They are reset at the
    // end, or the teardown check would fail.
    WideScratchBusy = 1;
    AnsiScratchBusy = 1;
    long blocks = HeapBlocks();
    for (uint8_t wide : {1, 0}) {
        TextFlags flags(wide, 1);
        char dest[256];
        // Eight ASCII characters and a two-byte one make 10 bytes.
        EXPECT_EQ(GetWindowTextUtf8(firstEdit, dest), 10u);
        EXPECT_STREQ(dest, "C0:FFFF \xC3\xBC");
    }
    EXPECT_EQ(HeapBlocks(), blocks);
    EXPECT_EQ(WideScratchBusy, 1);
    EXPECT_EQ(AnsiScratchBusy, 1);
    WideScratchBusy = 0;
    AnsiScratchBusy = 0;
}

// Writing the first edit makes it report EN_CHANGE before the write returns; the nested
// write of the second edit finds the outer text's buffer lent out and takes the heap.
TEST_F(WindowCalls, SetWindowTextSurvivesANestedWrite) {
    for (const uint8_t* mode : FlagModes) {
        TextFlags flags(mode[0], mode[1]);
        nestedText = L"nested \u00E9 \u20AC";
        // Reset for each mode, so that a 1 left by the previous round cannot pass for a nested
        // call in this one.
        busyDuringNestedCall = 0;
        EXPECT_TRUE(SetWindowTextUtf8(firstEdit, "Z\xC3\xBCrich \xE2\x82\xAC"));
        EXPECT_EQ(WindowTextW(firstEdit), L"Z\u00FCrich \u20AC") << ModeName(mode);
        EXPECT_EQ(WindowTextW(secondEdit), nestedText) << ModeName(mode);
        EXPECT_EQ(busyDuringNestedCall, 1) << "the outer text was not in the scratch buffer";
        EXPECT_POOL_FREE();
        // Cleared before the next write, which also reports a change and would otherwise write the
        // second edit again. A null text is accepted and empties the window.
        nestedText.clear();
        EXPECT_TRUE(SetWindowTextUtf8(firstEdit, nullptr));
        EXPECT_EQ(WindowTextW(firstEdit), L"");
    }
}

// Looks items up by position, because a pop-up entry has no command id to search for.
std::wstring MenuText(HMENU menu, UINT position) {
    wchar_t text[128] = {};
    GetMenuStringW(menu, position, text, 128, MF_BYPOSITION);
    return text;
}

TEST_F(WindowCalls, MenuWrappersOnARealMenu) {
    for (const uint8_t* mode : FlagModes) {
        TextFlags flags(mode[0], mode[1]);
        HMENU menu = CreateMenu();
        HMENU popup = CreatePopupMenu();
        UseWideCalls = 1; // the separator goes through the A form even so
        EXPECT_TRUE(AppendMenuUtf8(menu, MF_SEPARATOR, 0, nullptr));
        UseWideCalls = mode[0];
        // The literal is split because a hex escape takes in every hex digit that follows: "\x9F"
        // directly before "e" would be read as one longer escape. The same goes for the "b"
        // further down.
        EXPECT_TRUE(AppendMenuUtf8(menu, MF_STRING, 40001,
                                   "Gr\xC3\xB6\xC3\x9F"
                                   "e \xE2\x82\xAC"));
        EXPECT_TRUE(
            AppendMenuUtf8(menu, MF_POPUP, reinterpret_cast<UINT_PTR>(popup), "&Mapping \xC3\xA9"));
        // The checks below address the items by position: 0 is the separator, 1 the text item and
        // 2 the pop-up.
        ASSERT_EQ(GetMenuItemCount(menu), 3);
        EXPECT_EQ(GetMenuState(menu, 0, MF_BYPOSITION) & MF_SEPARATOR, UINT(MF_SEPARATOR));
        EXPECT_EQ(MenuText(menu, 1), L"Gr\u00F6\u00DFe \u20AC") << ModeName(mode);
        EXPECT_EQ(GetMenuItemID(menu, 1), 40001u);
        EXPECT_EQ(GetSubMenu(menu, 2), popup) << "the pop-up handle was cut";
        EXPECT_EQ(MenuText(menu, 2), L"&Mapping \u00E9");

        EXPECT_TRUE(ModifyMenuUtf8(menu, 1, MF_BYPOSITION | MF_STRING | MF_CHECKED, 40002,
                                   "\xC3\x9C"
                                   "ber"));
        EXPECT_EQ(MenuText(menu, 1), L"\u00DCber");
        EXPECT_EQ(GetMenuItemID(menu, 1), 40002u);
        EXPECT_EQ(GetMenuState(menu, 1, MF_BYPOSITION) & MF_CHECKED, UINT(MF_CHECKED));

        // A writable array, since dwTypeData is a non-const pointer. Its address is compared after
        // the call to show that the structure comes back with the caller's own pointer.
        char text[] = "Neu \xE2\x82\xAC";
        MENUITEMINFOA info = {};
        info.cbSize = sizeof info;
        info.fMask = MIIM_TYPE;
        info.fType = MFT_STRING;
        info.dwTypeData = text;
        EXPECT_TRUE(SetMenuItemInfoUtf8(menu, 1, TRUE, &info));
        EXPECT_EQ(info.dwTypeData, text) << "the caller's pointer was not put back";
        EXPECT_EQ(MenuText(menu, 1), L"Neu \u20AC");

        info.dwTypeData = nullptr; // no text to convert: the item stays as it is
        EXPECT_FALSE(SetMenuItemInfoUtf8(menu, 1, TRUE, &info));
        EXPECT_EQ(MenuText(menu, 1), L"Neu \u20AC");

        // The mask asks for the state only, so the missing text is no error here, unlike in the
        // call before.
        MENUITEMINFOA state = {};
        state.cbSize = sizeof state;
        state.fMask = MIIM_STATE;
        state.fState = MFS_UNCHECKED | MFS_GRAYED;
        EXPECT_TRUE(SetMenuItemInfoUtf8(menu, 1, TRUE, &state));
        UINT menuState = GetMenuState(menu, 1, MF_BYPOSITION);
        // The new state replaces the old one. MFS_UNCHECKED is zero, so the check mark set by the
        // modify call above disappears and only the grey bit remains of the two.
        EXPECT_EQ(menuState & (MF_CHECKED | MF_GRAYED), UINT(MF_GRAYED));
        EXPECT_EQ(MenuText(menu, 1), L"Neu \u20AC");
        EXPECT_POOL_FREE();
        DestroyMenu(menu); // destroys the pop-up with it
    }
}

// Passed to the dialog procedure through the creation parameter. The procedure fills in the last
// two fields, so the object must outlive the creation call.
struct DialogProbe {
    bool modal = false; // ends at once
    LPARAM received = 0;
    BOOL unicode = FALSE;
};

INT_PTR CALLBACK ProbeDialogProc(HWND dialog, UINT message, WPARAM, LPARAM lParam) {
    if (message == WM_INITDIALOG) {
        DialogProbe* probe = reinterpret_cast<DialogProbe*>(lParam);
        probe->received = lParam;
        probe->unicode = IsWindowUnicode(dialog);
        if (probe->modal) {
            // Ending the dialog during its initialization makes the modal call return without any
            // input, with 77 as its result.
            EndDialog(dialog, 77);
        }
        return TRUE;
    }
    return FALSE;
}

TEST_F(WindowCalls, DialogsComeFromTheTemplateInTheChosenForm) {
    HINSTANCE instance = GetModuleHandleW(nullptr);
    for (uint8_t wide : {1, 0}) {
        TextFlags flags(wide, 1);
        DialogProbe probe;
        HWND dialog = CreateDialogParamUtf8(instance, ProbeDialogId, nullptr, ProbeDialogProc,
                                            reinterpret_cast<LPARAM>(&probe));
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(probe.received, reinterpret_cast<LPARAM>(&probe));
        // A dialog created by the W function is a Unicode window and one created by the A function
        // is not, which reveals the form the wrapper used.
        EXPECT_EQ(probe.unicode, wide ? TRUE : FALSE);
        EXPECT_NE(GetDlgItem(dialog, 1001), nullptr);
        DestroyWindow(dialog);

        DialogProbe modal;
        modal.modal = true;
        EXPECT_EQ(DialogBoxParamUtf8(instance, ProbeDialogId, parent, ProbeDialogProc,
                                     reinterpret_cast<LPARAM>(&modal)),
                  77);
        EXPECT_EQ(modal.unicode, wide ? TRUE : FALSE);
        // No template has this id, so creation fails before the procedure runs, and the null
        // parameter is never dereferenced.
        EXPECT_EQ(CreateDialogParamUtf8(instance, 4321, nullptr, ProbeDialogProc, 0), nullptr);
    }
}

// A second thread finds the box by its caption, reads its text and presses OK.
struct BoxReader {
    std::wstring caption;
    std::wstring text;
    std::atomic<bool> found{false};
    DialogWatcher watcher; // last: its thread reads the fields above
    explicit BoxReader(std::wstring wanted)
        : caption(std::move(wanted)), watcher([this](HWND box) { return read(box); }) {}
    // Runs on the watcher's thread. It passes over boxes with another caption, a box whose text
    // cannot be read yet, and anything after the first match, so OK is pressed once.
    bool read(HWND box) {
        const SeenBox seen = readBox(box);
        if (found || seen.caption != caption || seen.text.empty()) {
            return false;
        }
        text = seen.text;
        // Set after the text is stored, so a thread that sees the flag also sees the complete
        // text.
        found = true;
        // Posted rather than sent, so the watcher's thread does not wait for the box to handle it.
        PostMessageW(box, WM_COMMAND, IDOK, 0);
        return true;
    }
};

TEST_F(WindowCalls, MessageBoxAlwaysShowsTheUtf16Text) {
    for (uint8_t wide : {1, 0}) {
        TextFlags flags(wide, wide); // also with neither the W calls nor code page 65001
        // U+03A9 is missing from code page 1252: only the UTF-16 form shows it.
        std::wstring caption = wide ? L"Caption \u03A9 W" : L"Caption \u03A9 A";
        // The reader must exist before the box opens, because the call below blocks until someone
        // closes it. The caption differs in each round, so a box from the other round is not
        // mistaken for this one.
        BoxReader reader(caption);
        int pressed =
            MessageBoxUtf8(nullptr, "Cannot open ROM! \xC3\xA9\xE2\x82\xAC",
                           wide ? "Caption \xCE\xA9 W" : "Caption \xCE\xA9 A", MB_ICONEXCLAMATION);
        ASSERT_TRUE(reader.found);
        EXPECT_EQ(pressed, IDOK);
        EXPECT_EQ(reader.text, L"Cannot open ROM! \u00E9\u20AC");
        EXPECT_POOL_FREE();
    }
}

TEST_F(WindowCalls, ProbeWindowIsHiddenAnd200By200) {
    for (uint8_t wide : {1, 0}) {
        TextFlags flags(wide, 1);
        HWND probe = CreateProbeWindow(GetModuleHandleW(nullptr));
        ASSERT_NE(probe, nullptr);
        EXPECT_FALSE(IsWindowVisible(probe));
        EXPECT_EQ(GetParent(probe), nullptr);
        EXPECT_EQ(IsWindowUnicode(probe), wide ? TRUE : FALSE);
        RECT rect;
        GetWindowRect(probe, &rect);
        // The window rectangle includes the borders, so 200 is the outer size and not the area for
        // text.
        EXPECT_EQ(rect.right - rect.left, 200);
        EXPECT_EQ(rect.bottom - rect.top, 200);
        wchar_t className[16] = {};
        GetClassNameW(probe, className, 16);
        // Compared without regard to case, since the system returns the class name as it was
        // registered and not as the caller spelled it.
        EXPECT_EQ(lstrcmpiW(className, L"EDIT"), 0);
        DestroyWindow(probe);
    }
}

TEST_F(WindowCalls, LoadLibraryByUtf8Name) {
    for (const uint8_t* mode : FlagModes) {
        TextFlags flags(mode[0], mode[1]);
        HMODULE user32 = LoadLibraryUtf8("user32.dll");
        ASSERT_NE(user32, nullptr);
        // Shows that the handle is the real user32. Older Windows releases do not export this
        // function, and the check fails there.
        EXPECT_NE(GetProcAddress(user32, "GetDpiForWindow"), nullptr);
        FreeLibrary(user32);
        // The accented letter sends the failing name through a real conversion. The teardown check
        // then shows that the converted name was released although the load failed.
        EXPECT_EQ(LoadLibraryUtf8("no-such-library-\xC3\xA9.dll"), nullptr);
        EXPECT_EQ(LoadLibraryUtf8(nullptr), nullptr);
    }
}

} // namespace

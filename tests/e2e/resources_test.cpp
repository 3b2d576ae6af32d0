// The compiled resources, linked into this test program and read back the way the platform
// reads them: every dialog template control by control, the window menu, the icon group,
// the version block and the manifest, all in language 1033.
#include <gtest/gtest.h>

#include <windows.h>

#include <cstring>
#include <string>
#include <vector>

#include "generated/version.h"
#include "resources/resource.h"

namespace {

// Checks the resources of the running test program against tables of expected values. The tables
// come first: controls grouped by dialog, then the dialogs that point at them, and further down
// the menus. Raw bytes are fetched by type and number, and a small cursor reads dialog templates
// from them field by field, so the order of reads must follow the binary layout exactly. Other
// tests hand the same resources to the platform's dialog, menu, icon and version calls and check
// what those return. Adding a control or menu item means changing its table at the same position.
const WORD English = MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US);
const DWORD Child = WS_CHILD | WS_VISIBLE;
// There is no WS_VISIBLE here, so the dialog that the tab order test creates stays off the screen.
const DWORD MainStyle = DS_SETFONT | DS_FIXEDSYS | DS_3DLOOK | DS_CENTERMOUSE | WS_CAPTION |
                        WS_SYSMENU | WS_MINIMIZEBOX;
const DWORD AboutStyle = DS_MODALFRAME | DS_SETFONT | DS_FIXEDSYS | DS_3DLOOK | WS_POPUP |
                         WS_VISIBLE | WS_CAPTION | WS_SYSMENU;
const DWORD Field = Child | ES_LEFT | ES_UPPERCASE | WS_BORDER | WS_TABSTOP;
const DWORD Arrow = Child | SS_CENTER;
const DWORD Label = Child | SS_LEFT;
// WS_GROUP and WS_TABSTOP are left out because only the first radio button of a group carries
// them; the table adds them to that one entry.
const DWORD Radio = Child | BS_AUTORADIOBUTTON | BS_MULTILINE;
const DWORD Push = Child | BS_PUSHBUTTON | BS_CENTER | WS_TABSTOP;
const DWORD Check = Child | BS_AUTOCHECKBOX | WS_TABSTOP;
// WS_GROUP on a group box also ends the group before it. In the Expanded template box 111 follows
// the last radio button and so closes the radio group.
const DWORD Group = Child | BS_GROUPBOX | WS_GROUP;
const DWORD Centred = Child | SS_CENTER;

// One expected control. Position and size are in dialog units, and the style must match bit for
// bit. The text is compared as a string, so a control without text needs L"" and not a null
// pointer.
struct Item {
    int id;
    const char* cls;
    const wchar_t* text;
    short x, y, cx, cy;
    DWORD style;
};

const wchar_t* const SnesLabel = L"SNES/VRAM\r\n$00:8000\r\n...";
const wchar_t* const PcLabel = L"PC/ZSNES\r\n$00:0200\r\n...";

// Entries stand in template order, which is also the order the Tab key follows, so moving a line
// here means moving the control in the template.
const Item ExpandedItems[] = {
    {101, "BUTTON", L"SNES ROM Type", 4, 3, 112, 161, Group},
    {150, "BUTTON", L"LoROM - PC\r\n00:8000 - 6F:FFFF", 12, 14, 100, 16,
     Radio | WS_GROUP | WS_TABSTOP},
    {151, "BUTTON", L"LoROM - PC\r\n80:8000 - FF:FFFF", 12, 33, 100, 16, Radio},
    {152, "BUTTON", L"HiROM - PC\r\nC0:0000 - FF:FFFF", 12, 52, 100, 16, Radio},
    {153, "BUTTON", L"ExLoROM - PC\r\n80:8000 - FF:FFFF\r\n00:8000 - 7D:FFFF", 12, 70, 100, 24,
     Radio},
    {154, "BUTTON", L"ExHiROM - PC\r\nC0:0000 - FF:FFFF\r\n40:0000 - 7D:FFFF", 12, 96, 100, 24,
     Radio},
    {155, "BUTTON", L"RAM - ZSNES Savestate\r\n7E:0000 - 7F:FFFF", 12, 123, 100, 16, Radio},
    {156, "BUTTON", L"VRAM - ZSNES Savestate\r\n0000 - 7FFF", 12, 143, 100, 16, Radio},
    {111, "BUTTON", L"", 31, 166, 132, 42, Group},
    {1, "BUTTON", L"Auto-Detect Type...", 120, 10, 70, 14, Push},
    {6, "BUTTON", L"About", 120, 28, 70, 14, Push},
    {108, "BUTTON", L"Include $200 Copier Header", 120, 48, 72, 16, Check | BS_MULTILINE},
    {109, "BUTTON", L"Top Most Window", 120, 68, 74, 10, Check},
    {110, "BUTTON", L"Format Results", 120, 80, 72, 10, Check},
    {113, "BUTTON", L"PC on Left Side", 120, 92, 72, 10, Check},
    {201, "EDIT", L"8000", 35, 174, 56, 13, Field},
    {303, "STATIC", L">", 93, 176, 8, 12, Arrow},
    {202, "EDIT", L"000200", 103, 174, 56, 13, Field},
    {305, "STATIC", PcLabel, 103, 188, 56, 18, Label},
    {304, "STATIC", SnesLabel, 35, 188, 56, 18, Label},
    {112, "STATIC",
     L"You can access the layout mode menu by right-clicking on the window's title bar, or "
     L"switch the layout by using the F1-F4 keys.",
     120, 104, 72, 56, Label},
};

const Item AboutItems[] = {
    {101, "BUTTON", L"About the Program", 12, 4, 208, 104, Group},
    {1, "BUTTON", L"OK", 92, 116, 50, 14, Push},
    {103, "STATIC", L"Website", 20, 95, 192, 8, Centred},
    {104, "STATIC", L"Programmer", 20, 85, 192, 10, Centred},
    {105, "STATIC", L"Date", 20, 77, 192, 8, Centred},
    {106, "STATIC", L"Version whatever", 20, 69, 192, 8, Centred},
    {107, "STATIC", L"Information", 20, 17, 192, 51, Centred},
    {157, "STATIC", L"", 20, 108, 192, 8, Centred},
};

// The frame line starts at -12 and is 1612 wide, so it runs past both sides of the 130-unit
// dialog. The negative value is why coordinates are signed.
const Item LargeItems[] = {
    {101, "STATIC", L"Frame2", -12, 0, 1612, 1, Child | SS_ETCHEDFRAME},
    {303, "STATIC", L">", 61, 5, 8, 12, Arrow},
    {304, "STATIC", SnesLabel, 3, 17, 56, 24, Label},
    {305, "STATIC", PcLabel, 71, 17, 56, 24, Label},
    {201, "EDIT", L"8000", 3, 3, 56, 13, Field},
    {202, "EDIT", L"000200", 71, 3, 56, 13, Field},
};

// The two labels start at 17 while this dialog is 12 units high, so they lie below its client
// area, but they are still part of the template and are compared.
const Item SmallItems[] = {
    {303, "STATIC", L">", 40, 2, 6, 12, Arrow},
    {304, "STATIC", SnesLabel, 3, 17, 56, 24, Label},
    {305, "STATIC", PcLabel, 71, 17, 56, 24, Label},
    {201, "EDIT", L"8000", 0, 0, 40, 13, Field},
    {202, "EDIT", L"000200", 46, 0, 40, 13, Field},
};

const Item MediumItems[] = {
    {303, "STATIC", L">", 58, 2, 8, 12, Arrow},
    {304, "STATIC", SnesLabel, 0, 14, 56, 24, Label},
    {305, "STATIC", PcLabel, 67, 14, 56, 24, Label},
    {201, "EDIT", L"8000", 0, 0, 56, 13, Field},
    {202, "EDIT", L"000200", 67, 0, 56, 13, Field},
};

// One expected dialog with its header fields and its control table. A menu of 0 means the template
// names no menu, which reads back as an empty string.
struct Template {
    int id;
    short x, y, cx, cy;
    DWORD style, exStyle;
    int menu;
    const wchar_t* title;
    const Item* items;
    size_t count;
};

// Expands to two initializers, the pointer and the element count. It needs a real array, since
// sizeof on a pointer would give a wrong count.
#define ITEMS(a) a, sizeof(a) / sizeof(a[0])
const Template Templates[] = {
    {IDD_EXPANDED, 0, 2, 194, 211, MainStyle, WS_EX_APPWINDOW, 0, L"Zorvane", ITEMS(ExpandedItems)},
    {IDD_ABOUT, 0, 0, 233, 134, AboutStyle, 0, 0, L"About Zorvane", ITEMS(AboutItems)},
    {IDD_LARGE, 0, 0, 130, 33, MainStyle, WS_EX_APPWINDOW, IDR_MAINMENU, L"Zorvane",
     ITEMS(LargeItems)},
    {IDD_SMALL, 0, 0, 86, 12, MainStyle, WS_EX_APPWINDOW, 0, L"Zorvane", ITEMS(SmallItems)},
    {IDD_MEDIUM, 0, 0, 123, 30, MainStyle, WS_EX_APPWINDOW, 0, L"Zorvane", ITEMS(MediumItems)},
};

// The raw bytes of a resource in language 1033; empty when there is none.
std::vector<uint8_t> resource(LPCSTR type, int id) {
    // MAKEINTRESOURCEA passes the number in place of a name pointer, so the lookup goes by number.
    // The null module name means the running program itself.
    HRSRC found = FindResourceExA(GetModuleHandleW(nullptr), type, MAKEINTRESOURCEA(id), English);
    if (!found)
        return {};
    HGLOBAL loaded = LoadResource(GetModuleHandleW(nullptr), found);
    const uint8_t* p = static_cast<const uint8_t*>(LockResource(loaded));
    // The locked memory belongs to the module and is not freed here; callers get a copy of their
    // own.
    return std::vector<uint8_t>(p, p + SizeofResource(GetModuleHandleW(nullptr), found));
}

// Collects the languages of one resource, with the vector passed through the callback's parameter.
// Returning TRUE keeps the enumeration going; stopping after the first would hide a second
// language from the test that counts them.
BOOL CALLBACK countLanguage(HMODULE, LPCSTR, LPCSTR, WORD language, LONG_PTR param) {
    std::vector<WORD>* languages = reinterpret_cast<std::vector<WORD>*>(param);
    languages->push_back(language);
    return TRUE;
}

// Reads a dialog template in its extended form.
struct Reader {
    // Borrowed, not owned: the bytes must outlive the reader.
    const uint8_t* base;
    size_t at;
    size_t size;
    // Set by the first read past the end and never cleared, so one check after the whole walk is
    // enough.
    bool overrun = false;

    // Reads two bytes, low byte first. Past the end it returns 0 and leaves the position alone;
    // with 10 bytes, a read at 8 works and one at 9 sets the flag.
    uint16_t word() {
        if (at + 2 > size) {
            overrun = true;
            return 0;
        }
        uint16_t w = static_cast<uint16_t>(base[at] | (base[at + 1] << 8));
        at += 2;
        return w;
    }
    uint32_t dword() {
        // The low half is read in its own statement because the operands of | have no fixed order
        // of evaluation. The bytes 78 56 34 12 give 0x12345678.
        uint32_t low = word();
        return low | (static_cast<uint32_t>(word()) << 16);
    }
    // Consumes the closing zero too, which leaves the position on the next field. Running out of
    // data also ends the loop.
    std::wstring text() {
        std::wstring s;
        for (uint16_t w = word(); w != 0 && !overrun; w = word())
            s.push_back(static_cast<wchar_t>(w));
        return s;
    }
    // A name or, after 0xFFFF, a number (returned as "#n").
    std::wstring nameOrNumber() {
        // Looks ahead without consuming, because a word other than 0xFFFF is already the first
        // character of the name, or the zero of an empty one. The bytes FF FF 80 00 give "#128".
        if (at + 2 <= size && base[at] == 0xFF && base[at + 1] == 0xFF) {
            word();
            return L"#" + std::to_wstring(word());
        }
        return text();
    }
    // Rounds the position up to a multiple of four, counted from the start of the resource: 18
    // becomes 20, and 20 stays.
    void align4() { at = (at + 3) & ~static_cast<size_t>(3); }
};

// Brings both ways of storing a class to one spelling: the numbers of three predefined classes
// become their names, and a written name is upper-cased in a to z, so "Button" and #128 compare
// equal. Another number stays as "#n" and fails the comparison.
std::string className(const std::wstring& raw) {
    if (raw == L"#128")
        return "BUTTON";
    if (raw == L"#129")
        return "EDIT";
    if (raw == L"#130")
        return "STATIC";
    std::string s;
    for (wchar_t c : raw)
        s.push_back(static_cast<char>(c >= L'a' && c <= L'z' ? c - 32 : c));
    return s;
}

TEST(Resources, DialogTemplatesHoldEveryControlInOrder) {
    for (const Template& t : Templates) {
        SCOPED_TRACE("template " + std::to_string(t.id));
        std::vector<uint8_t> raw = resource(RT_DIALOG, t.id);
        ASSERT_FALSE(raw.empty());
        Reader r{raw.data(), 0, raw.size()};
        EXPECT_EQ(r.word(), 1); // version
        // This word marks the extended form of a template; the older form starts directly with its
        // style.
        EXPECT_EQ(r.word(), 0xFFFF);
        EXPECT_EQ(r.dword(), 0u); // help id
        // The extended form stores the extended style before the style, for the dialog and for
        // each control alike.
        EXPECT_EQ(r.dword(), t.exStyle);
        EXPECT_EQ(r.dword(), t.style);
        // The loop below runs over the table's count, not the stored one, so a difference here
        // explains the failures that follow it.
        EXPECT_EQ(r.word(), t.count);
        // The words are read unsigned; the cast restores negative values, as 0xFFF4 becomes -12.
        EXPECT_EQ(static_cast<short>(r.word()), t.x);
        EXPECT_EQ(static_cast<short>(r.word()), t.y);
        EXPECT_EQ(static_cast<short>(r.word()), t.cx);
        EXPECT_EQ(static_cast<short>(r.word()), t.cy);
        EXPECT_EQ(r.nameOrNumber(), t.menu ? L"#" + std::to_wstring(t.menu) : L"");
        EXPECT_EQ(r.nameOrNumber(), L""); // no class
        EXPECT_EQ(r.text(), t.title);
        // The font fields from here to the face name exist only because the style has DS_SETFONT,
        // which both dialog styles above include.
        EXPECT_EQ(r.word(), 8);      // points
        EXPECT_EQ(r.word(), 0);      // weight
        // Two single-byte fields read as one word: the low byte is the italic flag, the high byte
        // the character set.
        EXPECT_EQ(r.word(), 0x0100); // not italic, character set 1
        EXPECT_EQ(r.text(), L"MS Shell Dlg");
        for (size_t i = 0; i < t.count; ++i) {
            const Item& e = t.items[i];
            SCOPED_TRACE("control " + std::to_string(e.id));
            // Each control starts on a four-byte boundary, while the strings before it can end on
            // any even offset. Without this step the fields after it would be read two bytes off.
            r.align4();
            EXPECT_EQ(r.dword(), 0u); // help id
            EXPECT_EQ(r.dword(), 0u); // extended style
            EXPECT_EQ(r.dword(), e.style);
            EXPECT_EQ(static_cast<short>(r.word()), e.x);
            EXPECT_EQ(static_cast<short>(r.word()), e.y);
            EXPECT_EQ(static_cast<short>(r.word()), e.cx);
            EXPECT_EQ(static_cast<short>(r.word()), e.cy);
            EXPECT_EQ(static_cast<int>(r.dword()), e.id);
            EXPECT_EQ(className(r.nameOrNumber()), e.cls);
            EXPECT_EQ(r.nameOrNumber(), e.text);
            // A size other than 0 would be followed by that many bytes, which this walk does not
            // skip.
            EXPECT_EQ(r.word(), 0); // no creation data
        }
        EXPECT_FALSE(r.overrun);
        EXPECT_LE(r.at, raw.size());
        // Written as a sum because an unsigned difference could wrap. With 500 bytes, ending at
        // 498 passes and ending at 496 fails.
        EXPECT_GE(r.at + 3, raw.size()); // nothing after the last control but padding
    }
}

// The dialog manager's own view of the Expanded template: one radio group, then the tab
// stops in template order.
TEST(Resources, ExpandedTabOrderAndRadioGroup) {
    // The procedure answers FALSE to each message, which leaves everything to the dialog manager's
    // default handling.
    HWND dialog = CreateDialogParamW(
        GetModuleHandleW(nullptr), MAKEINTRESOURCEW(IDD_EXPANDED), nullptr,
        [](HWND, UINT, WPARAM, LPARAM) -> INT_PTR { return FALSE; }, 0);
    ASSERT_NE(dialog, nullptr);
    // Checks LoROM and clears the other radio buttons in the range, so the walk starts from a
    // known state.
    CheckRadioButton(dialog, IDC_RADIO_LOROM, IDC_RADIO_VRAM, IDC_RADIO_LOROM);
    // The walk starts on the LoROM button, so the list begins with the stop after it and ends with
    // LoROM again, which shows that the order wraps round.
    const int tabOrder[] = {IDOK,
                            ID_ABOUT_BUTTON,
                            IDC_CHECK_HEADER,
                            IDC_CHECK_TOPMOST,
                            IDC_CHECK_FORMAT,
                            IDC_CHECK_PCLEFT,
                            IDC_EDIT_LEFT,
                            IDC_EDIT_RIGHT,
                            IDC_RADIO_LOROM};
    HWND at = GetDlgItem(dialog, IDC_RADIO_LOROM);
    for (int id : tabOrder) {
        at = GetNextDlgTabItem(dialog, at, FALSE);
        ASSERT_NE(at, nullptr);
        EXPECT_EQ(GetDlgCtrlID(at), id);
    }
    at = GetDlgItem(dialog, IDC_RADIO_LOROM);
    // Relies on the radio ids being consecutive in template order. The extra pass beyond VRAM
    // expects to be back at LoROM, proving that the group does not run on into the controls after
    // it.
    for (int id = IDC_RADIO_LOROM_UPPER; id <= IDC_RADIO_VRAM + 1; ++id) {
        at = GetNextDlgGroupItem(dialog, at, FALSE);
        EXPECT_EQ(GetDlgCtrlID(at), id > IDC_RADIO_VRAM ? IDC_RADIO_LOROM : id);
    }
    DestroyWindow(dialog);
}

struct MenuEntry {
    UINT type;
    UINT id;
    const wchar_t* text;
};

// The id is compared for separators as well, so those in the menu must carry 0; their text is not
// compared.
const MenuEntry Separator = {MFT_SEPARATOR, 0, L""};
const MenuEntry RomMenu[] = {
    {MFT_STRING, ID_ROM_LOROM, L"&LoROM - PC (00:8000-6F:FFFF)"},
    {MFT_STRING, ID_ROM_LOROM_UPPER, L"L&oROM - PC (80:8000-FF:FFFF)"},
    {MFT_STRING, ID_ROM_HIROM, L"&HiROM - PC (C0:0000-FF:FFFF)"},
    {MFT_STRING, ID_ROM_EXLOROM, L"E&xLoROM - PC (00:8000-7D:FFFF)"},
    {MFT_STRING, ID_ROM_EXHIROM, L"&ExHiROM - PC (40:0000-7D:FFFF)"},
    {MFT_STRING, ID_ROM_RAM, L"&RAM - ZSNES (7E:0000-7F:FFFF)"},
    {MFT_STRING, ID_ROM_VRAM, L"&VRAM - ZSNES (0000-7FFF)"},
    Separator,
    {MFT_STRING, ID_ROM_HEADER, L"Include $200 Copier &Header"},
    Separator,
    {MFT_STRING, ID_ROM_AUTODETECT, L"&Auto-Detect ROM Type..."},
    Separator,
    {MFT_STRING, ID_ROM_EXIT, L"E&xit"},
};
const MenuEntry OptionsMenu[] = {
    {MFT_STRING, ID_OPTIONS_TOPMOST, L"&Top Most Window"},
    {MFT_STRING, ID_OPTIONS_FORMAT, L"&Format Results"},
    {MFT_STRING, ID_OPTIONS_PCLEFT, L"&PC on Left Side"},
};
const MenuEntry HelpMenu[] = {{MFT_STRING, ID_HELP_ABOUT, L"&About"}};

struct Popup {
    const wchar_t* text;
    const MenuEntry* items;
    // Written by hand in the table below, so it must change together with the array; a larger
    // number would read past its end.
    int count;
};
const Popup Popups[] = {
    {L"&ROM", RomMenu, 13},
    {L"&Options", OptionsMenu, 3},
    {L"&Help", HelpMenu, 1},
};

// Compares one menu item with its expected values. The ASSERT leaves only this helper, not the
// calling test, so the caller goes on to the next item.
void expectItem(HMENU menu, int position, UINT type, UINT id, const wchar_t* text, bool popup) {
    wchar_t buffer[128] = {};
    MENUITEMINFOW info = {};
    info.cbSize = sizeof info;
    info.fMask = MIIM_FTYPE | MIIM_ID | MIIM_STATE | MIIM_SUBMENU | MIIM_STRING;
    info.dwTypeData = buffer;
    // Capacity in characters including the closing zero; a longer text would be cut and fail the
    // comparison.
    info.cch = 128;
    // TRUE selects by position, since separators and popups share the id 0 and could not be told
    // apart by it.
    ASSERT_TRUE(GetMenuItemInfoW(menu, position, TRUE, &info));
    EXPECT_EQ(info.fType, type);
    EXPECT_EQ(info.wID, id);
    // A state of 0 means enabled and unchecked, so the resource itself must not preset any check
    // marks.
    EXPECT_EQ(info.fState, 0u);
    EXPECT_EQ(info.hSubMenu != nullptr, popup);
    if (type == MFT_STRING) {
        EXPECT_STREQ(buffer, text);
    }
}

TEST(Resources, WindowMenuItemsInOrder) {
    std::vector<uint8_t> raw = resource(RT_MENU, IDR_MAINMENU);
    // Guards the two byte reads below, and also stops the test when the menu is not found.
    ASSERT_GE(raw.size(), 4u);
    EXPECT_EQ(raw[0] | (raw[1] << 8), 1); // extended menu

    HMENU menu = LoadMenuW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(IDR_MAINMENU));
    ASSERT_NE(menu, nullptr);
    ASSERT_EQ(GetMenuItemCount(menu), 3);
    for (int p = 0; p < 3; ++p) {
        SCOPED_TRACE(p);
        expectItem(menu, p, MFT_STRING, 0, Popups[p].text, true);
        HMENU sub = GetSubMenu(menu, p);
        // Must stop on a difference, because the loop indexes the menu and the table with the same
        // number.
        ASSERT_EQ(GetMenuItemCount(sub), Popups[p].count);
        for (int i = 0; i < Popups[p].count; ++i) {
            SCOPED_TRACE(i);
            const MenuEntry& e = Popups[p].items[i];
            expectItem(sub, i, e.type, e.id, e.text, false);
        }
    }
    // The menu was never attached to a window, so nothing else frees it; its popups go with it.
    DestroyMenu(menu);
}

// Walks the icon directory, a 6-byte header followed by 14-byte entries, and follows the number at
// the end of each entry to its image. The sizes listed must be in directory order.
TEST(Resources, IconGroupHoldsTheEightImages) {
    std::vector<uint8_t> group = resource(RT_GROUP_ICON, IDI_MAIN);
    const int sizes[] = {16, 20, 22, 24, 26, 32, 48, 256};
    const size_t EntrySize = 14;
    ASSERT_EQ(group.size(), 6 + 8 * EntrySize);
    EXPECT_EQ(group[2] | (group[3] << 8), 1); // icons
    ASSERT_EQ(group[4] | (group[5] << 8), 8);
    for (int i = 0; i < 8; ++i) {
        SCOPED_TRACE(sizes[i]);
        const uint8_t* e = &group[6 + i * EntrySize];
        int size = sizes[i];
        int bits = size == 256 ? 32 : 24;
        // The directory has one byte for each side, so 256 is stored as 0; the mask gives the
        // same: 256 & 0xFF is 0.
        EXPECT_EQ(e[0], size & 0xFF);
        EXPECT_EQ(e[1], size & 0xFF);
        EXPECT_EQ(e[6] | (e[7] << 8), bits);
        std::vector<uint8_t> image = resource(RT_ICON, e[12] | (e[13] << 8));
        // Puts together the low three bytes of the entry's four-byte size, which covers images
        // under 16 MB.
        ASSERT_EQ(image.size(), static_cast<size_t>(e[8] | (e[9] << 8) | (e[10] << 16)));
        if (size == 256) {
            const uint8_t signature[] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
            // The PNG signature takes 8 bytes and the complete IHDR chunk 25, so the fixed offsets
            // read below lie inside the image.
            ASSERT_GT(image.size(), 33u);
            EXPECT_EQ(memcmp(image.data(), signature, 8), 0);
            EXPECT_EQ(memcmp(&image[12], "IHDR", 4), 0);
            // PNG numbers are stored high byte first, unlike the directory's; these are the low
            // two bytes of a four-byte width.
            EXPECT_EQ(image[18] << 8 | image[19], 256); // width
            EXPECT_EQ(image[22] << 8 | image[23], 256); // height
            EXPECT_EQ(image[24], 8);                    // bits per channel
            EXPECT_EQ(image[25], 6);                    // RGBA
        } else {
            BITMAPINFOHEADER header;
            ASSERT_GE(image.size(), sizeof header);
            // Copied out because the byte vector makes no promise about the alignment of a header.
            memcpy(&header, image.data(), sizeof header);
            EXPECT_EQ(header.biWidth, size);
            // An icon's bitmap header counts the colour rows and the mask rows together, hence
            // twice the size.
            EXPECT_EQ(header.biHeight, 2 * size);
            EXPECT_EQ(header.biBitCount, 24);
            // Rows of both parts are padded to four bytes. For size 22 a colour row is 66 bytes
            // padded to 68, giving 1496; the mask has 4 bytes a row, giving 88; with the 40-byte
            // header that makes 1624.
            size_t color = ((size * 3 + 3) & ~3) * size, mask = ((size + 31) / 32) * 4 * size;
            EXPECT_EQ(image.size(), sizeof header + color + mask);
        }
        // The icon is loaded without sharing, so it has to be destroyed below. The loader may
        // scale a near size, so this shows that the icon can be loaded, while the checks above
        // prove the exact sizes.
        HICON icon = static_cast<HICON>(LoadImageW(
            GetModuleHandleW(nullptr), MAKEINTRESOURCEW(IDI_MAIN), IMAGE_ICON, size, size, 0));
        EXPECT_NE(icon, nullptr);
        if (icon)
            DestroyIcon(icon);
    }
}

std::wstring versionString(const std::vector<uint8_t>& block, const wchar_t* key) {
    // The folder name is the translation pair in hexadecimal, language 1009 and code page 04E4,
    // and must agree with the pair checked in the test below.
    std::wstring path = std::wstring(L"\\StringFileInfo\\100904E4\\") + key;
    wchar_t* value = nullptr;
    UINT length = 0;
    // The value found points into the block, and returning it copies it. A missing key gives a
    // text that shows up in the failure message instead of a null pointer.
    if (!VerQueryValueW(block.data(), path.c_str(), reinterpret_cast<void**>(&value), &length))
        return L"(missing)";
    return value;
}

// Reads the version through the program file on disk, using the platform's version calls rather
// than the raw resource. The pointers they return lead into the block, which therefore has to live
// until the end of the test.
TEST(Resources, VersionBlock) {
    wchar_t path[MAX_PATH];
    ASSERT_GT(GetModuleFileNameW(nullptr, path, MAX_PATH), 0u);
    DWORD handle = 0;
    DWORD size = GetFileVersionInfoSizeW(path, &handle);
    ASSERT_GT(size, 0u);
    std::vector<uint8_t> block(size);
    ASSERT_TRUE(GetFileVersionInfoW(path, 0, size, block.data()));

    VS_FIXEDFILEINFO* fixed = nullptr;
    UINT length = 0;
    ASSERT_TRUE(VerQueryValueW(block.data(), L"\\", reinterpret_cast<void**>(&fixed), &length));
    // Two 16-bit parts go into each number: 2.5.7 would give 0x00020005 here and 0x00070000 below,
    // with the fourth part 0.
    const DWORD versionHigh = ZORVANE_VERSION_MAJOR << 16 | ZORVANE_VERSION_MINOR;
    const DWORD versionLow = ZORVANE_VERSION_PATCH << 16;
    EXPECT_EQ(fixed->dwFileVersionMS, versionHigh);
    EXPECT_EQ(fixed->dwFileVersionLS, versionLow);
    EXPECT_EQ(fixed->dwProductVersionMS, versionHigh);
    EXPECT_EQ(fixed->dwProductVersionLS, versionLow);
    EXPECT_EQ(fixed->dwFileFlagsMask, 0u);
    EXPECT_EQ(fixed->dwFileFlags, 0u);
    EXPECT_EQ(fixed->dwFileOS, 0x00040004u);
    EXPECT_EQ(fixed->dwFileType, 1u);
    EXPECT_EQ(fixed->dwFileSubtype, 0u);

    WORD* translation = nullptr;
    ASSERT_TRUE(VerQueryValueW(block.data(), L"\\VarFileInfo\\Translation",
                               reinterpret_cast<void**>(&translation), &length));
    // Four bytes are exactly one pair of language and code page, so the two reads below stay
    // within the value.
    ASSERT_EQ(length, 4u);
    // This language is data inside the block and differs from the one the resource is filed under,
    // which is 1033 (0x0409).
    EXPECT_EQ(translation[0], 0x1009);
    EXPECT_EQ(translation[1], 0x04E4);

    // The empty wide literal before the version text joins with it and makes the whole string
    // wide.
    const wchar_t* const values[][2] = {
        {L"CompanyName", L"Quillfen"},
        {L"FileDescription", L"Zorvane x64"},
        {L"FileVersion", L"" ZORVANE_VERSION_TEXT},
        {L"InternalName", L"Zorvane"},
        {L"OriginalFilename", L"Zorvane.exe"},
        {L"ProductName", L"Zorvane"},
        {L"ProductVersion", L"" ZORVANE_VERSION_TEXT},
        {L"LegalTrademarks", L"None."},
    };
    for (const auto& v : values)
        EXPECT_EQ(versionString(block, v[0]), v[1]) << v[0];
    EXPECT_NE(versionString(block, L"LegalCopyright").find(L"Quillfen"), std::wstring::npos);
    std::wstring comments = versionString(block, L"Comments");
    size_t gap = comments.find(L"\r\n\r\n");
    // Has to stop the test, since substr throws when it is given npos as its start.
    ASSERT_NE(gap, std::wstring::npos);
    EXPECT_NE(comments.substr(0, gap).find(L"64 Mbit"), std::wstring::npos);
    EXPECT_NE(comments.substr(gap).find(L"https://zorvane.example.org/"), std::wstring::npos);
}

TEST(Resources, ManifestDeclaresScalingAndLongPathsOnly) {
    std::vector<uint8_t> raw = resource(RT_MANIFEST, 1);
    ASSERT_FALSE(raw.empty());
    // The bytes are taken as single-byte text, so a manifest saved as UTF-16 would match none of
    // the strings below.
    std::string text(raw.begin(), raw.end());
    // These are matched as exact substrings, so even a change of spacing or quotes inside an
    // element fails.
    const char* const present[] = {
        "manifestVersion=\"1.0\"",
        "<dpiAware xmlns=\"http://schemas.microsoft.com/SMI/2005/WindowsSettings\">true"
        "</dpiAware>",
        "<dpiAwareness xmlns=\"http://schemas.microsoft.com/SMI/2016/WindowsSettings\">"
        "PerMonitorV2</dpiAwareness>",
        "<longPathAware xmlns=\"http://schemas.microsoft.com/SMI/2016/WindowsSettings\">true"
        "</longPathAware>",
    };
    for (const char* p : present)
        EXPECT_NE(text.find(p), std::string::npos) << p;
    // A plain substring search: one of these words inside an XML comment of the manifest would
    // fail too.
    for (const char* absent : {"dependency", "trustInfo", "compatibility", "requestedExecution"})
        EXPECT_EQ(text.find(absent), std::string::npos) << absent;
}

TEST(Resources, EveryResourceIsInEnglishOnly) {
    struct Named {
        LPCSTR type;
        int id;
    };
    // A resource added to the program is covered by the language check only once it is listed
    // here.
    const Named all[] = {
        {RT_DIALOG, IDD_EXPANDED}, {RT_DIALOG, IDD_ABOUT},  {RT_DIALOG, IDD_LARGE},
        {RT_DIALOG, IDD_SMALL},    {RT_DIALOG, IDD_MEDIUM}, {RT_MENU, IDR_MAINMENU},
        {RT_GROUP_ICON, IDI_MAIN}, {RT_VERSION, 1},         {RT_MANIFEST, 1},
    };
    for (const Named& n : all) {
        std::vector<WORD> languages;
        EnumResourceLanguagesA(GetModuleHandleW(nullptr), n.type, MAKEINTRESOURCEA(n.id),
                               countLanguage, reinterpret_cast<LONG_PTR>(&languages));
        // A resource that is not found leaves the list empty, so this also catches a missing one,
        // and it stops before the first element is read.
        ASSERT_EQ(languages.size(), 1u) << n.id;
        EXPECT_EQ(languages[0], English) << n.id;
    }
}

} // namespace

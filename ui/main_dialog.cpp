// mainDialogProc: the main window's controller. Turns messages into engine calls, option
// changes, auto-detection, the About box and layout switches; builds the system menu and
// keeps every mark in step with converterState and windowState. Touches both records,
// romPath (through the file selection) and the controls and menus of its window.
#include "ui/main_dialog.h"

#include <cstdint>

#include "engine/engine.h"
#include "resources/resource.h"
#include "ui/rom_file.h"
#include "text/window_calls.h"
#include "ui/about_box.h"
#include "ui/control_roles.h"
#include "ui/icons.h"
#include "ui/layouts.h"
#include "ui/window_state.h"

constexpr WPARAM SysCommandMask = 0xFFF0; // the platform keeps the low four bits
constexpr unsigned SysCommandShift = 4;
constexpr WPARAM CommandMask = 0xFFF;
constexpr int FirstRadioId = IDC_RADIO_LOROM;
constexpr int LastRadioId = IDC_RADIO_VRAM;

struct MenuItemSpec {
    UINT command; // 0 marks a separator
    const char* text;
};

static const MenuItemSpec LayoutItems[] = {
    {ID_LAYOUT_SMALL, "&Small Mode"},
    {ID_LAYOUT_MEDIUM, "&Medium Mode"},
    {ID_LAYOUT_LARGE, "&Large Mode"},
    {ID_LAYOUT_EXPANDED, "&Expanded Mode"},
};

// The system menu's ExLoROM item shares the accelerator E with ExHiROM, unlike the window menu.
static const MenuItemSpec RomItems[] = {
    {ID_ROM_LOROM, "&LoROM - PC (00:8000-6F:FFFF)"},
    {ID_ROM_LOROM_UPPER, "L&oROM - PC (80:8000-FF:FFFF)"},
    {ID_ROM_HIROM, "&HiROM - PC (C0:0000-FF:FFFF)"},
    {ID_ROM_EXLOROM, "&ExLoROM - PC (00:8000-7D:FFFF)"},
    {ID_ROM_EXHIROM, "&ExHiROM - PC (40:0000-7D:FFFF)"},
    {ID_ROM_RAM, "&RAM - ZSNES (7E:0000-7F:FFFF)"},
    {ID_ROM_VRAM, "&VRAM - ZSNES (0000-7FFF)"},
    {0, nullptr},
    {ID_ROM_HEADER, "Include $200 Copier &Header"},
    {0, nullptr},
    {ID_ROM_AUTODETECT, "&Auto-Detect ROM Type..."},
};

static const MenuItemSpec OptionItems[] = {
    {ID_OPTIONS_TOPMOST, "&Top Most Window"},
    {ID_OPTIONS_FORMAT, "&Format Results"},
    {ID_OPTIONS_PCLEFT, "&PC on Left Side"},
};

static const MenuItemSpec HelpItems[] = {
    {ID_HELP_ABOUT, "&About"},
};

const ClickRow ClickCommands[ClickCommandCount] = {
    {IDC_CHECK_HEADER, ID_ROM_HEADER},     {IDC_CHECK_TOPMOST, ID_OPTIONS_TOPMOST},
    {IDC_CHECK_FORMAT, ID_OPTIONS_FORMAT}, {IDC_CHECK_PCLEFT, ID_OPTIONS_PCLEFT},
    {IDC_RADIO_LOROM, ID_ROM_LOROM},       {IDC_RADIO_LOROM_UPPER, ID_ROM_LOROM_UPPER},
    {IDC_RADIO_HIROM, ID_ROM_HIROM},       {IDC_RADIO_EXLOROM, ID_ROM_EXLOROM},
    {IDC_RADIO_EXHIROM, ID_ROM_EXHIROM},   {IDC_RADIO_RAM, ID_ROM_RAM},
    {IDC_RADIO_VRAM, ID_ROM_VRAM},
};

UINT clickCommand(int controlId) {
    for (const ClickRow& row : ClickCommands) {
        if (row.controlId == controlId)
            return row.command;
    }
    return 0;
}

// Whether a menu item named by its command carries a check mark now.
static bool commandChecked(UINT command) {
    const RomType type = converterState.romType;
    switch (command) {
    case ID_ROM_LOROM: return type == LoRom;
    case ID_ROM_LOROM_UPPER: return type == LoRomUpper;
    case ID_ROM_HIROM: return type == HiRom;
    case ID_ROM_EXLOROM: return type == ExLoRom;
    case ID_ROM_EXHIROM: return type == ExHiRom;
    case ID_ROM_RAM: return type == ZsnesRam;
    case ID_ROM_VRAM: return type == ZsnesVram;
    case ID_ROM_HEADER: return converterState.includeCopierHeader;
    case ID_OPTIONS_TOPMOST: return windowState.topMost;
    case ID_OPTIONS_FORMAT: return converterState.formatResults;
    case ID_OPTIONS_PCLEFT: return windowState.pcOnLeft;
    case ID_LAYOUT_SMALL: return windowState.layout == Small;
    case ID_LAYOUT_MEDIUM: return windowState.layout == Medium;
    case ID_LAYOUT_LARGE: return windowState.layout == Large;
    case ID_LAYOUT_EXPANDED: return windowState.layout == Expanded;
    default: return false;
    }
}

// The eleven items whose marks follow the state, in the order they are updated.
static const UINT SyncedCommands[] = {
    ID_ROM_LOROM,       ID_ROM_LOROM_UPPER, ID_ROM_HIROM,      ID_ROM_EXLOROM,
    ID_ROM_EXHIROM,     ID_ROM_RAM,         ID_ROM_VRAM,       ID_ROM_HEADER,
    ID_OPTIONS_TOPMOST, ID_OPTIONS_FORMAT,  ID_OPTIONS_PCLEFT,
};

static void appendItems(HMENU menu, const MenuItemSpec* items, size_t count, UINT idScale) {
    for (size_t i = 0; i < count; ++i) {
        if (items[i].command == 0) {
            AppendMenuUtf8(menu, MF_SEPARATOR, 0, nullptr);
            continue;
        }
        // The auto-detect item is a command, never a mark.
        const bool checked =
            items[i].command != ID_ROM_AUTODETECT && commandChecked(items[i].command);
        AppendMenuUtf8(menu, MF_STRING | (checked ? MF_CHECKED : MF_UNCHECKED),
                       items[i].command * idScale, items[i].text);
    }
}

static void appendPopup(HMENU menu, const char* title, const MenuItemSpec* items, size_t count) {
    HMENU popup = CreatePopupMenu();
    if (!popup)
        return;
    appendItems(popup, items, count, SYSMENU_ITEM(1));
    AppendMenuUtf8(menu, MF_POPUP, reinterpret_cast<UINT_PTR>(popup), title);
}

template <size_t N> static constexpr size_t countOf(const MenuItemSpec (&)[N]) {
    return N;
}

static void buildSystemMenu(HWND window) {
    HMENU menu = GetSystemMenu(window, FALSE);
    if (!menu)
        return;
    AppendMenuUtf8(menu, MF_SEPARATOR, 0, nullptr);
    appendItems(menu, LayoutItems, countOf(LayoutItems), SYSMENU_ITEM(1));
    AppendMenuUtf8(menu, MF_SEPARATOR, 0, nullptr);
    appendPopup(menu, "&ROM", RomItems, countOf(RomItems));
    appendPopup(menu, "&Options", OptionItems, countOf(OptionItems));
    appendPopup(menu, "&Help", HelpItems, countOf(HelpItems));
}

void markLayoutItems(HWND window) {
    HMENU menu = GetSystemMenu(window, FALSE);
    if (!menu)
        return;
    for (const MenuItemSpec& item : LayoutItems) {
        const UINT id = SYSMENU_ITEM(item.command);
        const UINT mark = commandChecked(item.command) ? MF_CHECKED : MF_UNCHECKED;
        ModifyMenuUtf8(menu, id, MF_BYCOMMAND | MF_STRING | mark, id, item.text);
    }
}

static void setMenuMarks(HMENU menu, UINT idScale) {
    for (UINT command : SyncedCommands) {
        MENUITEMINFOA info = {};
        info.cbSize = sizeof(info);
        info.fMask = MIIM_STATE;
        info.fState = commandChecked(command) ? MFS_CHECKED : 0;
        SetMenuItemInfoUtf8(menu, command * idScale, FALSE, &info);
    }
}

void syncWindow(HWND window) {
    SetWindowPos(window, windowState.topMost ? HWND_TOPMOST : HWND_NOTOPMOST, 0, 0, 0, 0,
                 SWP_NOSIZE | SWP_NOMOVE);
    // A type outside 0 to 6 names no button in the range, so every button is cleared.
    CheckRadioButton(window, FirstRadioId, LastRadioId,
                     FirstRadioId + static_cast<int>(converterState.romType));
    const auto mark = [](bool on) { return on ? BST_CHECKED : BST_UNCHECKED; };
    CheckDlgButton(window, IDC_CHECK_HEADER, mark(converterState.includeCopierHeader));
    CheckDlgButton(window, IDC_CHECK_TOPMOST, mark(windowState.topMost));
    CheckDlgButton(window, IDC_CHECK_FORMAT, mark(converterState.formatResults));
    CheckDlgButton(window, IDC_CHECK_PCLEFT, mark(windowState.pcOnLeft));
    if (HMENU menu = GetMenu(window))
        setMenuMarks(menu, 1);
    if (HMENU menu = GetSystemMenu(window, FALSE))
        setMenuMarks(menu, SYSMENU_ITEM(1));
}

static void syncAndReconvert(HWND window) {
    syncWindow(window);
    WindowView view(window);
    reconvert(converterState, view);
}

// Reads the last-edited side's field into windowState.lastInput.
static void captureInput(HWND window) {
    GetWindowTextUtf8(GetDlgItem(window, editIdForSide(converterState.lastEdited)),
                      windowState.lastInput);
}

// The input text stays with its side while that side moves to the other field.
static void swapSides(HWND window) {
    const int field = editIdForSide(converterState.lastEdited);
    converterState.snesAddress = ForceConversion;
    converterState.pcAddress = ForceConversion;
    GetWindowTextUtf8(GetDlgItem(window, field), windowState.lastInput);
    windowState.pcOnLeft = !windowState.pcOnLeft;
    assignControlRoles();
    syncWindow(window);
    SetWindowTextUtf8(GetDlgItem(window, editIdForSide(converterState.lastEdited)),
                      windowState.lastInput);
}

static void autoDetect(HWND window) {
    if (chooseRomFile(window, romPath, RomFileFilter, "smc") == 0)
        return;
    autoDetectRomType(window);
    syncAndReconvert(window);
}

static void closeProgram(HWND window) {
    DestroyWindow(window);
    PostQuitMessage(0);
}

static void setRomType(HWND window, RomType type) {
    converterState.romType = type;
    syncAndReconvert(window);
}

// The command table; false when the number is not a command.
static bool runCommand(HWND window, UINT command) {
    switch (command) {
    case IDOK:
    case ID_ROM_AUTODETECT: autoDetect(window); return true;
    case IDCANCEL:
    case ID_ROM_EXIT: closeProgram(window); return true;
    case ID_ABOUT_BUTTON:
    case ID_HELP_ABOUT:
        DialogBoxParamUtf8(windowState.instance, IDD_ABOUT, window, aboutDialogProc, 0);
        return true;
    case ID_LAYOUT_SMALL: switchLayout(window, Small); return true;
    case ID_LAYOUT_MEDIUM: switchLayout(window, Medium); return true;
    case ID_LAYOUT_LARGE: switchLayout(window, Large); return true;
    case ID_LAYOUT_EXPANDED: switchLayout(window, Expanded); return true;
    case ID_ROM_LOROM: setRomType(window, LoRom); return true;
    case ID_ROM_LOROM_UPPER: setRomType(window, LoRomUpper); return true;
    case ID_ROM_HIROM: setRomType(window, HiRom); return true;
    case ID_ROM_RAM: setRomType(window, ZsnesRam); return true;
    case ID_ROM_VRAM: setRomType(window, ZsnesVram); return true;
    case ID_ROM_EXHIROM: setRomType(window, ExHiRom); return true;
    case ID_ROM_EXLOROM: setRomType(window, ExLoRom); return true;
    case ID_ROM_HEADER:
        converterState.includeCopierHeader = !converterState.includeCopierHeader;
        syncAndReconvert(window);
        return true;
    case ID_OPTIONS_TOPMOST:
        windowState.topMost = !windowState.topMost;
        syncWindow(window);
        return true;
    case ID_OPTIONS_FORMAT:
        converterState.formatResults = !converterState.formatResults;
        syncAndReconvert(window);
        return true;
    case ID_OPTIONS_PCLEFT: swapSides(window); return true;
    default: return false;
    }
}

// The command of a system-menu pop-up item (ROM, Options, Help) named by its item id, or 0.
static UINT popupItemCommand(UINT id) {
    const struct {
        const MenuItemSpec* items;
        size_t count;
    } popups[] = {{RomItems, countOf(RomItems)},
                  {OptionItems, countOf(OptionItems)},
                  {HelpItems, countOf(HelpItems)}};
    for (const auto& popup : popups) {
        for (size_t i = 0; i < popup.count; ++i) {
            if (popup.items[i].command != 0 && SYSMENU_ITEM(popup.items[i].command) == id)
                return popup.items[i].command;
        }
    }
    return 0;
}

static INT_PTR onCommand(HWND window, WPARAM wParam) {
    const UINT command = LOWORD(wParam);
    const WORD code = HIWORD(wParam);
    if (runCommand(window, command))
        return TRUE;
    // Wine sends a choice from the system menu's pop-ups as WM_COMMAND with the item id,
    // not as WM_SYSCOMMAND; it runs as its command all the same, posted like the others.
    if (code == 0) {
        if (UINT itemCommand = popupItemCommand(command)) {
            PostMessage(window, WM_COMMAND, itemCommand, 0);
            return TRUE;
        }
    }
    if (code == EN_CHANGE) {
        WindowView view(window);
        if (static_cast<int>(command) == windowState.roles.snesEditId)
            convertFromSnes(converterState, view);
        else if (static_cast<int>(command) == windowState.roles.pcEditId)
            convertFromPc(converterState, view);
        return TRUE;
    }
    if (code != 0)
        return FALSE;
    // A click: the control finishes its own handling first, and a window that is still
    // being built ignores clicks.
    if (!IsWindowVisible(window))
        return TRUE;
    if (UINT posted = clickCommand(static_cast<int>(command)))
        PostMessage(window, WM_COMMAND, posted, 0);
    return TRUE;
}

static void onDestroy(HWND window) {
    WINDOWPLACEMENT placement = {};
    placement.length = sizeof(WINDOWPLACEMENT);
    if (GetWindowPlacement(window, &placement)) {
        windowState.windowLeft = placement.rcNormalPosition.left;
        windowState.windowTop = placement.rcNormalPosition.top;
    }
    captureInput(window);
    releaseIcons(window);
}

INT_PTR CALLBACK mainDialogProc(HWND window, UINT message, WPARAM wParam, LPARAM) {
    switch (message) {
    case WM_INITDIALOG:
        setBigIcon(window);
        setSmallIcon(window);
        buildSystemMenu(window);
        syncWindow(window);
        return TRUE;
    case WM_COMMAND: return onCommand(window, wParam);
    case WM_SYSCOMMAND:
        // The own items arrive as their commands; the platform's own commands become
        // numbers that match nothing, and their default handling still runs.
        if ((wParam & SysCommandMask) != 0)
            PostMessage(window, WM_COMMAND, (wParam >> SysCommandShift) & CommandMask, 0);
        return FALSE;
    case WM_DPICHANGED: setSmallIcon(window); return FALSE;
    case WM_DESTROY: onDestroy(window); return FALSE;
    default: return FALSE;
    }
}

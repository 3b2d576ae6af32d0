// UTF-8 wrappers of the window manager's text-bearing calls: message box, probe window,
// window text, menus, dialogs from templates and library loading. Each picks the W or A form
// by UseWideCalls and gives every converted text back before it returns, so no scratch buffer
// stays lent across a call. Touches the text pool and the window manager.
#include "text/window_calls.h"

#include "text/text_convert.h"

#include <cstdlib>
#include <cstring>

namespace {

// Callers keep their strings in UTF-8: text going out is converted, handed to the platform call
// and released, and window text comes back by the reverse path. The message box and the probe
// window convert onto the heap and use free; the other converting wrappers get pooled results,
// which must go through ReleaseWide or ReleaseNarrow, because a scratch buffer is no heap block
// and its busy flag has to be cleared. Menu items without plain text and dialog templates pass
// through unconverted. UseWideCalls starts at 0, so the A forms are used until it is set.
constexpr uint32_t NonTextItemFlags = MF_BITMAP | MF_OWNERDRAW | MF_SEPARATOR; // 0x904
constexpr int ProbeWindowSize = 200;

} // namespace

// Always the UTF-16 form: every system the program runs on has MessageBoxW.
int MessageBoxUtf8(HWND owner, const char* text, const char* caption, uint32_t style) {
    // Heap copies keep the scratch buffers free while the box is open; its message loop can run
    // window procedures that call other wrappers. A null text or caption stays null, and free
    // accepts that.
    WideChar* wideText = Utf8ToWideHeap(text, nullptr);
    WideChar* wideCaption = Utf8ToWideHeap(caption, nullptr);
    int result = MessageBoxW(owner, wideText, wideCaption, style);
    free(wideText);
    free(wideCaption);
    return result;
}

// The style lacks WS_VISIBLE and nothing shows the window here, so it stays hidden. The caller
// gets the handle, null on failure, and has to destroy the window.
HWND CreateProbeWindow(HINSTANCE instance) {
    HWND window;
    if (UseWideCalls) {
        WideChar* className = Utf8ToWideHeap("EDIT", nullptr);
        window = CreateWindowExW(0, className, nullptr, WS_OVERLAPPEDWINDOW, CW_USEDEFAULT,
                                 CW_USEDEFAULT, ProbeWindowSize, ProbeWindowSize, nullptr, nullptr,
                                 instance, nullptr);
        free(className);
    } else {
        char* className = Utf8ToAnsiHeap("EDIT", nullptr);
        window = CreateWindowExA(0, className, nullptr, WS_OVERLAPPEDWINDOW, CW_USEDEFAULT,
                                 CW_USEDEFAULT, ProbeWindowSize, ProbeWindowSize, nullptr, nullptr,
                                 instance, nullptr);
        free(className);
    }
    return window;
}

BOOL SetWindowTextUtf8(HWND window, const char* text) {
    BOOL result;
    if (UseWideCalls) {
        WideChar* converted = Utf8ToWide(text);
        result = SetWindowTextW(window, converted);
        // Released only after the call: the window procedure may read the text during it. A nested
        // conversion meanwhile finds the busy flag set and takes a heap block.
        ReleaseWide(converted);
    } else {
        // Utf8ToAnsi goes by way of UTF-16 and gives that middle text back itself, so only the
        // narrow result is left to release.
        char* converted = Utf8ToAnsi(text);
        result = SetWindowTextA(window, converted);
        ReleaseNarrow(converted);
    }
    return result;
}

uint32_t GetWindowTextUtf8(HWND window, char* dest) {
    if (!dest) {
        return 0;
    }
    // Leaves an empty string for the wide branch's early returns, which do not touch dest again.
    dest[0] = 0;
    uint32_t length = 0;
    char* utf8;
    if (UseWideCalls) {
        WideChar* buffer = BorrowWide(WideScratch, WideScratchBusy, WindowTextReadChars);
        if (!buffer) {
            return 0;
        }
        if (GetWindowTextW(window, buffer, WindowTextReadChars) == 0) {
            ReleaseWide(buffer);
            return 0;
        }
        // The result lies in a block of its own, never in the buffer being read, so the UTF-16
        // text can be released right after the conversion.
        utf8 = WideToUtf8(buffer, &length);
        ReleaseWide(buffer);
    } else {
        if (GetWindowTextA(window, dest, WindowTextReadChars) == 0) {
            return 0;
        }
        // dest serves as the ANSI read buffer first; the UTF-8 text arrives in a separate block,
        // so the copy below can overwrite dest.
        utf8 = AnsiToUtf8(dest, &length);
    }
    if (!utf8) {
        return 0;
    }
    // The cut after the 18th byte may fall inside a character; its first bytes remain.
    uint32_t n = length < WindowTextReadChars ? length : WindowTextReadChars;
    // length counts the terminator, so n is at least 1. Eighteen euro signs give 54 bytes and
    // length 55; n becomes 19, and dest keeps 18 bytes, six signs, plus the NUL. The return value
    // counts bytes, not characters.
    memcpy(dest, utf8, n);
    dest[n - 1] = 0;
    ReleaseNarrow(utf8);
    return n - 1;
}

BOOL AppendMenuUtf8(HMENU menu, uint32_t flags, UINT_PTR identifier, const char* item) {
    // With these flags item is a bitmap handle, the owner's data or ignored, so reading it as a
    // string would be wrong. MF_STRING is 0 and cannot be tested as a bit, hence the test for the
    // other kinds. MF_POPUP (0x10) is not in the mask, so submenu titles are converted.
    if (flags & NonTextItemFlags) {
        return AppendMenuA(menu, flags, identifier, item);
    }
    BOOL result;
    if (UseWideCalls) {
        WideChar* converted = Utf8ToWide(item);
        result = AppendMenuW(menu, flags, identifier, converted);
        ReleaseWide(converted);
    } else {
        char* converted = Utf8ToAnsi(item);
        result = AppendMenuA(menu, flags, identifier, converted);
        ReleaseNarrow(converted);
    }
    return result;
}

BOOL ModifyMenuUtf8(HMENU menu, uint32_t position, uint32_t flags, UINT_PTR identifier,
                    const char* item) {
    // MF_BYPOSITION (0x400) lies outside the mask 0x904, so it does not affect this test; it
    // reaches the call in flags and decides whether position is an index or a command identifier.
    if (flags & NonTextItemFlags) {
        return ModifyMenuA(menu, position, flags, identifier, item);
    }
    BOOL result;
    if (UseWideCalls) {
        WideChar* converted = Utf8ToWide(item);
        result = ModifyMenuW(menu, position, flags, identifier, converted);
        ReleaseWide(converted);
    } else {
        char* converted = Utf8ToAnsi(item);
        result = ModifyMenuA(menu, position, flags, identifier, converted);
        ReleaseNarrow(converted);
    }
    return result;
}

// Only a plain text update (mask exactly MIIM_TYPE, type MFT_STRING) is converted; it works
// on a copy of the description, so the caller's keeps its UTF-8 pointer.
BOOL SetMenuItemInfoUtf8(HMENU menu, uint32_t item, BOOL byPosition, MENUITEMINFOA* description) {
    // The null test must come first, as the others read through the pointer. MFT_STRING is 0, so
    // any further type flag also sends the description on unchanged.
    if (!description || description->fMask != MIIM_TYPE || description->fType != MFT_STRING) {
        return SetMenuItemInfoA(menu, item, byPosition, description);
    }
    BOOL result;
    if (UseWideCalls) {
        WideChar* converted = Utf8ToWide(description->dwTypeData);
        // A null dwTypeData or a failed conversion ends here, before the menu is touched.
        if (!converted) {
            return FALSE;
        }
        MENUITEMINFOW wide;
        static_assert(sizeof(wide) == sizeof(*description), "same record in both forms");
        // Copies every field, cbSize included, which stays right because both records have the
        // same size; only the text pointer is then replaced.
        memcpy(&wide, description, sizeof(wide));
        wide.dwTypeData = converted;
        result = SetMenuItemInfoW(menu, item, byPosition, &wide);
        ReleaseWide(converted);
    } else {
        char* converted = Utf8ToAnsi(description->dwTypeData);
        if (!converted) {
            return FALSE;
        }
        MENUITEMINFOA ansi = *description;
        ansi.dwTypeData = converted;
        result = SetMenuItemInfoA(menu, item, byPosition, &ansi);
        ReleaseNarrow(converted);
    }
    return result;
}

HWND CreateDialogParamUtf8(HINSTANCE instance, uint32_t templateId, HWND parent, DLGPROC proc,
                           LPARAM param) {
    if (UseWideCalls) {
        // The template is named by number. MAKEINTRESOURCE keeps just the low 16 bits, so 70000
        // would select template 4464.
        return CreateDialogParamW(instance, MAKEINTRESOURCEW(templateId), parent, proc, param);
    }
    return CreateDialogParamA(instance, MAKEINTRESOURCEA(templateId), parent, proc, param);
}

INT_PTR DialogBoxParamUtf8(HINSTANCE instance, uint32_t templateId, HWND owner, DLGPROC proc,
                           LPARAM param) {
    if (UseWideCalls) {
        // Returns only once the dialog has ended; no scratch buffer is lent meanwhile, so the
        // dialog procedure can use the pooled wrappers.
        return DialogBoxParamW(instance, MAKEINTRESOURCEW(templateId), owner, proc, param);
    }
    return DialogBoxParamA(instance, MAKEINTRESOURCEA(templateId), owner, proc, param);
}

HMODULE LoadLibraryUtf8(const char* name) {
    HMODULE module;
    if (UseWideCalls) {
        WideChar* converted = Utf8ToWide(name);
        module = LoadLibraryW(converted);
        // The name is needed only during the load; the module stays loaded and its handle belongs
        // to the caller.
        ReleaseWide(converted);
    } else {
        char* converted = Utf8ToAnsi(name);
        module = LoadLibraryA(converted);
        ReleaseNarrow(converted);
    }
    return module;
}

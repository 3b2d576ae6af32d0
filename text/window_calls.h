// UTF-8 wrappers of the window manager's text-bearing calls. Each picks the W or A form
// by UseWideCalls (the message box always uses W), converts through the pool and gives
// the converted text back before it returns. Windows only.
#pragma once

#include <windows.h>
#include <cstdint>

constexpr uint32_t WindowTextReadChars = 19; // 18 characters and the terminator

int MessageBoxUtf8(HWND owner, const char* text, const char* caption, uint32_t style);
HWND CreateProbeWindow(HINSTANCE instance); // hidden "EDIT" window at the default position
BOOL SetWindowTextUtf8(HWND window, const char* text);
uint32_t GetWindowTextUtf8(HWND window, char* dest); // dest: at least 19 bytes
// The identifier is pointer-sized: an MF_POPUP item carries its pop-up menu's handle here.
BOOL AppendMenuUtf8(HMENU menu, uint32_t flags, UINT_PTR identifier, const char* item);
BOOL ModifyMenuUtf8(HMENU menu, uint32_t position, uint32_t flags, UINT_PTR identifier,
                    const char* item);
// The description's dwTypeData holds UTF-8 for a text item.
BOOL SetMenuItemInfoUtf8(HMENU menu, uint32_t item, BOOL byPosition, MENUITEMINFOA* description);
HWND CreateDialogParamUtf8(HINSTANCE instance, uint32_t templateId, HWND parent, DLGPROC proc,
                           LPARAM param);
INT_PTR DialogBoxParamUtf8(HINSTANCE instance, uint32_t templateId, HWND owner, DLGPROC proc,
                           LPARAM param);
HMODULE LoadLibraryUtf8(const char* name);

// The main window's controller: one dialog procedure for all four layout templates.
#pragma once

#include <windows.h>
#include <cstdint>

// Dialog procedure of every main-window template.
INT_PTR CALLBACK mainDialogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// Brings z-order, radio buttons, check boxes and the check marks of both menus up to
// windowState and converterState.
void syncWindow(HWND window);

// Rewrites the system menu's four layout items, each with its text and the mark of
// windowState.layout; the mark follows a layout switch this way.
void markLayoutItems(HWND window);

// A button control and the command its click posts.
struct ClickRow {
    int controlId;
    UINT command;
};

// The four check boxes and the seven radio buttons of the types, with their commands.
constexpr uint32_t ClickCommandCount = 11;
extern const ClickRow ClickCommands[ClickCommandCount];

// The command a click of a button control posts, or 0 for a control without one.
UINT clickCommand(int controlId);

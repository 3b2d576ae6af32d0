// Shared helpers of the window tests: a fresh process state, a message pump that runs the
// program's own loop body, and control and menu readers. Modal dialogs of other windows are
// answered through tests/support/dialog_watcher.h.
#pragma once

#include <windows.h>
#include <string>

#include "engine/engine.h"
#include "ui/window_state.h"

// Initial records, the bridge's flags, the roles, and this program's module as the source of
// the templates.
void resetProcessState();
// Creates the first main window in the given layout and pumps until the queue is empty.
HWND openMainWindow(uint32_t layout);
// Destroys whatever main window is left and drains the queue.
void closeMainWindow();
// Runs posted messages through the loop body; returns true when a quit message came by.
bool pump(int* exitCode = nullptr);

std::string controlText(HWND window, int id);
void typeInto(HWND window, int id, const char* text);
bool buttonChecked(HWND window, int id);
// -1 when the menu has no such item, else 1 for a check mark and 0 without.
int menuMark(HMENU menu, UINT item);
std::string menuText(HMENU menu, UINT item);
bool isTopMost(HWND window);
// Posts a key press to a control the way the keyboard would reach it.
void postKey(HWND control, WPARAM key);
// Clicks a button control (it toggles itself and notifies the window).
void click(HWND window, int id);
// Every radio button, check box and menu mark agrees with the records.
void expectMarksMatchState(HWND window);

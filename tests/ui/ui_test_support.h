// Shared helpers of the window tests: a fresh process state, a message pump that runs the
// program's own loop body, control and menu readers, and a helper thread that answers a
// modal dialog of another window.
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

// Watches for a top-level window titled `title` from a second thread and, once found, runs
// `answer` on it (from that thread). join() returns whether the window was seen.
class DialogAnswerer {
  public:
    typedef void (*Answer)(HWND dialog, void* context);
    DialogAnswerer(const char* title, Answer answer, void* context);
    ~DialogAnswerer();
    bool join();

  private:
    static DWORD WINAPI run(void* self);
    const char* title_;
    Answer answer_;
    void* context_;
    HANDLE thread_;
    volatile LONG seen_;
};

// The desktop as a person uses it, for the tests that drive Zorvane.exe under a window
// manager: real X keyboard, mouse and clipboard input through xdotool and xclip, the focus
// and windows read back from the program, and a screenshot of the screen around the
// program's windows after each step (PNG, into the build tree's screenshots folder).
// Touches the X display, the settings key and files under its own build folder only.
#pragma once

#include <windows.h>

#include <string>

#include "tests/support/host_commands.h"
#include "tests/support/zorvane_process.h"

constexpr DWORD StepWaitMs = 5000;

// The host's tools, run with a scratch folder under the test's build folder.
HostShell& host();

// xdotool key names ("Tab", "shift+Tab", "alt+r"), pressed one after another.
bool pressKeys(const std::string& keys);
// Types the text key by key.
bool typeText(const std::string& text);
// Moves the pointer to the screen point and clicks the button (1 left, 3 right).
bool clickAt(POINT point, int button = 1);
// Holds the left button at `from`, moves to `to` in steps, releases it there.
bool dragFromTo(POINT from, POINT to);
// The colour of a screen pixel as the X display shows it; CLR_INVALID when unread.
COLORREF screenPixel(POINT at);
// Puts the text on the X clipboard; the owner process ends by itself soon after.
bool copyToClipboard(const std::string& text);

POINT centerOf(HWND control);
// A point on the caption of a main window, clear of its icon and buttons.
POINT captionPoint(HWND window);

// The dialog identifier of the control that has the keyboard focus in the window's thread,
// or 0 when no control of it has the focus.
int focusedControl(HWND window);
// Clicks into the control until it has the keyboard focus (a test failure when it does not).
void focusField(HWND window, int id);
// A visible top-level window of the process whose window class is `className`
// ("#32768" a menu, "#32770" a dialog) and whose title is `title` when given.
HWND popupOf(DWORD process, const wchar_t* className, const wchar_t* title = nullptr);
bool isTopMost(HWND window);

// Zorvane.exe started with the settings it left last time, or with a fresh settings key
// of the given options word, position and text.
struct Session {
    ProgramRun run;
    HWND window = nullptr;
    Session();
    explicit Session(DWORD options, int32_t x = 80, int32_t y = 60, const wchar_t* text = nullptr);
    // The main window that replaced the current one, after a layout switch.
    HWND next();
};

// The screen around the visible windows of the process (and of a second one, when given),
// as build/.../screenshots/NAME.png.
void screenshot(DWORD process, const std::string& name, DWORD alsoProcess = 0);

// WinMain: sets the text bridge's flags, loads the settings, opens the first main window,
// runs the program's one message loop and saves the settings when it ends.
#include <windows.h>

#include "settings/settings_store.h"
#include "text/utf8_text.h"
#include "ui/control_roles.h"
#include "ui/layouts.h"
#include "ui/message_loop.h"
#include "ui/window_state.h"

constexpr DWORD WideFromMajorVersion = 5;
constexpr DWORD NtFourMajorVersion = 4;
constexpr int ExitNoWindow = 1;

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
    windowState.instance = instance;

    OSVERSIONINFOA version = {};
    version.dwOSVersionInfoSize = sizeof(version);
    GetVersionExA(&version);
    UseWideCalls = version.dwMajorVersion >= WideFromMajorVersion ||
                           (version.dwMajorVersion == NtFourMajorVersion &&
                            version.dwPlatformId == VER_PLATFORM_WIN32_NT)
                       ? 1
                       : 0;
    HasUtf8CodePage = IsValidCodePage(CP_UTF8) ? 1 : 0;

    loadSettings(windowState);
    assignControlRoles(); // also when the store could not be opened
    if (!createMainWindow())
        return ExitNoWindow;

    MSG message = {};
    // GetMessage gives -1 on failure; that ends the loop rather than spinning on it.
    while (GetMessageA(&message, nullptr, 0, 0) > 0)
        processLoopMessage(&message);

    saveSettings(windowState);
    return static_cast<int>(static_cast<uint32_t>(message.wParam));
}

// Binds comdlg32 on first use and keeps it loaded for the rest of the run: the dialog's
// shell libraries start threads of their own, so the library is never unloaded. Owns
// dialogLibrary and touches nothing else.
#include "text/dialog_library.h"

#include "text/window_calls.h"

DialogLibraryTable dialogLibrary = {};

// GetProcAddress returns a generic pointer; the cast through void* names the real type.
template <typename Function> static Function lookUp(HMODULE module, const char* name) {
    return reinterpret_cast<Function>(reinterpret_cast<void*>(GetProcAddress(module, name)));
}

bool resolveDialogLibrary() {
    DialogLibraryTable& t = dialogLibrary;
    if (t.lookedUp)
        return t.commDlgExtendedError != nullptr;
    bool found = false;
    // A known system library: loading it by name never takes a copy beside the program.
    if (HMODULE comdlg32 = LoadLibraryUtf8("comdlg32.dll")) {
        found = (t.getOpenFileNameW =
                     lookUp<decltype(t.getOpenFileNameW)>(comdlg32, "GetOpenFileNameW")) &&
                (t.getOpenFileNameA =
                     lookUp<decltype(t.getOpenFileNameA)>(comdlg32, "GetOpenFileNameA")) &&
                (t.commDlgExtendedError =
                     lookUp<decltype(t.commDlgExtendedError)>(comdlg32, "CommDlgExtendedError"));
        if (!found)
            FreeLibrary(comdlg32);
    }
    if (!found)
        t = DialogLibraryTable{};
    t.lookedUp = true;
    return found;
}

DWORD DialogExtendedError() {
    if (!resolveDialogLibrary())
        return CDERR_INITIALIZATION;
    return dialogLibrary.commDlgExtendedError();
}

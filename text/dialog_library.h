// The common-dialog library, bound on first use: the open-file dialog is needed only when
// the user picks an image, and importing comdlg32 would load it and the shell libraries it
// pulls in before the first window shows. Windows only.
#pragma once

#include <windows.h>
#include <commdlg.h>

struct DialogLibraryTable {
    bool lookedUp;
    BOOL(WINAPI* getOpenFileNameW)(OPENFILENAMEW*);
    BOOL(WINAPI* getOpenFileNameA)(OPENFILENAMEA*);
    DWORD(WINAPI* commDlgExtendedError)();
};

extern DialogLibraryTable dialogLibrary;

// Loads comdlg32 and looks up its calls, once; false when the library or a call is missing.
bool resolveDialogLibrary();
// The library's CommDlgExtendedError; CDERR_INITIALIZATION when the library is missing,
// since then the dialog failed before it began.
DWORD DialogExtendedError();

// The UTF-8 wrapper of the open-file dialog, and the texts of the box that reports a chosen
// path too long for the caller's buffer. Windows only.
#pragma once

#include <windows.h>
#include <commdlg.h>

extern const char PathTooLongText[];
extern const char DialogErrorCaption[];

// The record's texts are UTF-8 and its sizes and offsets count UTF-8 bytes. A chosen path
// that does not fit the caller's buffer shows the box and fails the call.
BOOL GetOpenFileNameUtf8(OPENFILENAMEA* record);

// UTF-8 wrappers of the current-directory, registry and open-file-dialog calls (and, through
// file_open.h, of file opening). Callers state and receive sizes and text positions in bytes of
// UTF-8. Windows only.
#pragma once

#include <windows.h>
#include <commdlg.h>
#include <cstdint>
#include <cstdio>

#include "text/file_open.h" // the file opening and status calls

constexpr LSTATUS ErrorMoreData = 234;      // ERROR_MORE_DATA
constexpr LSTATUS ErrorNotEnoughMemory = 8; // ERROR_NOT_ENOUGH_MEMORY

uint32_t GetCurrentDirectoryUtf8(uint32_t size, char* buffer);
LSTATUS RegCreateKeyExUtf8(HKEY root, const char* subkey, DWORD reserved, const char* keyClass,
                           DWORD options, REGSAM access, const SECURITY_ATTRIBUTES* security,
                           HKEY* key, DWORD* disposition);
LSTATUS RegSetValueExUtf8(HKEY key, const char* name, DWORD reserved, DWORD type, const BYTE* data,
                          DWORD size);
LSTATUS RegQueryValueExUtf8(HKEY key, const char* name, DWORD* reserved, DWORD* type, BYTE* data,
                            DWORD* size);
// The record's texts are UTF-8 and its sizes count UTF-8 bytes.
BOOL GetOpenFileNameUtf8(OPENFILENAMEA* record);

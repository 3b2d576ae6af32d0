// UTF-8 wrappers of the registry calls. Callers state and receive the sizes of string values
// in bytes of UTF-8; other values pass as raw bytes. Windows only.
#pragma once

#include <windows.h>

LSTATUS RegCreateKeyExUtf8(HKEY root, const char* subkey, DWORD reserved, const char* keyClass,
                           DWORD options, REGSAM access, const SECURITY_ATTRIBUTES* security,
                           HKEY* key, DWORD* disposition);
LSTATUS RegSetValueExUtf8(HKEY key, const char* name, DWORD reserved, DWORD type, const BYTE* data,
                          DWORD size);
LSTATUS RegQueryValueExUtf8(HKEY key, const char* name, DWORD* reserved, DWORD* type, BYTE* data,
                            DWORD* size);

// UTF-8 wrappers of the file and current-directory calls. Callers state and receive sizes in
// bytes of UTF-8. Windows only.
#pragma once

#include <windows.h>
#include <cstdint>
#include <cstdio>

FILE* OpenFileUtf8(const char* path, const char* mode);
uint32_t GetCurrentDirectoryUtf8(uint32_t size, char* buffer);

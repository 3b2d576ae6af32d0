// UTF-8 wrappers of the current-directory call and, through file_open.h, of file opening
// and status. Callers state and receive sizes in bytes of UTF-8. Windows only.
#pragma once

#include <windows.h>
#include <cstdint>
#include <cstdio>

#include "text/file_open.h" // the file opening and status calls

uint32_t GetCurrentDirectoryUtf8(uint32_t size, char* buffer);

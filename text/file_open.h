// UTF-8 wrappers of the C runtime's file opening and file status calls. Windows only; they
// need nothing but the kernel's conversions, so a console program can take them without the
// window and dialog calls beside them.
#pragma once

#include <cstdio>
#include <sys/stat.h>
#include <sys/types.h>

FILE* OpenFileUtf8(const char* path, const char* mode);
// _stat64 on a UTF-8 path: 0 on success, -1 with errno set otherwise.
int StatFileUtf8(const char* path, struct _stat64* status);

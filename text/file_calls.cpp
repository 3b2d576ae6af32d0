// UTF-8 wrapper of the current-directory call (file opening is in file_open.cpp). The
// directory is given back with its size in UTF-8 bytes, whatever the platform counts in.
// Every working copy is released before the wrapper returns. Touches the text pool and the
// kernel's directory call.
#include "text/file_calls.h"

#include "text/text_convert.h"

#include <cstring>

uint32_t GetCurrentDirectoryUtf8(uint32_t size, char* buffer) {
    if (!buffer) {
        return 0;
    }
    if (size > 0) {
        buffer[0] = 0;
    }
    uint32_t length = 0;
    char* utf8;
    if (UseWideCalls) {
        DWORD needed = GetCurrentDirectoryW(0, nullptr);
        if (needed == 0) {
            return 0;
        }
        WideChar* read = BorrowWide(WideScratch, WideScratchBusy, needed);
        if (!read) {
            return 0;
        }
        DWORD got = GetCurrentDirectoryW(needed, read);
        if (got == 0 || got >= needed) { // failed, or the directory grew in between
            ReleaseWide(read);
            return 0;
        }
        utf8 = WideToUtf8(read, &length);
        ReleaseWide(read);
    } else {
        DWORD needed = GetCurrentDirectoryA(0, nullptr);
        if (needed == 0) {
            return 0;
        }
        char* read = BorrowNarrow(AnsiScratch, AnsiScratchBusy, needed);
        if (!read) {
            return 0;
        }
        DWORD got = GetCurrentDirectoryA(needed, read);
        if (got == 0 || got >= needed) {
            ReleaseNarrow(read);
            return 0;
        }
        utf8 = AnsiToUtf8(read, &length);
        ReleaseNarrow(read);
    }
    if (!utf8) {
        return 0;
    }
    if (length > size) {
        ReleaseNarrow(utf8);
        return length;
    }
    memcpy(buffer, utf8, length);
    ReleaseNarrow(utf8);
    return length - 1;
}

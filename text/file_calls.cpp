// UTF-8 wrappers of the file and current-directory calls. The directory is given back with
// its size in UTF-8 bytes, whatever the platform counts in. Every working copy is released
// before a wrapper returns. Touches the text pool, the C heap and streams, and the kernel's
// directory call.
#include "text/file_calls.h"

#include "text/text_convert.h"

#include <cstdlib>
#include <cstring>

FILE* OpenFileUtf8(const char* path, const char* mode) {
    if (!path || !mode) {
        return nullptr;
    }
    FILE* stream = nullptr;
    if (UseWideCalls) {
        WideChar* widePath = Utf8ToWide(path);
        WideChar* wideMode = Utf8ToWideHeap(mode, nullptr);
        if (widePath && wideMode) {
            stream = _wfopen(widePath, wideMode);
        }
        ReleaseWide(widePath);
        free(wideMode);
    } else {
        char* ansiPath = Utf8ToAnsi(path);
        if (ansiPath) {
            stream = fopen(ansiPath, mode); // mode strings are plain ASCII
        }
        ReleaseNarrow(ansiPath);
    }
    return stream;
}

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
        WideChar* read;
        if (!WideScratchBusy && needed <= ScratchCapacity) {
            WideScratchBusy = 1;
            read = WideScratch;
        } else {
            read = static_cast<WideChar*>(malloc(needed * sizeof(WideChar)));
            if (!read) {
                return 0;
            }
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
        char* read;
        if (!AnsiScratchBusy && needed <= ScratchCapacity) {
            AnsiScratchBusy = 1;
            read = AnsiScratch;
        } else {
            read = static_cast<char*>(malloc(needed));
            if (!read) {
                return 0;
            }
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

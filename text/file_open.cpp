// UTF-8 wrappers of fopen and _stat64: the path goes through the pooled conversion to the
// W form of the call (or the A form without wide calls), and the working copy is released
// before a wrapper returns. Touches the text pool, the C heap and the files it is given.
#include "text/file_open.h"

#include "text/text_convert.h"

#include <cerrno>
#include <cstdlib>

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

int StatFileUtf8(const char* path, struct _stat64* status) {
    if (!path || !status) {
        errno = EINVAL;
        return -1;
    }
    int result = -1;
    if (UseWideCalls) {
        WideChar* widePath = Utf8ToWide(path);
        if (widePath) {
            result = _wstat64(widePath, status);
        } else {
            errno = ENOMEM;
        }
        ReleaseWide(widePath);
    } else {
        char* ansiPath = Utf8ToAnsi(path);
        if (ansiPath) {
            result = _stat64(ansiPath, status);
        } else {
            errno = ENOMEM;
        }
        ReleaseNarrow(ansiPath);
    }
    return result;
}

// Standard-stream set-up, the Windows arguments, raw reads and the opening of files, for
// POSIX systems and Windows. Touches only the process's standard streams, the text bridge's
// flags (Windows) and the files it opens.
#include "cli/platform_io.h"

#include <cerrno>
#include <climits>
#include <cstdio>

#include <sys/stat.h>
#include <sys/types.h>

#ifdef _WIN32
#include <windows.h>
#include <fcntl.h>
#include <io.h>
#include <cstdlib>

#include "text/file_open.h"
#include "text/text_convert.h"

void prepareStandardStreams() {
    _setmode(_fileno(stdin), _O_BINARY);
    _setmode(_fileno(stdout), _O_BINARY);
}

// A 64-bit program runs on NT only, where every W call exists.
char** takeWideArguments(int argc, wchar_t** arguments) {
    UseWideCalls = 1;
    HasUtf8CodePage = IsValidCodePage(CP_UTF8) ? 1 : 0;
    char** converted = static_cast<char**>(calloc(static_cast<size_t>(argc) + 1, sizeof(char*)));
    if (converted == nullptr)
        return nullptr;
    for (int i = 0; i < argc; i++) {
        converted[i] = WideToUtf8Heap(arguments[i], nullptr);
        if (converted[i] == nullptr)
            return nullptr;
    }
    return converted;
}

long readInput(int fd, char* buffer, size_t size) {
    const unsigned int wanted = size < INT_MAX ? static_cast<unsigned int>(size) : INT_MAX;
    return _read(fd, buffer, wanted);
}

// Windows has no FIFOs to wait on; its devices (CON, NUL, COM1) report no regular status.
OpenResult openRegularFile(const char* path, FILE** stream, int* error) {
    struct _stat64 status;
    if (StatFileUtf8(path, &status) != 0) {
        *error = errno;
        return OpenFailed;
    }
    if ((status.st_mode & _S_IFMT) != _S_IFREG)
        return NotRegularFile;
    *stream = OpenFileUtf8(path, "rb");
    if (*stream == nullptr) {
        *error = errno;
        return OpenFailed;
    }
    return Opened;
}
#else
#include <fcntl.h>
#include <unistd.h>

void prepareStandardStreams() {}

long readInput(int fd, char* buffer, size_t size) {
    for (;;) {
        const ssize_t count = read(fd, buffer, size);
        if (count >= 0 || errno != EINTR)
            return static_cast<long>(count);
    }
}

// Opened without waiting (a FIFO with no writer would block open() itself), then judged by
// what the descriptor is, so nothing can be swapped in between.
OpenResult openRegularFile(const char* path, FILE** stream, int* error) {
    const int fd = open(path, O_RDONLY | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) {
        *error = errno;
        return OpenFailed;
    }
    struct stat status;
    if (fstat(fd, &status) != 0) {
        *error = errno;
        close(fd);
        return OpenFailed;
    }
    if (!S_ISREG(status.st_mode)) {
        close(fd);
        return NotRegularFile;
    }
    const int flags = fcntl(fd, F_GETFL);
    if (flags >= 0)
        fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    *stream = fdopen(fd, "rb");
    if (*stream == nullptr) {
        *error = errno;
        close(fd);
        return OpenFailed;
    }
    return Opened;
}
#endif

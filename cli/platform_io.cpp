// Standard-stream set-up, the Windows arguments, raw reads and the opening and creating of
// files, for POSIX systems and Windows. Touches only the process's standard streams, the text bridge's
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

// CreateFileW without truncation, so the file can be compared with the input before it is
// emptied; the kernel's file index tells one file from another.
CreateResult createOutputFile(const char* path, bool replace, FILE* input, FILE** stream,
                              int* error) {
    wchar_t* wide = Utf8ToWideHeap(path, nullptr);
    if (wide == nullptr) {
        *error = EINVAL;
        return CreateFailed;
    }
    HANDLE file = CreateFileW(wide, GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                              replace ? OPEN_ALWAYS : CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    free(wide);
    if (file == INVALID_HANDLE_VALUE) {
        const DWORD code = GetLastError();
        if (code == ERROR_FILE_EXISTS || code == ERROR_ALREADY_EXISTS)
            return CreateExists;
        *error = code == ERROR_ACCESS_DENIED ? EACCES : code == ERROR_PATH_NOT_FOUND ? ENOENT : EIO;
        return CreateFailed;
    }
    if (GetFileType(file) != FILE_TYPE_DISK) {
        CloseHandle(file);
        return CreateNotRegular;
    }
    BY_HANDLE_FILE_INFORMATION mine, theirs;
    const HANDLE inputHandle =
        input != nullptr ? reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(input))) : nullptr;
    if (inputHandle != nullptr && GetFileInformationByHandle(file, &mine) &&
        GetFileInformationByHandle(inputHandle, &theirs) &&
        mine.dwVolumeSerialNumber == theirs.dwVolumeSerialNumber &&
        mine.nFileIndexHigh == theirs.nFileIndexHigh &&
        mine.nFileIndexLow == theirs.nFileIndexLow) {
        CloseHandle(file);
        return CreateIsInput;
    }
    if (!SetEndOfFile(file)) {
        CloseHandle(file);
        *error = EIO;
        return CreateFailed;
    }
    const int fd = _open_osfhandle(reinterpret_cast<intptr_t>(file), _O_WRONLY | _O_BINARY);
    *stream = fd >= 0 ? _fdopen(fd, "wb") : nullptr;
    if (*stream == nullptr) {
        if (fd >= 0)
            _close(fd);
        else
            CloseHandle(file);
        *error = EIO;
        return CreateFailed;
    }
    return Created;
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
// Opened without truncation and without waiting, then judged by what the descriptor is:
// a FIFO or device is refused, and so is the input file itself, before anything is lost.
CreateResult createOutputFile(const char* path, bool replace, FILE* input, FILE** stream,
                              int* error) {
    const int fd =
        open(path, O_WRONLY | O_CREAT | O_NONBLOCK | O_NOCTTY | (replace ? 0 : O_EXCL), 0666);
    if (fd < 0) {
        if (errno == EEXIST)
            return CreateExists;
        *error = errno;
        return CreateFailed;
    }
    struct stat mine, theirs;
    CreateResult result = Created;
    if (fstat(fd, &mine) != 0) {
        *error = errno;
        result = CreateFailed;
    } else if (!S_ISREG(mine.st_mode)) {
        result = CreateNotRegular;
    } else if (input != nullptr && fstat(fileno(input), &theirs) == 0 &&
               mine.st_dev == theirs.st_dev && mine.st_ino == theirs.st_ino) {
        result = CreateIsInput;
    } else if (ftruncate(fd, 0) != 0) {
        *error = errno;
        result = CreateFailed;
    }
    if (result == Created) {
        const int flags = fcntl(fd, F_GETFL);
        if (flags >= 0)
            fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
        *stream = fdopen(fd, "wb");
        if (*stream != nullptr)
            return Created;
        *error = errno;
        result = CreateFailed;
    }
    close(fd);
    return result;
}
#endif

// Standard-stream set-up and raw reads, for POSIX systems and Windows. Touches only the
// process's standard streams.
#include "cli/platform_io.h"

#include <cerrno>
#include <climits>
#include <cstdio>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>

void prepareStandardStreams() {
    _setmode(_fileno(stdin), _O_BINARY);
    _setmode(_fileno(stdout), _O_BINARY);
}

long readInput(int fd, char* buffer, size_t size) {
    const unsigned int wanted = size < INT_MAX ? static_cast<unsigned int>(size) : INT_MAX;
    return _read(fd, buffer, wanted);
}
#else
#include <unistd.h>

void prepareStandardStreams() {}

long readInput(int fd, char* buffer, size_t size) {
    for (;;) {
        const ssize_t count = read(fd, buffer, size);
        if (count >= 0 || errno != EINTR)
            return static_cast<long>(count);
    }
}
#endif

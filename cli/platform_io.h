// The few platform calls zorvane-cli needs: binary standard streams on Windows (line ends
// are handled by the program), reading whatever input is available, and opening an image
// file without waiting on a pipe or a device.
#pragma once

#include <cstddef>
#include <cstdio>

void prepareStandardStreams();
// Bytes read (at most size), 0 at end of input, negative on a read error.
long readInput(int fd, char* buffer, size_t size);

enum OpenResult {
    Opened,
    OpenFailed, // error holds the errno value
    NotRegularFile,
};

// Opens a regular file for reading. A FIFO, socket, device or directory is refused at once,
// before anything could wait on it.
OpenResult openRegularFile(const char* path, FILE** stream, int* error);

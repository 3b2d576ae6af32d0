// The few platform calls zorvane-cli needs: binary standard streams on Windows (line ends
// are handled by the program), the arguments as UTF-8 on Windows, reading whatever input is
// available, opening a file without waiting on a pipe or a device, and creating the one file
// a subcommand writes without ever emptying the file it reads.
#pragma once

#include <cstddef>
#include <cstdio>

void prepareStandardStreams();

#ifdef _WIN32
// The UTF-16 arguments wmain receives, as UTF-8 (argc entries and a null, on the heap, kept
// for the whole run), with the text bridge set up for the UTF-8 file calls. Null when they
// could not be converted.
char** takeWideArguments(int argc, wchar_t** arguments);
#endif
// Bytes read (at most size), 0 at end of input, negative on a read error.
long readInput(int fd, char* buffer, size_t size);

// How a loop over standard input that writes as it reads ended.
enum InputResult { InputDone, InputReadFailed, InputWriteFailed };

enum OpenResult {
    Opened,
    OpenFailed, // error holds the errno value
    NotRegularFile,
};

// Opens a regular file (a UTF-8 path) for reading. A FIFO, socket, device or directory is
// refused at once, before anything could wait on it.
OpenResult openRegularFile(const char* path, FILE** stream, int* error);

enum CreateResult {
    Created,
    CreateExists,     // the file exists and replace was not asked for
    CreateNotRegular, // it exists and is no regular file
    CreateIsInput,    // it is the file the run reads (the one stream given)
    CreateFailed,     // error holds the errno value
};

// Opens a file (a UTF-8 path) for writing: a new one, or with replace an existing regular
// file, emptied only once it is known not to be the file behind input (null: none).
CreateResult createOutputFile(const char* path, bool replace, FILE* input, FILE** stream,
                              int* error);

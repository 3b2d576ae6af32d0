// The few platform calls zorvane-cli needs: binary standard streams on Windows (line ends
// are handled by the program) and reading whatever input is available.
#pragma once

#include <cstddef>

void prepareStandardStreams();
// Bytes read (at most size), 0 at end of input, negative on a read error.
long readInput(int fd, char* buffer, size_t size);

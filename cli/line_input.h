// Addresses from standard input, one per line: read in fixed chunks, split at LF (a CR
// before it is part of the line end), each line converted as soon as it is complete.
// Output is flushed whenever the next read may wait, so results stream. Constant memory.
#pragma once

#include <cstddef>

#include "cli/address_converter.h"

constexpr size_t InputChunkSize = 64 * 1024;

struct LineSplitter {
    bool inLine = false;    // a line has begun and not ended yet
    bool pendingCr = false; // the last piece ended in CR; the next byte decides
};

void feedLines(AddressConverter& converter, LineSplitter& splitter, const char* bytes,
               size_t count);
void finishLines(AddressConverter& converter, LineSplitter& splitter); // at end of input

// Converts every line of the descriptor; false when reading failed.
bool convertInputLines(AddressConverter& converter, int fd);

// Addresses from standard input, one per line: read in fixed chunks, split at LF (a CR
// before it is part of the line end). A line inside one chunk converts in place; one split
// between chunks is carried in pieces. Output is flushed whenever the next read may wait,
// so results stream. Constant memory.
#pragma once

#include <cstddef>
#include <cstdint>

#include "cli/address_converter.h"
#include "cli/platform_io.h"

constexpr size_t InputChunkSize = 64 * 1024;

struct LineSplitter {
    bool inLine = false;    // a line has begun in an earlier piece and not ended yet
    bool pendingCr = false; // the last piece ended in CR; the next byte decides
    uint64_t lineNumber = 0;
};

void feedLines(AddressConverter& converter, LineSplitter& splitter, const char* bytes,
               size_t count);
void finishLines(AddressConverter& converter, LineSplitter& splitter); // at end of input

// Converts every line of the descriptor, stopping at the first failed write.
InputResult convertInputLines(AddressConverter& converter, int fd);

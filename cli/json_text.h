// JSON string output for zorvane-cli: escapes quotes, backslashes and control characters,
// passes well-formed UTF-8 through and writes U+FFFD for every ill-formed sequence, so the
// output is valid JSON whatever bytes the input held. Text may arrive in pieces; a
// character split between two pieces is carried over.
#pragma once

#include <cstddef>
#include <cstdint>

#include "cli/output_buffer.h"

struct JsonStringWriter {
    uint8_t pending[4]; // the bytes of an incomplete UTF-8 character so far
    uint32_t pendingCount;
    uint32_t needed; // continuation bytes still to come
    uint8_t lower;   // the range the next continuation byte must lie in
    uint8_t upper;
};

void beginJsonString(OutputBuffer& out, JsonStringWriter& writer);
void writeJsonBytes(OutputBuffer& out, JsonStringWriter& writer, const char* bytes, size_t count);
void endJsonString(OutputBuffer& out, JsonStringWriter& writer);

// A whole NUL-terminated text as one JSON string.
void writeJsonString(OutputBuffer& out, const char* text);

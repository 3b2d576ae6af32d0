// Block-buffered standard output for zorvane-cli: results gather in one fixed buffer and go
// out a block at a time, or sooner when the caller flushes (before it waits for input); and
// the grouped counts ("1,234 bytes") the summary lines share.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>

constexpr size_t OutputBufferSize = 64 * 1024;

struct OutputBuffer {
    FILE* stream = nullptr;
    size_t used = 0;
    bool failed = false; // a write failed; later output is dropped
    char data[OutputBufferSize];
};

void startOutput(OutputBuffer& out, FILE* stream);
void outputBytes(OutputBuffer& out, const char* bytes, size_t count);
void outputText(OutputBuffer& out, const char* text);
void outputDecimal(OutputBuffer& out, uint64_t value);
bool flushOutput(OutputBuffer& out); // false once any write failed
// 1,234,567: digits grouped by thousands, as counts of bytes and records are written.
void outputGrouped(OutputBuffer& out, uint64_t value);
// "1 record" or "2 records": the grouped count, a blank and the word for it.
void outputCount(OutputBuffer& out, uint64_t count, const char* one, const char* many);

// Room for count more bytes (at most OutputBufferSize) in one piece: flushes first when the
// buffer has less. Write there, then hand the end of what was written to outputCommit.
inline char* outputSpace(OutputBuffer& out, size_t count) {
    if (OutputBufferSize - out.used < count)
        flushOutput(out);
    return out.data + out.used;
}
inline void outputCommit(OutputBuffer& out, const char* end) {
    out.used = static_cast<size_t>(end - out.data);
}

inline void outputChar(OutputBuffer& out, char c) {
    if (out.used == OutputBufferSize)
        flushOutput(out);
    out.data[out.used++] = c;
}

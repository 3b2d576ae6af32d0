// Block-buffered standard output for zorvane-cli: results gather in one fixed buffer and go
// out a block at a time, or sooner when the caller flushes (before it waits for input).
#pragma once

#include <cstddef>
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
void outputDecimal(OutputBuffer& out, unsigned long value);
bool flushOutput(OutputBuffer& out); // false once any write failed

inline void outputChar(OutputBuffer& out, char c) {
    if (out.used == OutputBufferSize)
        flushOutput(out);
    out.data[out.used++] = c;
}

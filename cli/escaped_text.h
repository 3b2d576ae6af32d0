// Outside text in zorvane-cli's messages: a rejected address or code and a file name go to
// a terminal, so control bytes (C0, DEL, C1) and bytes that are no well-formed UTF-8 are
// written as \xHH, never raw. Everything else passes as it is.
#pragma once

#include <cstddef>
#include <cstdio>

// Bytes escapeText may write for count bytes of text.
constexpr size_t escapedSize(size_t count) {
    return 4 * count;
}
// Writes the text to dest (room for escapedSize(count)); returns the bytes written.
size_t escapeText(char* dest, const char* bytes, size_t count);
bool needsEscape(const char* bytes, size_t count);

// A file name in a message, as "tool: NAME: reason" has it: as it is when nothing in it
// needs an escape, else in single quotes with the escapes.
void writeFileName(FILE* stream, const char* name);
// The same into an output buffer's line (info's file: line, patch's headings).
struct OutputBuffer;
void outputFileName(OutputBuffer& out, const char* name);

// Block-buffered standard output: the one buffer, its flushing and the write-error flag, and
// the grouped counts written into it.
// Touches only the buffer and its stream.
#include "cli/output_buffer.h"

#include <cstring>

#include "cli/text_writers.h"

// Gathers output in one memory block and hands it to the stream when the block is full or a flush
// is asked for. The text and number writers share that block, which startOutput must first tie to
// a stream. A write error is remembered rather than reported at once, so callers learn of it from
// flushOutput's result.
void startOutput(OutputBuffer& out, FILE* stream) {
    out.stream = stream;
    out.used = 0;
    out.failed = false;
}

bool flushOutput(OutputBuffer& out) {
    if (out.used > 0 && !out.failed) {
        if (fwrite(out.data, 1, out.used, out.stream) != out.used)
            out.failed = true;
    }
    // Emptied even after a failure, so outputBytes finds room after each flush and its loop ends.
    out.used = 0;
    if (!out.failed && fflush(out.stream) != 0)
        out.failed = true;
    return !out.failed;
}

void outputBytes(OutputBuffer& out, const char* bytes, size_t count) {
    while (count > 0) {
        if (out.used == OutputBufferSize)
            flushOutput(out);
        size_t room = OutputBufferSize - out.used;
        size_t part = count < room ? count : room;
        memcpy(out.data + out.used, bytes, part);
        out.used += part;
        bytes += part;
        count -= part;
    }
}

void outputText(OutputBuffer& out, const char* text) {
    outputBytes(out, text, strlen(text));
}

void outputDecimal(OutputBuffer& out, uint64_t value) {
    char digits[DecimalDigitLimit];
    outputBytes(out, digits, static_cast<size_t>(putDecimal(digits, value) - digits));
}

constexpr size_t GroupedTextSize = 32; // 20 digits and their commas

void outputGrouped(OutputBuffer& out, uint64_t value) {
    char digits[GroupedTextSize];
    size_t count = 0;
    do {
        // Digits come last first, so every fourth place takes a comma: 1234 is stored as 432,1 and
        // sent backwards as 1,234.
        if (count % 4 == 3)
            digits[count++] = ',';
        digits[count++] = static_cast<char>('0' + value % 10);
        value /= 10;
    } while (value != 0);
    while (count > 0)
        outputChar(out, digits[--count]);
}

void outputCount(OutputBuffer& out, uint64_t count, const char* one, const char* many) {
    outputGrouped(out, count);
    outputChar(out, ' ');
    outputText(out, count == 1 ? one : many);
}

// Line splitting of standard input and the read loop around it. Touches the converter it
// is given, its output and one fixed read buffer.
#include "cli/line_input.h"

#include <cstring>

#include "cli/platform_io.h"

static void startLine(AddressConverter& converter, LineSplitter& splitter) {
    if (!splitter.inLine) {
        beginAddress(converter);
        splitter.inLine = true;
    }
}

static void endLine(AddressConverter& converter, LineSplitter& splitter) {
    endAddress(converter);
    splitter.inLine = false;
}

void feedLines(AddressConverter& converter, LineSplitter& splitter, const char* bytes,
               size_t count) {
    const char* p = bytes;
    const char* end = bytes + count;
    while (p < end) {
        startLine(converter, splitter);
        if (splitter.pendingCr) {
            splitter.pendingCr = false;
            if (*p == '\n') {
                p++;
                endLine(converter, splitter);
                continue;
            }
            addAddressBytes(converter, "\r", 1); // a CR inside the line
        }
        const char* lineFeed = static_cast<const char*>(memchr(p, '\n', end - p));
        if (lineFeed == nullptr) {
            size_t length = end - p;
            if (p[length - 1] == '\r') {
                splitter.pendingCr = true;
                length--;
            }
            addAddressBytes(converter, p, length);
            return;
        }
        size_t length = lineFeed - p;
        if (length > 0 && p[length - 1] == '\r')
            length--;
        addAddressBytes(converter, p, length);
        endLine(converter, splitter);
        p = lineFeed + 1;
    }
}

void finishLines(AddressConverter& converter, LineSplitter& splitter) {
    if (!splitter.inLine)
        return; // the input ended with its last line end, or was empty
    if (splitter.pendingCr) {
        splitter.pendingCr = false;
        addAddressBytes(converter, "\r", 1); // a lone CR is no line end
    }
    endLine(converter, splitter);
}

bool convertInputLines(AddressConverter& converter, int fd) {
    static char chunk[InputChunkSize];
    LineSplitter splitter;
    for (;;) {
        const long count = readInput(fd, chunk, sizeof chunk);
        if (count < 0)
            return false;
        if (count == 0)
            break;
        feedLines(converter, splitter, chunk, static_cast<size_t>(count));
        // The next read may wait for more input: show what is done so far.
        flushOutput(*converter.out);
    }
    finishLines(converter, splitter);
    return true;
}

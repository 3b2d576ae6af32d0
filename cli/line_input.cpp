// Line splitting of standard input and the read loop around it. Touches the converter it
// is given, its output and one fixed read buffer.
#include "cli/line_input.h"

#include <cstring>

#include "cli/platform_io.h"
#include "cli/stream_start.h"

// The rest of a piece holds no LF: the line goes on in the next piece. A CR at its end may
// be half of a CR LF.
static void carryRest(AddressConverter& converter, LineSplitter& splitter, const char* p,
                      size_t length) {
    if (p[length - 1] == '\r') {
        splitter.pendingCr = true;
        length--;
    }
    addAddressBytes(converter, p, length);
}

static size_t lineLength(const char* p, const char* lineFeed) {
    size_t length = static_cast<size_t>(lineFeed - p);
    if (length > 0 && p[length - 1] == '\r')
        length--;
    return length;
}

void feedLines(AddressConverter& converter, LineSplitter& splitter, const char* bytes,
               size_t count) {
    const char* p = bytes;
    const char* end = bytes + count;
    if (p < end && splitter.inLine) {
        if (splitter.pendingCr) {
            splitter.pendingCr = false;
            if (*p == '\n') {
                p++;
                splitter.inLine = false;
                endAddress(converter);
            } else {
                addAddressBytes(converter, "\r", 1); // a CR inside the line
            }
        }
        if (splitter.inLine) {
            const char* lineFeed = static_cast<const char*>(memchr(p, '\n', end - p));
            if (lineFeed == nullptr) {
                carryRest(converter, splitter, p, end - p);
                return;
            }
            addAddressBytes(converter, p, lineLength(p, lineFeed));
            splitter.inLine = false;
            endAddress(converter);
            p = lineFeed + 1;
        }
    }
    while (p < end) {
        const char* lineFeed = static_cast<const char*>(memchr(p, '\n', end - p));
        splitter.lineNumber++;
        if (lineFeed == nullptr) {
            beginAddress(converter, splitter.lineNumber);
            splitter.inLine = true;
            carryRest(converter, splitter, p, end - p);
            return;
        }
        convertAddress(converter, p, lineLength(p, lineFeed), splitter.lineNumber);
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
    splitter.inLine = false;
    endAddress(converter);
}

InputResult convertInputLines(AddressConverter& converter, int fd) {
    static char chunk[InputChunkSize];
    LineSplitter splitter;
    StreamStart start = StartPlain;
    long count = readStreamStart(fd, chunk, sizeof chunk, start);
    if (start == StartUtf16)
        return InputUtf16;
    size_t skipped = start == StartUtf8Mark ? Utf8MarkLength : 0;
    for (;;) {
        if (count < 0)
            return InputReadFailed;
        if (count == 0)
            break;
        feedLines(converter, splitter, chunk + skipped, static_cast<size_t>(count) - skipped);
        skipped = 0;
        // The next read may wait for more input: show what is done so far.
        if (!flushOutput(*converter.out))
            return InputWriteFailed;
        count = readInput(fd, chunk, sizeof chunk);
    }
    finishLines(converter, splitter);
    return InputDone;
}

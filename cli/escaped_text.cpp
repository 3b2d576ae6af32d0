// Escaping of outside text for messages and result lines: one scan that passes printable
// ASCII and well-formed UTF-8 (C1 controls aside) and writes every other byte as \xHH.
// Touches only the buffers and streams it is given.
#include "cli/escaped_text.h"

#include <cstdint>
#include <cstring>

#include "cli/output_buffer.h"
#include "cli/text_writers.h"
#include "cli/utf8_lead.h"

constexpr uint8_t Delete = 0x7F;
constexpr uint8_t C1Lead = 0xC2; // U+0080-U+009F: C2 80 to C2 9F
constexpr uint8_t C1Last = 0x9F;
constexpr size_t EscapeChunk = 1024; // text escaped per piece on its way to a stream

// The bytes of the character at p that may pass as they are, or 0 when p[0] needs an escape.
static size_t passingLength(const uint8_t* p, size_t count) {
    const uint8_t c = p[0];
    if (c < 0x80)
        return c >= 0x20 && c != Delete ? 1 : 0;
    uint32_t needed;
    uint8_t lower, upper;
    if (!utf8Lead(c, needed, lower, upper) || needed >= count)
        return 0;
    for (uint32_t i = 1; i <= needed; i++) {
        if (p[i] < lower || p[i] > upper)
            return 0;
        lower = 0x80;
        upper = 0xBF;
    }
    if (c == C1Lead && p[1] <= C1Last)
        return 0;
    return needed + 1;
}

size_t escapeText(char* dest, const char* bytes, size_t count) {
    const uint8_t* p = reinterpret_cast<const uint8_t*>(bytes);
    char* at = dest;
    size_t i = 0;
    while (i < count) {
        const size_t length = passingLength(p + i, count - i);
        if (length > 0) {
            memcpy(at, p + i, length);
            at += length;
            i += length;
            continue;
        }
        *at++ = '\\';
        *at++ = 'x';
        at = putHexDigits(at, p[i], 2);
        i++;
    }
    return static_cast<size_t>(at - dest);
}

bool needsEscape(const char* bytes, size_t count) {
    const uint8_t* p = reinterpret_cast<const uint8_t*>(bytes);
    size_t i = 0;
    while (i < count) {
        const size_t length = passingLength(p + i, count - i);
        if (length == 0)
            return true;
        i += length;
    }
    return false;
}

// The text escaped piece by piece; a character is never cut, since a piece ends only
// where one may (the scan restarts at each piece, so a split one would read as invalid).
template <typename Sink> static void escapeInPieces(const char* text, Sink sink) {
    static char escaped[escapedSize(EscapeChunk + 4)];
    const uint8_t* p = reinterpret_cast<const uint8_t*>(text);
    const size_t count = strlen(text);
    size_t start = 0;
    while (start < count) {
        size_t end = start;
        while (end < count && end - start < EscapeChunk) {
            const size_t length = passingLength(p + end, count - end);
            end += length > 0 ? length : 1;
        }
        sink(escaped, escapeText(escaped, text + start, end - start));
        start = end;
    }
}

void writeFileName(FILE* stream, const char* name) {
    if (!needsEscape(name, strlen(name))) {
        fputs(name, stream);
        return;
    }
    fputc('\'', stream);
    escapeInPieces(name, [stream](const char* bytes, size_t n) { fwrite(bytes, 1, n, stream); });
    fputc('\'', stream);
}

void outputFileName(OutputBuffer& out, const char* name) {
    if (!needsEscape(name, strlen(name))) {
        outputText(out, name);
        return;
    }
    outputChar(out, '\'');
    escapeInPieces(name, [&out](const char* bytes, size_t n) { outputBytes(out, bytes, n); });
    outputChar(out, '\'');
}

// Recognition of byte-order marks at the start of standard input. Touches the buffer it is
// given and standard error.
#include "cli/stream_start.h"

#include <cstdio>
#include <cstring>

#include "cli/platform_io.h"
#include "cli/usage.h"

// Decides how a text on standard input starts by gathering bytes until a mark is complete or ruled
// out. readStreamStart asks isMark for a whole mark first and beginsMark for a partial one, and
// reads again only while a partial one remains. The bytes stay in the caller's buffer, mark
// included. The marks hold no zero byte, so strlen gives their lengths.
static const char Utf8Mark[] = "\xEF\xBB\xBF";
static const char Utf16LittleMark[] = "\xFF\xFE";
static const char Utf16BigMark[] = "\xFE\xFF";

// Compares only the bytes both sides have, so a lone FF matches FF FE. A count of 0 matches every
// mark, which is why the caller tests for it.
static bool beginsMark(const char* bytes, size_t count, const char* mark) {
    const size_t length = strlen(mark);
    return memcmp(bytes, mark, count < length ? count : length) == 0;
}

static bool isMark(const char* bytes, size_t count, const char* mark) {
    const size_t length = strlen(mark);
    return count >= length && memcmp(bytes, mark, length) == 0;
}

long readStreamStart(int fd, char* buffer, size_t size, StreamStart& start) {
    size_t count = 0;
    for (;;) {
        const long n = readInput(fd, buffer + count, size - count);
        if (n < 0)
            return n;
        count += static_cast<size_t>(n);
        const bool ended = n == 0;
        if (isMark(buffer, count, Utf8Mark)) {
            start = StartUtf8Mark;
            return static_cast<long>(count);
        }
        if (isMark(buffer, count, Utf16LittleMark) || isMark(buffer, count, Utf16BigMark)) {
            start = StartUtf16;
            return static_cast<long>(count);
        }
        // Provisional while a mark may follow: EF alone leads to another read, EF 41 returns 2 as
        // plain, and so does EF BB at the end of input.
        start = StartPlain;
        // A mark may still be arriving a byte at a time (a terminal, a slow pipe).
        const bool mayBeMark = count > 0 && (beginsMark(buffer, count, Utf8Mark) ||
                                             beginsMark(buffer, count, Utf16LittleMark) ||
                                             beginsMark(buffer, count, Utf16BigMark));
        if (ended || !mayBeMark)
            return static_cast<long>(count);
    }
}

int refuseUtf16Input() {
    fprintf(stderr,
            "%s: standard input is UTF-16 text; convert it to UTF-8 first (iconv -f UTF-16 -t "
            "UTF-8, or in PowerShell: Out-File -Encoding utf8)\n",
            CliName);
    return ExitFailure;
}

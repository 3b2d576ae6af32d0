// Lines of a label file: chunks read through the caller's function into the reader's own
// buffer, split at LF, the CR of a CR LF and a leading byte-order mark dropped. A line
// longer than the buffer allows is skipped to its end and reported as such. Touches only
// the reader record.
#include <cstring>

#include "labels/labels.h"

static const char ByteOrderMark[] = "\xEF\xBB\xBF";
constexpr size_t ByteOrderMarkSize = 3;

void startLines(LineReader& reader, long (*read)(void*, char*, size_t), void* context) {
    reader.read = read;
    reader.context = context;
    reader.start = 0;
    reader.end = 0;
    reader.ended = false;
    reader.atFileStart = true;
    reader.lineNumber = 0;
}

// Moves the unread bytes to the front and reads after them; false on a read failure.
static bool fill(LineReader& reader) {
    if (reader.start > 0) {
        memmove(reader.data, reader.data + reader.start, reader.end - reader.start);
        reader.end -= reader.start;
        reader.start = 0;
    }
    const long count =
        reader.read(reader.context, reader.data + reader.end, sizeof reader.data - reader.end);
    if (count < 0)
        return false;
    if (count == 0)
        reader.ended = true;
    reader.end += static_cast<size_t>(count);
    return true;
}

static void takeLine(LineReader& reader, size_t lineEnd, const char** line, size_t* length) {
    const char* text = reader.data + reader.start;
    size_t size = lineEnd - reader.start;
    if (size > 0 && text[size - 1] == '\r')
        size--;
    if (reader.atFileStart && size >= ByteOrderMarkSize &&
        memcmp(text, ByteOrderMark, ByteOrderMarkSize) == 0) {
        text += ByteOrderMarkSize;
        size -= ByteOrderMarkSize;
    }
    reader.atFileStart = false;
    reader.lineNumber++;
    *line = text;
    *length = size;
}

// Drops bytes up to and including the next LF, reading on as needed.
static LineResult skipLongLine(LineReader& reader) {
    reader.atFileStart = false;
    reader.lineNumber++;
    for (;;) {
        const char* lineFeed = static_cast<const char*>(
            memchr(reader.data + reader.start, '\n', reader.end - reader.start));
        if (lineFeed != nullptr) {
            reader.start = static_cast<size_t>(lineFeed - reader.data) + 1;
            return LineTooLong;
        }
        reader.start = reader.end;
        if (reader.ended)
            return LineTooLong;
        if (!fill(reader))
            return LineReadFailed;
    }
}

// The length of the line in data[start, lineEnd) without the CR of a CR LF.
static size_t contentLength(const LineReader& reader, size_t lineEnd) {
    const size_t size = lineEnd - reader.start;
    return size > 0 && reader.data[lineEnd - 1] == '\r' ? size - 1 : size;
}

LineResult nextLine(LineReader& reader, const char** line, size_t* length) {
    size_t searched = reader.start; // bytes before this hold no LF
    for (;;) {
        const char* lineFeed =
            static_cast<const char*>(memchr(reader.data + searched, '\n', reader.end - searched));
        if (lineFeed != nullptr) {
            const size_t lineEnd = static_cast<size_t>(lineFeed - reader.data);
            if (contentLength(reader, lineEnd) > LabelLineLimit)
                return skipLongLine(reader);
            takeLine(reader, lineEnd, line, length);
            reader.start = lineEnd + 1;
            return LineRead;
        }
        // One byte more than a line may hold: the CR of its CR LF.
        if (reader.end - reader.start > LabelLineLimit + 1)
            return skipLongLine(reader);
        if (reader.ended) {
            if (reader.start == reader.end)
                return LineEnd;
            if (contentLength(reader, reader.end) > LabelLineLimit)
                return skipLongLine(reader);
            takeLine(reader, reader.end, line, length); // the last line has no LF
            reader.start = reader.end;
            return LineRead;
        }
        searched = reader.end - reader.start;
        if (!fill(reader))
            return LineReadFailed;
        // fill moved the unread bytes to the front
    }
}

// Fuzz target for the label room: any bytes as a label file. The first byte picks the
// mapping (bits 0-2), the header (3), whether the format is named (4) and which (5-6), and
// the size of the pieces the reader is fed (7). Every line reads to a verdict; a label that
// has a place has one that its own SNES address gives back; every format writes it inside
// the room the sink reserved; and a label written as an mlb line reads back with its type,
// offset, length, name and comment (a comment whose bytes survive the escaping: no
// backslash, no CR).
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "labels/labels.h"
#include "notation/mapping_names.h"

namespace {

constexpr size_t PieceSizes[] = {1, 4096};
constexpr size_t Room = LabelSinkRoom;

void check(bool condition) {
    if (!condition)
        abort();
}

struct Feed {
    const uint8_t* data;
    size_t size;
    size_t at;
    size_t piece;
};

long feedRead(void* context, char* buffer, size_t size) {
    Feed& feed = *static_cast<Feed*>(context);
    size_t count = feed.size - feed.at;
    count = count < size ? count : size;
    count = count < feed.piece ? count : feed.piece;
    memcpy(buffer, feed.data + feed.at, count);
    feed.at += count;
    return static_cast<long>(count);
}

// The sink: a reserved room with a guard after it, and what was written, kept.
struct Written {
    char room[Room + 1];
    char text[LabelLineLimit * 4];
    size_t used;
    size_t reserved;
};
Written written;

char* reserve(void*, size_t count) {
    check(count <= Room);
    written.reserved = count;
    written.room[Room] = '\x5A';
    return written.room;
}

void commit(void*, char* end) {
    const size_t count = static_cast<size_t>(end - written.room);
    check(count <= written.reserved && written.room[Room] == '\x5A');
    check(written.used + count <= sizeof written.text);
    memcpy(written.text + written.used, written.room, count);
    written.used += count;
}

void jsonString(void*, const char* text, size_t length) {
    if (written.used + length <= sizeof written.text) {
        memcpy(written.text + written.used, text, length);
        written.used += length;
    }
}

const LabelSink sink = {reserve, commit, jsonString, nullptr};
const char* const mappings[] = {"lorom",   "lorom-upper", "hirom",   "exlorom",
                                "exhirom", "sa1",         "superfx", "norom"};

LineReader reader;
LabelFileState state;
LabelFileState again;

bool sameText(LabelText a, LabelText b) {
    return a.length == b.length && memcmp(a.text, b.text, a.length) == 0;
}

bool survivesEscaping(LabelText comment) {
    return memchr(comment.text, '\\', comment.length) == nullptr &&
           memchr(comment.text, '\r', comment.length) == nullptr;
}

void checkLabel(Label& label, const MappingChoice& choice) {
    LabelPlace place;
    const char* caption = nullptr;
    if (label.byPlace) {
        place.type = label.type;
        place.offset = label.offset;
        if (!snesOfPlace(label.type, label.offset, choice, &place.snesAddress))
            return;
    } else if (!placeOfSnes(label.snesAddress, choice, place, &caption)) {
        check(caption != nullptr);
        return;
    }
    LabelPlace back;
    check(placeOfSnes(place.snesAddress, choice, back, &caption));
    check(back.type == place.type && back.offset == place.offset &&
          back.snesAddress == place.snesAddress);

    for (uint32_t format = 0; format < LabelFormatCount; format++) {
        written.used = 0;
        writeLabel(static_cast<LabelFormat>(format), label, place, LabelSource{"f", 1}, sink);
        check(written.used > 0 && written.text[written.used - 1] == '\n');
    }
    const char* rule = nullptr;
    if (!labelNameFits(FormatMlb, label.name, &rule) ||
        (label.hasComment && !survivesEscaping(label.comment)))
        return;
    written.used = 0;
    writeLabel(FormatMlb, label, place, LabelSource{"f", 1}, sink);
    startLabelFile(again, true, FormatMlb);
    Label read;
    const char* reason = nullptr;
    const LineVerdict verdict = readLabelLine(again, written.text, written.used - 1, read, &reason);
    if (label.name.length == 0 && !label.hasComment)
        return; // a nameless label without a comment is no mlb line
    check(verdict == VerdictLabel);
    check(read.byPlace && read.type == place.type && read.offset == place.offset);
    check(read.length == label.length && sameText(read.name, label.name));
    // Trailing blanks of a comment do not survive a line's end.
    if (label.hasComment && label.comment.length > 0 &&
        label.comment.text[label.comment.length - 1] != ' ' &&
        label.comment.text[label.comment.length - 1] != '\t')
        check(read.hasComment && sameText(read.comment, label.comment));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0)
        return 0;
    const uint8_t control = data[0];
    MappingChoice choice;
    check(findMappingChoice(mappings[control & 7], choice));
    choice.options.includeCopierHeader = (control & 0x08) != 0;
    const bool named = (control & 0x10) != 0;
    const LabelFormat format = static_cast<LabelFormat>((control >> 5) & 3);
    Feed feed = {data + 1, size - 1, 0, PieceSizes[(control >> 7) & 1]};
    startLines(reader, feedRead, &feed);
    startLabelFile(state, named, format);
    for (;;) {
        const char* line = nullptr;
        size_t length = 0;
        const LineResult result = nextLine(reader, &line, &length);
        check(result != LineReadFailed);
        if (result == LineEnd)
            break;
        if (result == LineTooLong)
            continue;
        check(length <= LabelLineLimit && memchr(line, '\n', length) == nullptr);
        if (!state.formatKnown) {
            bool undecided = false;
            if (!detectLabelFormat(line, length, &state.format, &undecided))
                continue;
            state.formatKnown = true;
        }
        Label label;
        const char* reason = nullptr;
        const LineVerdict verdict = readLabelLine(state, line, length, label, &reason);
        if (verdict == VerdictMalformed || verdict == VerdictUnknownType)
            check(reason != nullptr);
        if (verdict == VerdictLabel) {
            check(label.length >= 1);
            checkLabel(label, choice);
        }
    }
    check(feed.at == feed.size);
    return 0;
}

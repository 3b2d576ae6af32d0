// Writing labels: what each format can hold (comments, ranges, which names), the repair of
// names with --fix-names, and the lines of sym, mlb, asm and JSON records, through the
// caller's sink. Touches only the sink it is given.
#include <cstdio>
#include <cstring>

#include "labels/labels.h"

constexpr uint32_t OffsetMask = 0xFFFF;
constexpr size_t FieldSize = 64; // the longest type, address or number text with its punctuation
constexpr uint32_t MlbDigitsMin = 4;
constexpr size_t LineOutSize = LabelSinkRoom;
constexpr uint32_t SnesAddressDigits = 6;

static const char SymStart[] = "; wla symbolic information file\n"
                               "; written by zorvane-cli labels\n"
                               "\n"
                               "[labels]\n";

bool labelFormatHolds(LabelFormat format, const Label& label, LabelLosses* losses) {
    const bool comments = format != FormatSym;
    const bool ranges = format == FormatMlb || format == FormatJson;
    losses->comment = label.hasComment && label.comment.length > 0 && !comments;
    losses->range = label.length > 1 && !ranges;
    return !losses->comment && !losses->range;
}

// --- Names --------------------------------------------------------------------------------
static constexpr bool digit(uint8_t c) {
    return c >= '0' && c <= '9';
}

// Whether the target takes the byte c in a name (a byte from 0x80 up: a UTF-8 character).
static constexpr bool nameByteFitsIn(LabelFormat format, uint32_t c) {
    switch (format) {
    case FormatMlb:
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || digit(static_cast<uint8_t>(c)) ||
               c == '_' || c == '@';
    case FormatSym: return c > ' ' && c != ';' && c != 0x7F;
    case FormatAsm: return c > ' ' && c != ';' && c != '=' && c != 0x7F;
    case FormatJson: return true;
    }
    return false;
}

// The same as one bit per format for each byte: names are checked byte by byte.
struct NameByteTable {
    uint8_t formats[256];
    constexpr NameByteTable() : formats() {
        for (uint32_t c = 0; c < 256; c++)
            for (uint32_t f = 0; f < LabelFormatCount; f++)
                if (nameByteFitsIn(static_cast<LabelFormat>(f), c))
                    formats[c] = static_cast<uint8_t>(formats[c] | 1u << f);
    }
};
static constexpr NameByteTable nameByteTable;

static bool nameByteFits(LabelFormat format, uint8_t c) {
    return (nameByteTable.formats[c] >> format) & 1u;
}

static bool firstDigitFits(LabelFormat format) {
    return format == FormatSym || format == FormatJson;
}

static const char* nameRule(LabelFormat format) {
    switch (format) {
    case FormatMlb: return "letters, digits, _ and @, not first a digit";
    case FormatSym: return "no blank and no ';'";
    case FormatAsm: return "no blank, '=' or ';', not first a digit";
    case FormatJson: break;
    }
    return "";
}

bool labelNameFits(LabelFormat format, LabelText name, const char** rule) {
    *rule = nameRule(format);
    if (format == FormatJson)
        return true;
    if (name.length == 0)
        return format == FormatMlb; // Mesen's labels may be a comment alone
    if (!firstDigitFits(format) && digit(static_cast<uint8_t>(name.text[0])))
        return false;
    // No early exit and four bytes a step: names are short and nearly always fit.
    const uint8_t* bytes = reinterpret_cast<const uint8_t*>(name.text);
    const uint8_t* formats = nameByteTable.formats;
    uint32_t a = ~0u, b = ~0u, c = ~0u, d = ~0u;
    size_t i = 0;
    for (; i + 4 <= name.length; i += 4) {
        a &= formats[bytes[i]];
        b &= formats[bytes[i + 1]];
        c &= formats[bytes[i + 2]];
        d &= formats[bytes[i + 3]];
    }
    for (; i < name.length; i++)
        a &= formats[bytes[i]];
    return ((a & b & c & d) >> format) & 1u;
}

static bool continuationByte(uint8_t c) {
    return (c & 0xC0) == 0x80;
}

size_t fixLabelName(LabelFormat format, LabelText name, char* dest) {
    size_t used = 0;
    if (name.length > 0 && !firstDigitFits(format) && digit(static_cast<uint8_t>(name.text[0])))
        dest[used++] = '_';
    for (size_t i = 0; i < name.length; i++) {
        const uint8_t c = static_cast<uint8_t>(name.text[i]);
        if (nameByteFits(format, c)) {
            dest[used++] = static_cast<char>(c);
            continue;
        }
        dest[used++] = '_'; // one for a whole UTF-8 character
        while (i + 1 < name.length && continuationByte(static_cast<uint8_t>(name.text[i + 1])))
            i++;
    }
    return used;
}

// --- Pieces -------------------------------------------------------------------------------
static const char UpperHexDigits[] = "0123456789ABCDEF";

// At least digits hexadecimal digits, more when the value needs them.
static char* putHex(char* p, uint32_t value, uint32_t digits) {
    while (digits < 8 && (value >> (4 * digits)) != 0)
        digits++;
    for (uint32_t i = digits; i > 0; i--) {
        p[i - 1] = UpperHexDigits[value & 0xF];
        value >>= 4;
    }
    return p + digits;
}

static char* putDecimal(char* p, uint32_t value) {
    char digits[10];
    size_t count = 0;
    do {
        digits[count++] = static_cast<char>('0' + value % 10);
        value /= 10;
    } while (value != 0);
    while (count > 0)
        *p++ = digits[--count];
    return p;
}

// A line is written straight into the room the sink reserves, LineOutSize bytes at a time.
struct LineOut {
    const LabelSink* sink;
    char* start; // the reserved room
    size_t used;
};

static void reserve(LineOut& out) {
    out.start = out.sink->reserve(out.sink->context, LineOutSize);
    out.used = 0;
}

static void commit(LineOut& out) {
    out.sink->commit(out.sink->context, out.start + out.used);
}

// The rest of a text that does not fit the room: written in parts, room after room.
static void putParts(LineOut& out, const char* text, size_t length) {
    while (LineOutSize - out.used < length) {
        const size_t part = LineOutSize - out.used;
        memcpy(out.start + out.used, text, part);
        out.used += part;
        text += part;
        length -= part;
        commit(out);
        reserve(out);
    }
    memcpy(out.start + out.used, text, length);
    out.used += length;
}

static inline void put(LineOut& out, const char* text, size_t length) {
    if (LineOutSize - out.used < length) {
        putParts(out, text, length);
        return;
    }
    memcpy(out.start + out.used, text, length);
    out.used += length;
}

static void putJsonString(LineOut& out, const char* text, size_t length) {
    commit(out);
    out.sink->jsonString(out.sink->context, text, length);
    reserve(out);
}

// Room for a field of at most FieldSize bytes, written in place; fieldEnd takes its end.
static inline char* fieldRoom(LineOut& out) {
    if (LineOutSize - out.used < FieldSize) {
        commit(out);
        reserve(out);
    }
    return out.start + out.used;
}

static inline void fieldEnd(LineOut& out, const char* end) {
    out.used = static_cast<size_t>(end - out.start);
}

// Line breaks as "\n", so the comment stays on its line.
static void putEscapedComment(LineOut& out, LabelText comment) {
    size_t from = 0;
    for (size_t i = 0; i < comment.length; i++) {
        const char c = comment.text[i];
        if (c != '\n' && c != '\r')
            continue;
        put(out, comment.text + from, i - from);
        if (c == '\r' && i + 1 < comment.length && comment.text[i + 1] == '\n')
            i++;
        put(out, "\\n", 2);
        from = i + 1;
    }
    put(out, comment.text + from, comment.length - from);
}

// --- Lines --------------------------------------------------------------------------------
void writeLabelsStart(LabelFormat format, const LabelSink& sink) {
    if (format != FormatSym)
        return;
    LineOut out = {&sink, nullptr, 0};
    reserve(out);
    put(out, SymStart, sizeof SymStart - 1);
    commit(out);
}

static void writeSym(const Label& label, const LabelPlace& place, LineOut& out) {
    char* p = putHex(fieldRoom(out), place.snesAddress >> BankShift, 2);
    *p++ = ':';
    p = putHex(p, place.snesAddress & OffsetMask, 4);
    *p++ = ' ';
    fieldEnd(out, p);
    put(out, label.name.text, label.name.length);
    put(out, "\n", 1);
}

static void writeMlb(const Label& label, const LabelPlace& place, LineOut& out) {
    char* p = fieldRoom(out);
    // A fixed-size copy of the padded name (the room holds it), then its own length counts.
    memcpy(p, memoryTypeName(place.type), MemoryTypeNameRoom);
    p += memoryTypeNameLength(place.type);
    *p++ = ':';
    p = putHex(p, place.offset, MlbDigitsMin);
    if (label.length > 1) {
        *p++ = '-';
        p = putHex(p, place.offset + label.length - 1, MlbDigitsMin);
    }
    *p++ = ':';
    fieldEnd(out, p);
    put(out, label.name.text, label.name.length);
    if (label.hasComment) {
        put(out, ":", 1);
        putEscapedComment(out, label.comment);
    }
    put(out, "\n", 1);
}

static void writeAsm(const Label& label, const LabelPlace& place, LineOut& out) {
    put(out, label.name.text, label.name.length);
    char* p = fieldRoom(out);
    memcpy(p, " = $", 4);
    p = putHex(p + 4, place.snesAddress, SnesAddressDigits);
    fieldEnd(out, p);
    if (label.hasComment && label.comment.length > 0) {
        put(out, " ; ", 3);
        putEscapedComment(out, label.comment);
    }
    put(out, "\n", 1);
}

static void putNumberField(LineOut& out, const char* key, uint32_t value) {
    char* p = fieldRoom(out);
    const size_t keyLength = strlen(key);
    memcpy(p, key, keyLength);
    p = putDecimal(p + keyLength, value);
    fieldEnd(out, p);
}

static void writeJson(const Label& label, const LabelPlace& place, const LabelSource& source,
                      LineOut& out) {
    static const char NameKey[] = "{\"name\":";
    put(out, NameKey, sizeof NameKey - 1);
    putJsonString(out, label.name.text, label.name.length);
    static const char CommentKey[] = ",\"comment\":";
    put(out, CommentKey, sizeof CommentKey - 1);
    if (label.hasComment)
        putJsonString(out, label.comment.text, label.comment.length);
    else
        put(out, "null", 4);
    putNumberField(out, ",\"snesAddress\":", place.snesAddress);
    static const char TypeKey[] = ",\"memoryType\":\"";
    put(out, TypeKey, sizeof TypeKey - 1);
    const char* type = memoryTypeName(place.type);
    put(out, type, strlen(type));
    put(out, "\"", 1);
    putNumberField(out, ",\"offset\":", place.offset);
    putNumberField(out, ",\"length\":", label.length);
    static const char FileKey[] = ",\"file\":";
    put(out, FileKey, sizeof FileKey - 1);
    putJsonString(out, source.file, strlen(source.file));
    char line[FieldSize];
    const int used = snprintf(line, sizeof line, ",\"line\":%llu}\n",
                              static_cast<unsigned long long>(source.line));
    put(out, line, static_cast<size_t>(used));
}

void writeLabel(LabelFormat format, const Label& label, const LabelPlace& place,
                const LabelSource& source, const LabelSink& sink) {
    LineOut out = {&sink, nullptr, 0};
    reserve(out);
    switch (format) {
    case FormatSym: writeSym(label, place, out); break;
    case FormatMlb: writeMlb(label, place, out); break;
    case FormatAsm: writeAsm(label, place, out); break;
    case FormatJson: writeJson(label, place, source, out); break;
    }
    commit(out);
}

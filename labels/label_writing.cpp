// Writing labels: what each format can hold (comments, ranges, which names), the repair of
// names with --fix-names, and the lines of sym, mlb, asm and JSON records, through the
// caller's sink. Touches only the sink it is given.
#include <cstdio>
#include <cstring>

#include "cli/text_writers.h"
#include "labels/labels.h"

constexpr uint32_t BankShift = 16;
constexpr uint32_t OffsetMask = 0xFFFF;
constexpr size_t FieldSize = 48; // the longest address or number text with its punctuation
constexpr uint32_t MlbDigitsMin = 4;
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
static bool asciiLetter(uint8_t c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

static bool digit(uint8_t c) {
    return c >= '0' && c <= '9';
}

// Whether the target takes the byte c in a name (a byte from 0x80 up: a UTF-8 character).
static bool nameByteFits(LabelFormat format, uint8_t c) {
    switch (format) {
    case FormatMlb: return asciiLetter(c) || digit(c) || c == '_' || c == '@';
    case FormatSym: return c > ' ' && c != ';' && c != 0x7F;
    case FormatAsm: return c > ' ' && c != ';' && c != '=' && c != 0x7F;
    case FormatJson: return true;
    }
    return false;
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
    for (size_t i = 0; i < name.length; i++) {
        if (!nameByteFits(format, static_cast<uint8_t>(name.text[i])))
            return false;
    }
    return true;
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
// At least digits hexadecimal digits, more when the value needs them.
static char* putHex(char* p, uint32_t value, uint32_t digits) {
    while (digits < 8 && (value >> (4 * digits)) != 0)
        digits++;
    return putHexDigits(p, value, digits);
}

static void put(const LabelSink& sink, const char* text, size_t length) {
    sink.bytes(sink.context, text, length);
}

static void putUntil(const LabelSink& sink, const char* field, const char* end) {
    sink.bytes(sink.context, field, static_cast<size_t>(end - field));
}

// Line breaks as "\n", so the comment stays on its line.
static void putEscapedComment(const LabelSink& sink, LabelText comment) {
    size_t from = 0;
    for (size_t i = 0; i < comment.length; i++) {
        const char c = comment.text[i];
        if (c != '\n' && c != '\r')
            continue;
        put(sink, comment.text + from, i - from);
        if (c == '\r' && i + 1 < comment.length && comment.text[i + 1] == '\n')
            i++;
        put(sink, "\\n", 2);
        from = i + 1;
    }
    put(sink, comment.text + from, comment.length - from);
}

// --- Lines --------------------------------------------------------------------------------
void writeLabelsStart(LabelFormat format, const LabelSink& sink) {
    if (format == FormatSym)
        put(sink, SymStart, sizeof SymStart - 1);
}

static void writeSym(const Label& label, const LabelPlace& place, const LabelSink& sink) {
    char field[FieldSize];
    char* p = putHex(field, place.snesAddress >> BankShift, 2);
    *p++ = ':';
    p = putHex(p, place.snesAddress & OffsetMask, 4);
    *p++ = ' ';
    putUntil(sink, field, p);
    put(sink, label.name.text, label.name.length);
    put(sink, "\n", 1);
}

static void writeMlb(const Label& label, const LabelPlace& place, const LabelSink& sink) {
    const char* type = memoryTypeName(place.type);
    put(sink, type, strlen(type));
    char field[FieldSize];
    char* p = field;
    *p++ = ':';
    p = putHex(p, place.offset, MlbDigitsMin);
    if (label.length > 1) {
        *p++ = '-';
        p = putHex(p, place.offset + label.length - 1, MlbDigitsMin);
    }
    *p++ = ':';
    putUntil(sink, field, p);
    put(sink, label.name.text, label.name.length);
    if (label.hasComment) {
        put(sink, ":", 1);
        putEscapedComment(sink, label.comment);
    }
    put(sink, "\n", 1);
}

static void writeAsm(const Label& label, const LabelPlace& place, const LabelSink& sink) {
    put(sink, label.name.text, label.name.length);
    char field[FieldSize];
    char* p = field;
    memcpy(p, " = $", 4);
    p = putHex(p + 4, place.snesAddress, SnesAddressDigits);
    putUntil(sink, field, p);
    if (label.hasComment && label.comment.length > 0) {
        put(sink, " ; ", 3);
        putEscapedComment(sink, label.comment);
    }
    put(sink, "\n", 1);
}

static void putNumberField(const LabelSink& sink, const char* key, uint32_t value) {
    char field[FieldSize];
    char* p = field;
    const size_t keyLength = strlen(key);
    memcpy(p, key, keyLength);
    p = putDecimal(p + keyLength, value);
    putUntil(sink, field, p);
}

static void writeJson(const Label& label, const LabelPlace& place, const LabelSource& source,
                      const LabelSink& sink) {
    static const char NameKey[] = "{\"name\":";
    put(sink, NameKey, sizeof NameKey - 1);
    sink.jsonString(sink.context, label.name.text, label.name.length);
    static const char CommentKey[] = ",\"comment\":";
    put(sink, CommentKey, sizeof CommentKey - 1);
    if (label.hasComment)
        sink.jsonString(sink.context, label.comment.text, label.comment.length);
    else
        put(sink, "null", 4);
    putNumberField(sink, ",\"snesAddress\":", place.snesAddress);
    static const char TypeKey[] = ",\"memoryType\":\"";
    put(sink, TypeKey, sizeof TypeKey - 1);
    const char* type = memoryTypeName(place.type);
    put(sink, type, strlen(type));
    put(sink, "\"", 1);
    putNumberField(sink, ",\"offset\":", place.offset);
    putNumberField(sink, ",\"length\":", label.length);
    static const char FileKey[] = ",\"file\":";
    put(sink, FileKey, sizeof FileKey - 1);
    sink.jsonString(sink.context, source.file, strlen(source.file));
    char line[FieldSize];
    const int used = snprintf(line, sizeof line, ",\"line\":%llu}\n",
                              static_cast<unsigned long long>(source.line));
    put(sink, line, static_cast<size_t>(used));
}

void writeLabel(LabelFormat format, const Label& label, const LabelPlace& place,
                const LabelSource& source, const LabelSink& sink) {
    switch (format) {
    case FormatSym: writeSym(label, place, sink); return;
    case FormatMlb: writeMlb(label, place, sink); return;
    case FormatAsm: writeAsm(label, place, sink); return;
    case FormatJson: writeJson(label, place, source, sink); return;
    }
}

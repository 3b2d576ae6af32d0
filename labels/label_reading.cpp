// Reading label lines: the format and memory-type names, the recognition of a file's format
// from its first telling line, and one parser per readable format (sym, mlb, asm) filling
// one label record. Touches only the records it is given.
#include <cstring>

#include "labels/labels.h"

// Turns the lines of a label file into Label records one at a time, while LabelFileState carries
// what outlives a line: the format, the current sym section and the buffers for decoded text.
// startLabelFile sets that state up, detectLabelFormat can name the format from a line, and
// readLabelLine trims each line and hands it to the parser of state.format. The parsers walk a
// Scan and answer with a verdict, plus a reason when a line is malformed or its memory type
// unknown. A sym heading governs the lines after it, so lines must come in file order. A label's
// name and comment point into the line or into the state's buffers, so they must be used or copied
// before either is reused.
struct MemoryTypeRow {
    MemoryType type;
    // An array inside the row, so a name that does not fit MemoryTypeNameRoom with its terminator
    // fails to compile.
    char name[MemoryTypeNameRoom]; // Mesen's name, written
    const char* shortName;         // the older name, read too; null for none
    const char* filter;            // its --only name
    // Length of name without its terminator, taken by sizeof from the same literal; the two
    // literals of a row must be changed together.
    size_t nameLength;
};

// memoryTypeName and memoryTypeNameLength index this table by the enumerator's value, so the rows
// must stand in the order of MemoryType.
static const MemoryTypeRow memoryTypes[] = {
    {MemoryPrgRom, "SnesPrgRom", "PRG", "rom", sizeof "SnesPrgRom" - 1},
    {MemoryWorkRam, "SnesWorkRam", "WORK", "wram", sizeof "SnesWorkRam" - 1},
    {MemorySaveRam, "SnesSaveRam", "SAVE", "sram", sizeof "SnesSaveRam" - 1},
    {MemoryRegister, "SnesRegister", "REG", "register", sizeof "SnesRegister" - 1},
    {MemoryInternalRam, "Sa1InternalRam", "IRAM", "iram", sizeof "Sa1InternalRam" - 1},
    {MemoryGsuRam, "GsuWorkRam", nullptr, "gsu-ram", sizeof "GsuWorkRam" - 1},
};
// Catches a missing or surplus row only; rows in the wrong order still compile.
static_assert(sizeof memoryTypes / sizeof memoryTypes[0] == MemoryTypeCount,
              "a row for every memory type");

// Indexed by LabelFormat, so the order must follow the enumerators. A format added without a name
// here would leave a null pointer, which strcmp in findLabelFormat cannot take.
static const char* const formatNames[LabelFormatCount] = {"sym", "mlb", "asm", "json"};

constexpr uint32_t BankLimit = 0xFF;
constexpr size_t SymBankDigitsMin = 2;
// Four digits let a bank be written with leading zeros, as in 007E; BankLimit then bounds the
// value itself.
constexpr size_t SymBankDigitsMax = 4;
constexpr size_t SymOffsetDigits = 4;
constexpr size_t AsmAddressDigitsMax = 6;
constexpr size_t AsmBankDigitsMax = 2;
// Eight digits likewise allow leading zeros: 00008000 is read as 8000, while MlbAddressLimit
// refuses a value above 24 bits.
constexpr size_t MlbAddressDigitsMax = 8;
constexpr uint32_t MlbAddressLimit = 0xFFFFFF;

const char* labelFormatName(LabelFormat format) {
    return format < LabelFormatCount ? formatNames[format] : "?";
}

// The match is exact, case included; on false the caller's format is left as it was.
bool findLabelFormat(const char* name, LabelFormat* format) {
    for (uint32_t i = 0; i < LabelFormatCount; i++) {
        if (strcmp(name, formatNames[i]) == 0) {
            *format = static_cast<LabelFormat>(i);
            return true;
        }
    }
    return false;
}

// A value outside the enumeration gets the name of MemoryPrgRom, so the result is never null and
// the table is not read past its end.
const char* memoryTypeName(MemoryType type) {
    return memoryTypes[type < MemoryTypeCount ? type : MemoryPrgRom].name;
}

size_t memoryTypeNameLength(MemoryType type) {
    return type < MemoryTypeCount ? memoryTypes[type].nameLength : 1;
}

// Compares a piece of a line, which has no terminator, with a whole name. The lengths must agree
// first, so "PR" does not match "PRG"; a null name, as the row without a short name has, matches
// nothing.
static bool sameText(const char* text, size_t length, const char* name) {
    return name != nullptr && strlen(name) == length && memcmp(text, name, length) == 0;
}

bool findMemoryFilter(const char* name, size_t length, MemoryType* type) {
    for (const MemoryTypeRow& row : memoryTypes) {
        if (sameText(name, length, row.filter)) {
            *type = row.type;
            return true;
        }
    }
    return false;
}

// Accepts the long name and the older short one alike, so "SnesWorkRam" and "WORK" give the same
// type. Case matters, and type is untouched when nothing matches.
static bool findMemoryType(const char* name, size_t length, MemoryType* type) {
    for (const MemoryTypeRow& row : memoryTypes) {
        if (sameText(name, length, row.name) || sameText(name, length, row.shortName)) {
            *type = row.type;
            return true;
        }
    }
    return false;
}

// --- Scanning -----------------------------------------------------------------------------
struct Scan {
    // The next byte to read. It may equal end, so each read through it needs a test against end
    // first; the text has no terminator to stop at.
    const char* p;
    const char* end;
};

static bool blank(char c) {
    return c == ' ' || c == '\t';
}

static void skipBlanks(Scan& s) {
    while (s.p < s.end && blank(*s.p))
        s.p++;
}

// The value of each byte as a hexadecimal digit (-1 for none), and the bytes that end a
// sym name: the readers' hot loops.
struct ByteTable {
    // Signed, because -1 marks a byte that is no digit; the callers test the sign.
    int8_t value[256];
    bool nameStop[256];
    // Runs at compile time for the constexpr table below, so the readers pay for one lookup per
    // byte and no start-up work.
    constexpr ByteTable() : value(), nameStop() {
        for (int c = 0; c < 256; c++) {
            value[c] = static_cast<int8_t>(c >= '0' && c <= '9'   ? c - '0'
                                           : c >= 'a' && c <= 'f' ? c - 'a' + 10
                                           : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                                                  : -1);
            nameStop[c] = c == ' ' || c == '\t' || c == ';';
        }
    }
};
static constexpr ByteTable byteTable;

static int hexValue(char c) {
    // The cast matters where char is signed: a byte from 80 up would otherwise be a negative
    // index.
    return byteTable.value[static_cast<uint8_t>(c)];
}

// Up to limit hexadecimal digits; their count.
static size_t takeHex(Scan& s, size_t limit, uint32_t* value) {
    size_t count = 0;
    uint32_t v = 0;
    // The test is count <= limit, so one digit beyond the limit is taken too. That is how callers
    // recognise a number that is too long: with limit 4, "12345" returns 5. The value is then
    // meaningless, and with limit 8 the ninth digit has pushed the top one out of the 32 bits, so
    // the count must be checked before the value is used.
    while (s.p < s.end && count <= limit && hexValue(*s.p) >= 0) {
        v = (v << 4) | static_cast<uint32_t>(hexValue(*s.p));
        s.p++;
        count++;
    }
    *value = v;
    return count;
}

static bool identifierChar(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

// Never goes below begin, so a text of blanks alone gives an empty range.
static const char* trimEnd(const char* begin, const char* end) {
    while (end > begin && blank(end[-1]))
        end--;
    return end;
}

// --- Recognition --------------------------------------------------------------------------
// "BB:OOOO " with a bank of 2-4 digits.
static bool looksSym(Scan s) {
    uint32_t value;
    const size_t bankDigits = takeHex(s, SymBankDigitsMax, &value);
    if (bankDigits < SymBankDigitsMin || bankDigits > SymBankDigitsMax || s.p >= s.end ||
        *s.p != ':')
        return false;
    s.p++;
    // The blank after the offset keeps this apart from mlb: "00:8000 main" is sym, while
    // "AB:1234:main" fails here and goes on to looksMlb.
    return takeHex(s, SymOffsetDigits, &value) == SymOffsetDigits && s.p < s.end && blank(*s.p);
}

// "Type:HEX" followed by '-' or ':'.
static bool looksMlb(Scan s) {
    const char* word = s.p;
    while (s.p < s.end && identifierChar(*s.p))
        s.p++;
    if (s.p == word || s.p >= s.end || *s.p != ':')
        return false;
    s.p++;
    uint32_t value;
    if (takeHex(s, MlbAddressDigitsMax, &value) == 0)
        return false;
    return s.p < s.end && (*s.p == ':' || *s.p == '-');
}

// Three outcomes: true with a format; false with undecided clear for an empty or comment line,
// which says nothing about the file; false with undecided set for a line that has content but
// matches no format.
bool detectLabelFormat(const char* line, size_t length, LabelFormat* format, bool* undecided) {
    Scan s = {line, line + length};
    skipBlanks(s);
    *undecided = false;
    if (s.p == s.end || *s.p == ';')
        return false;
    if (*s.p == '{') {
        *format = FormatJson;
        return true;
    }
    // The order of the tests decides mixed cases. A section heading is enough for sym, and the '='
    // search comes last because it looks at the whole line: "WORK:0010:a=b" must be taken as mlb
    // before its '=' is seen.
    if (*s.p == '[' || looksSym(s)) {
        *format = FormatSym;
        return true;
    }
    if (looksMlb(s)) {
        *format = FormatMlb;
        return true;
    }
    if (memchr(s.p, '=', static_cast<size_t>(s.end - s.p)) != nullptr) {
        *format = FormatAsm;
        return true;
    }
    *undecided = true;
    return false;
}

void startLabelFile(LabelFileState& state, bool formatGiven, LabelFormat format) {
    state.format = format;
    state.formatKnown = formatGiven;
    // Labels count from the first line on, so a sym file without any heading is read as if it
    // stood under [labels].
    state.inLabels = true;
    state.section[0] = '\0';
    state.sectionNew = false;
}

// A "; comment" to the line's end, blanks around it dropped.
static void takeTrailingComment(Scan& s, Label& label) {
    s.p++;
    skipBlanks(s);
    const char* end = trimEnd(s.p, s.end);
    label.hasComment = true;
    label.comment = LabelText{s.p, static_cast<size_t>(end - s.p)};
    // The comment uses up the line, so the callers' closing test for s.p == s.end passes.
    s.p = s.end;
}

// Clears what an earlier line left in the record; a label covers one byte unless its line gives a
// range or a length.
static void startLabel(Label& label) {
    label = Label{};
    label.length = 1;
}

// --- sym ----------------------------------------------------------------------------------
constexpr uint64_t EveryByte = 0x0101010101010101ull;
constexpr uint64_t HighBits = 0x8080808080808080ull;

// Whether any byte of word is zero.
static bool zeroByteIn(uint64_t word) {
    // Subtracting 1 from a zero byte borrows and sets its high bit, and ~word keeps only high bits
    // that were clear before. A byte 00 gives FF & FF & 80 = 80; a byte 80 gives 7F & 7F & 80 = 0.
    // A borrow can also mark the byte above a zero one, so the result tells whether there is a
    // zero byte, not where.
    return ((word - EveryByte) & ~word & HighBits) != 0;
}

// The first blank or ';' from p on: eight bytes at a time while none is among them, since
// names are most of every line.
static const char* symNameEnd(const char* p, const char* end) {
    while (end - p >= 8) {
        uint64_t word;
        // memcpy reads eight bytes at any alignment; the loop condition makes sure that they all
        // lie before end.
        memcpy(&word, p, sizeof word);
        // XOR with a word of eight equal bytes turns each matching byte into zero, which
        // zeroByteIn then finds. These three characters must be the same as those in ByteTable's
        // nameStop, or the fast and the slow loop would end names differently.
        if (zeroByteIn(word ^ (' ' * EveryByte)) || zeroByteIn(word ^ ('\t' * EveryByte)) ||
            zeroByteIn(word ^ (';' * EveryByte)))
            break;
        p += 8;
    }
    // Finds the exact byte in the group that stopped the loop above, and handles a tail shorter
    // than eight bytes.
    while (p < end && !byteTable.nameStop[static_cast<uint8_t>(*p)])
        p++;
    return p;
}

// "BB:OOOO " with a two-digit bank, the form nearly every line has, read in one step.
static bool takeShortSymAddress(Scan& s, uint32_t* bank, uint32_t* offset) {
    // Eight bytes are the seven of "BB:OOOO" and the blank behind them; the length is tested
    // before bytes 2 and 7 are read.
    if (s.end - s.p < 8 || s.p[2] != ':' || !blank(s.p[7]))
        return false;
    int digits[6];
    int all = 0;
    for (int i = 0, at = 0; i < 7; i++) {
        if (i == 2)
            continue;
        digits[at] = hexValue(s.p[i]);
        // Collects all six digits for one test: a single -1 leaves the sign bit set in the OR.
        // "7E:0010 " gives 7, 14, 0, 0, 1, 0, hence bank 7E and offset 0010.
        all |= digits[at++];
    }
    if (all < 0)
        return false;
    *bank = static_cast<uint32_t>(digits[0] << 4 | digits[1]);
    *offset = static_cast<uint32_t>(digits[2] << 12 | digits[3] << 8 | digits[4] << 4 | digits[5]);
    s.p += 7;
    return true;
}

static LineVerdict readSymLine(LabelFileState& state, Scan s, Label& label, const char** reason) {
    if (*s.p == '[') {
        const char* close = static_cast<const char*>(memchr(s.p, ']', s.end - s.p));
        if (close == nullptr) {
            *reason = "a section heading without ']'";
            return VerdictMalformed;
        }
        // Counts both brackets, because the heading is compared and stored with them; text after
        // the ']' is ignored.
        const size_t size = static_cast<size_t>(close - s.p) + 1;
        state.inLabels = sameText(s.p, size, "[labels]");
        // A long heading is cut to leave room for the terminator. The comparison above used the
        // full text, so cutting does not affect which section is recognised.
        const size_t kept = size < SectionNameSize ? size : SectionNameSize - 1;
        memcpy(state.section, s.p, kept);
        state.section[kept] = '\0';
        // Set for a heading other than [labels], and cleared when the next line is read, so it
        // marks the heading line alone.
        state.sectionNew = !state.inLabels;
        return VerdictNothing;
    }
    if (!state.inLabels)
        return VerdictOtherSection;
    uint32_t bank, offset;
    if (!takeShortSymAddress(s, &bank, &offset)) {
        // The general form, for banks of three or four digits. It also gives the verdict on lines
        // the short form refused for another fault, such as a wrong digit.
        const size_t bankDigits = takeHex(s, SymBankDigitsMax, &bank);
        if (bankDigits < SymBankDigitsMin || bankDigits > SymBankDigitsMax || s.p >= s.end ||
            *s.p != ':') {
            *reason = "not a 'BB:OOOO name' line";
            return VerdictMalformed;
        }
        s.p++;
        if (takeHex(s, SymOffsetDigits, &offset) != SymOffsetDigits || s.p >= s.end ||
            !blank(*s.p)) {
            *reason = "not a 'BB:OOOO name' line";
            return VerdictMalformed;
        }
    }
    // Only the longer bank forms can get here with too large a value, for example 0100; 0080
    // passes as bank 80.
    if (bank > BankLimit) {
        *reason = "a bank past FF";
        return VerdictMalformed;
    }
    skipBlanks(s);
    const char* name = s.p;
    // The name also ends at ';', so "00:8000 main;entry" has the name "main" and the comment
    // "entry" without a blank between them.
    s.p = symNameEnd(s.p, s.end);
    if (s.p == name) {
        *reason = "a label without a name";
        return VerdictMalformed;
    }
    startLabel(label);
    label.name = LabelText{name, static_cast<size_t>(s.p - name)};
    label.snesAddress = (bank << BankShift) | offset;
    skipBlanks(s);
    if (s.p < s.end && *s.p == ';')
        takeTrailingComment(s, label);
    // Anything left now is a second word, since blanks and a comment have been consumed.
    if (s.p != s.end) {
        *reason = "more than one name after the address";
        return VerdictMalformed;
    }
    return VerdictLabel;
}

static void keepTypeName(LabelFileState& state, const char* name, size_t length) {
    const size_t kept = length < SectionNameSize ? length : SectionNameSize - 1;
    memcpy(state.type, name, kept);
    state.type[kept] = '\0';
}

// --- mlb ----------------------------------------------------------------------------------
// "\n" in a comment is a line break; every other byte stays.
static LabelText unescapeComment(LabelFileState& state, const char* text, size_t length) {
    size_t used = 0;
    for (size_t i = 0; i < length; i++) {
        if (text[i] == '\\' && i + 1 < length && text[i + 1] == 'n') {
            state.comment[used++] = '\n';
            i++;
        } else {
            state.comment[used++] = text[i];
        }
    }
    return LabelText{state.comment, used};
}

static LineVerdict readMlbLine(LabelFileState& state, Scan s, Label& label, const char** reason) {
    *reason = "not a 'TYPE:ADDRESS[-END]:name[:comment]' line";
    const char* word = s.p;
    while (s.p < s.end && identifierChar(*s.p))
        s.p++;
    const size_t wordLength = static_cast<size_t>(s.p - word);
    if (wordLength == 0 || s.p >= s.end || *s.p != ':')
        return VerdictMalformed;
    s.p++;
    uint32_t first, last;
    const size_t digits = takeHex(s, MlbAddressDigitsMax, &first);
    if (digits == 0 || digits > MlbAddressDigitsMax || s.p >= s.end)
        return VerdictMalformed;
    // Without an end the range is the single address first, which gives length 1 below.
    last = first;
    if (*s.p == '-') {
        s.p++;
        const size_t endDigits = takeHex(s, MlbAddressDigitsMax, &last);
        if (endDigits == 0 || endDigits > MlbAddressDigitsMax || s.p >= s.end)
            return VerdictMalformed;
    }
    if (*s.p != ':')
        return VerdictMalformed;
    s.p++;
    // Both ends are checked before the length is computed, so last - first + 1 cannot overflow.
    if (first > MlbAddressLimit || last > MlbAddressLimit) {
        *reason = "an address past FFFFFF";
        return VerdictMalformed;
    }
    if (last < first) {
        *reason = "a range that ends before it starts";
        return VerdictMalformed;
    }
    startLabel(label);
    if (!findMemoryType(word, wordLength, &label.type)) {
        *reason = "a memory type outside the SNES bus";
        // Keeps the unknown word in state.type, cut to its room, where the caller can still find
        // it after this verdict.
        keepTypeName(state, word, wordLength);
        return VerdictUnknownType;
    }
    const char* name = s.p;
    // Only the first colon divides name from comment; later ones belong to the comment.
    const char* colon = static_cast<const char*>(memchr(s.p, ':', s.end - s.p));
    const char* nameEnd = colon != nullptr ? colon : s.end;
    label.name = LabelText{name, static_cast<size_t>(trimEnd(name, nameEnd) - name)};
    if (colon != nullptr) {
        label.hasComment = true;
        label.comment = unescapeComment(state, colon + 1, static_cast<size_t>(s.end - colon - 1));
    }
    // An empty name is accepted when there is a comment, as in "PRG:0010::note".
    if (label.name.length == 0 && !label.hasComment) {
        *reason = "a label with neither a name nor a comment";
        return VerdictMalformed;
    }
    // The label is placed by memory type and offset; its SNES address is not filled in here.
    label.byPlace = true;
    label.offset = first;
    // Both ends belong to the range: WORK:0010-001F has first 10 and last 1F, so its length is 16.
    label.length = last - first + 1;
    return VerdictLabel;
}

// --- asm ----------------------------------------------------------------------------------
static LineVerdict readAsmLine(Scan s, Label& label, const char** reason) {
    *reason = "not a 'name = $BBOOOO' line";
    // A leading '!' is accepted and is not part of the name.
    if (*s.p == '!')
        s.p++;
    const char* name = s.p;
    while (s.p < s.end && !blank(*s.p) && *s.p != '=' && *s.p != ';')
        s.p++;
    const char* nameEnd = s.p;
    skipBlanks(s);
    if (nameEnd == name || s.p >= s.end || *s.p != '=')
        return VerdictMalformed;
    s.p++;
    skipBlanks(s);
    if (s.p >= s.end || *s.p != '$')
        return VerdictMalformed;
    s.p++;
    uint32_t value, offset;
    // Before a ':' these digits are a bank, otherwise the whole address; which one is known only
    // after they are read, so the bank's shorter limit is checked later.
    const size_t digits = takeHex(s, AsmAddressDigitsMax, &value);
    if (digits == 0 || digits > AsmAddressDigitsMax)
        return VerdictMalformed;
    if (s.p < s.end && *s.p == ':') {
        s.p++;
        if (digits > AsmBankDigitsMax || takeHex(s, SymOffsetDigits, &offset) != SymOffsetDigits)
            return VerdictMalformed;
        // "$7E:0010" becomes 7E0010, the same as "$7E0010"; "$8000" without a bank stays in bank
        // 00.
        value = (value << BankShift) | offset;
    }
    startLabel(label);
    label.name = LabelText{name, static_cast<size_t>(nameEnd - name)};
    label.snesAddress = value;
    skipBlanks(s);
    if (s.p < s.end && *s.p == ';')
        takeTrailingComment(s, label);
    // Anything behind the address other than a comment makes the line malformed, under the reason
    // set at the start.
    return s.p == s.end ? VerdictLabel : VerdictMalformed;
}

// --- json ---------------------------------------------------------------------------------
constexpr uint32_t SurrogateFirst = 0xD800;
constexpr uint32_t LowSurrogateFirst = 0xDC00;
constexpr uint32_t SurrogateEnd = 0xE000;
constexpr uint32_t SurrogateBits = 10;
constexpr uint32_t SupplementaryBase = 0x10000;
constexpr size_t KeySize = 16; // longer keys are none this reader knows
constexpr uint64_t JsonNumberLimit = 0xFFFFFFFF;

// Writes one to four bytes without a terminator and returns their count, so dest needs room for
// four. Code E9 takes the second branch: C0 | 3 = C3 and 80 | 29 = A9.
static size_t putUtf8(char* dest, uint32_t code) {
    if (code < 0x80) {
        dest[0] = static_cast<char>(code);
        return 1;
    }
    if (code < 0x800) {
        dest[0] = static_cast<char>(0xC0 | code >> 6);
        dest[1] = static_cast<char>(0x80 | (code & 0x3F));
        return 2;
    }
    if (code < SupplementaryBase) {
        dest[0] = static_cast<char>(0xE0 | code >> 12);
        dest[1] = static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        dest[2] = static_cast<char>(0x80 | (code & 0x3F));
        return 3;
    }
    dest[0] = static_cast<char>(0xF0 | code >> 18);
    dest[1] = static_cast<char>(0x80 | ((code >> 12) & 0x3F));
    dest[2] = static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    dest[3] = static_cast<char>(0x80 | (code & 0x3F));
    return 4;
}

// "\uXXXX" after the backslash and the u; false unless four digits follow.
static bool takeCodeUnit(Scan& s, uint32_t* unit) {
    uint32_t value;
    if (takeHex(s, 4, &value) != 4)
        return false;
    *unit = value;
    return true;
}

// A JSON string from its opening quote on, decoded into dest (room bytes, null to skip
// it); a decoded string is never longer than its text. False when it is malformed.
static bool takeJsonString(Scan& s, char* dest, size_t room, size_t* length) {
    size_t used = 0;
    if (s.p >= s.end || *s.p != '"')
        return false;
    s.p++;
    while (s.p < s.end && *s.p != '"') {
        char piece[4];
        size_t count = 1;
        const unsigned char c = static_cast<unsigned char>(*s.p++);
        // JSON allows control characters in a string only as escapes.
        if (c < ' ')
            return false;
        piece[0] = static_cast<char>(c);
        if (c == '\\') {
            if (s.p >= s.end)
                return false;
            const char e = *s.p++;
            static const char plain[] = "\"\\/bfnrt";
            static const char meant[] = "\"\\/\b\f\n\r\t";
            // strchr would also find the terminator of plain, so a zero byte after the backslash
            // is kept away from it. The two tables run in parallel: the index of the letter in
            // plain picks its byte from meant.
            const char* at = e != '\0' ? strchr(plain, e) : nullptr;
            if (at != nullptr && e != 'u') {
                piece[0] = meant[at - plain];
            } else if (e == 'u') {
                uint32_t code;
                if (!takeCodeUnit(s, &code))
                    return false;
                // A high surrogate is valid only with a low one right behind it. The pair D83D
                // DE00 gives 10000 + (3D << 10) + 200 = 1F600.
                if (code >= SurrogateFirst && code < LowSurrogateFirst) {
                    uint32_t low;
                    if (s.end - s.p < 2 || s.p[0] != '\\' || s.p[1] != 'u')
                        return false;
                    s.p += 2;
                    if (!takeCodeUnit(s, &low) || low < LowSurrogateFirst || low >= SurrogateEnd)
                        return false;
                    code = SupplementaryBase + ((code - SurrogateFirst) << SurrogateBits) +
                           (low - LowSurrogateFirst);
                } else if (code >= LowSurrogateFirst && code < SurrogateEnd) {
                    return false;
                }
                count = putUtf8(piece, code);
            } else {
                return false;
            }
        }
        if (dest != nullptr) {
            // used never exceeds room, so the subtraction cannot wrap. The decoded text gets no
            // terminator; callers that need one keep a byte free for it.
            if (room - used < count)
                return false;
            memcpy(dest + used, piece, count);
        }
        used += count;
    }
    if (s.p >= s.end)
        return false;
    s.p++;
    *length = used;
    return true;
}

static bool takeJsonNumber(Scan& s, uint32_t* value) {
    uint64_t v = 0;
    const char* first = s.p;
    while (s.p < s.end && *s.p >= '0' && *s.p <= '9') {
        v = v * 10 + static_cast<uint64_t>(*s.p++ - '0');
        // Checked after each digit, so v stays far below the 64-bit range however many digits
        // follow.
        if (v > JsonNumberLimit)
            return false;
    }
    *value = static_cast<uint32_t>(v);
    // Fails without a digit, so a sign is refused here. Of "1.5" only the 1 is taken, and
    // readJsonLine then refuses the line at the point.
    return s.p > first;
}

// Leaves s in place when the word does not match, so alternatives can be tried in turn. It does
// not look at what follows the word; readJsonLine does.
static bool takeWord(Scan& s, const char* word) {
    const size_t length = strlen(word);
    if (static_cast<size_t>(s.end - s.p) < length || memcmp(s.p, word, length) != 0)
        return false;
    s.p += length;
    return true;
}

// A value of a key this reader does not use: a string, a number, true, false or null.
static bool skipJsonValue(Scan& s) {
    size_t length;
    uint32_t number;
    if (s.p < s.end && *s.p == '"')
        return takeJsonString(s, nullptr, 0, &length);
    // Arrays and objects are not among the values skipped, so a line holding one is malformed even
    // under an unknown key.
    return takeWord(s, "null") || takeWord(s, "true") || takeWord(s, "false") ||
           takeJsonNumber(s, &number);
}

// One record as zorvane-cli --to=json writes it, keys in any order: the memory type and
// offset place it when they are given, else its SNES address.
static LineVerdict readJsonLine(LabelFileState& state, Scan s, Label& label, const char** reason) {
    *reason = "not a JSON object of one label";
    startLabel(label);
    bool named = false, typed = false, placed = false, addressed = false;
    s.p++; // '{'
    skipBlanks(s);
    if (s.p < s.end && *s.p == '}')
        return VerdictMalformed;
    for (;;) {
        char key[KeySize];
        size_t keyLength = 0;
        skipBlanks(s);
        const char* keyStart = s.p;
        // The first pass only checks and measures the key, which moves s past it whatever its
        // length. The second pass, on its own Scan, decodes it if it fits.
        if (!takeJsonString(s, nullptr, 0, &keyLength))
            return VerdictMalformed;
        Scan keyScan = {keyStart, s.p};
        // A length of at most 15 leaves the last byte of key for the terminator that strcmp needs.
        if (keyLength >= KeySize || !takeJsonString(keyScan, key, sizeof key - 1, &keyLength))
            keyLength = 0; // an unknown key
        key[keyLength] = '\0';
        skipBlanks(s);
        if (s.p >= s.end || *s.p != ':')
            return VerdictMalformed;
        s.p++;
        skipBlanks(s);
        bool ok;
        size_t length = 0;
        if (strcmp(key, "name") == 0) {
            // A name too long for state.name makes the whole line malformed; it is not cut. When a
            // key is repeated, the later value replaces the earlier.
            ok = named = takeJsonString(s, state.name, sizeof state.name, &length);
            label.name = LabelText{state.name, length};
        } else if (strcmp(key, "comment") == 0) {
            // null means no comment, so hasComment stays false; an empty string counts as a
            // comment.
            ok = takeWord(s, "null");
            if (!ok) {
                ok = label.hasComment =
                    takeJsonString(s, state.comment, sizeof state.comment, &length);
                label.comment = LabelText{state.comment, length};
            }
        } else if (strcmp(key, "memoryType") == 0) {
            // One byte is held back for the terminator written when the type is unknown.
            ok = takeJsonString(s, state.type, sizeof state.type - 1, &length);
            typed = ok && findMemoryType(state.type, length, &label.type);
            if (ok && !typed) {
                *reason = "a memory type outside the SNES bus";
                state.type[length] = '\0';
                // Returns at once, so the rest of the line is neither read nor checked.
                return VerdictUnknownType;
            }
        } else if (strcmp(key, "offset") == 0) {
            ok = placed = takeJsonNumber(s, &label.offset);
        } else if (strcmp(key, "snesAddress") == 0) {
            ok = addressed = takeJsonNumber(s, &label.snesAddress);
        } else if (strcmp(key, "length") == 0) {
            // A length of zero is refused, as a label covers at least one byte.
            ok = takeJsonNumber(s, &label.length) && label.length > 0;
        } else {
            ok = skipJsonValue(s);
        }
        if (!ok)
            return VerdictMalformed;
        skipBlanks(s);
        if (s.p < s.end && *s.p == ',') {
            s.p++;
            continue;
        }
        // The '}' must be the last byte of the trimmed line. At the end of the text the first
        // comparison is already true, so *s.p is not read there.
        if (s.p + 1 != s.end || *s.p != '}')
            return VerdictMalformed;
        break;
    }
    // Type and offset count only together; with one of them missing, the label needs its SNES
    // address.
    label.byPlace = typed && placed;
    if (!named || (!label.byPlace && !addressed)) {
        *reason = "a JSON label needs a name and a memory type and offset or a SNES address";
        return VerdictMalformed;
    }
    return VerdictLabel;
}

LineVerdict readLabelLine(LabelFileState& state, const char* line, size_t length, Label& label,
                          const char** reason) {
    Scan s = {line, line + length};
    skipBlanks(s);
    // With both ends trimmed and empty lines returned below, the parsers may read *s.p at once and
    // take s.p == s.end as the proper end of a line.
    s.end = trimEnd(s.p, s.end);
    state.sectionNew = false;
    // A line starting with ';' is a comment in all four formats, and it is skipped before any
    // parser sees it.
    if (s.p == s.end || *s.p == ';')
        return VerdictNothing;
    switch (state.format) {
    case FormatSym: return readSymLine(state, s, label, reason);
    case FormatMlb: return readMlbLine(state, s, label, reason);
    case FormatAsm: return readAsmLine(s, label, reason);
    case FormatJson: return readJsonLine(state, s, label, reason);
    }
    *reason = "a format that is not read";
    return VerdictMalformed;
}

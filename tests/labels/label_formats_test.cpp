// The label room on its own: lines split from any line ends with a byte-order mark and
// over-long lines, each format's lines read into label records (and the malformed ones
// told apart), the place of SNES addresses and of memory-type offsets under every cartridge
// mapping, the name rules with their repair, and the lines written back.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "labels/labels.h"
#include "notation/mapping_names.h"

// --- Lines --------------------------------------------------------------------------------
struct Feed {
    std::string bytes;
    // Index of the next byte to hand out. It moves only forward, and once it reaches the size of
    // the bytes each further read returns 0.
    size_t at;
    size_t piece; // bytes handed out per read
};

// Stands in for a file: each read gives the smallest of the room asked for, the piece size and
// what is left, so a case decides where its input is broken apart. It never returns a negative
// count, so no read fails here.
static long feedRead(void* context, char* buffer, size_t size) {
    Feed& feed = *static_cast<Feed*>(context);
    size_t count = std::min({size, feed.piece, feed.bytes.size() - feed.at});
    memcpy(buffer, feed.bytes.data() + feed.at, count);
    feed.at += count;
    return static_cast<long>(count);
}

// One reader serves every case and piece size, so startLines has to clear whatever the last input
// left behind, its line number included.
static LineReader reader;

// Every line as read, "<too long>" for a skipped one, with its number.
static std::vector<std::string> readAll(const std::string& bytes, size_t piece) {
    Feed feed = {bytes, 0, piece};
    // The reader is given only the address of the feed, which therefore has to stay alive until
    // the last nextLine call below.
    startLines(reader, feedRead, &feed);
    std::vector<std::string> lines;
    for (;;) {
        const char* line = nullptr;
        size_t length = 0;
        const LineResult r = nextLine(reader, &line, &length);
        if (r == LineEnd || r == LineReadFailed)
            break;
        // The bytes are copied out before the next call to nextLine, so nothing here depends on
        // how long the reader keeps them. For a line that is too long, neither pointer nor length
        // is looked at.
        const std::string text = r == LineTooLong ? "<too long>" : std::string(line, length);
        // The number is read after nextLine returns. A skipped line counts as well, which is why
        // the line after the over-long one is expected as "2 next".
        lines.push_back(std::to_string(reader.lineNumber) + " " + text);
    }
    return lines;
}

// The table pins down what ends a line and what does not: CR LF and LF do, a lone CR stays in the
// text. A last line without an end is still given, while an end at the very end of the input adds
// no empty line.
TEST(LabelLines, LineEndsMarkAndOverlongLines) {
    // One byte over the limit is refused. The row of y letters has exactly the limit followed by
    // CR LF and is read whole, so the line end does not count towards it.
    const std::string longLine(LabelLineLimit + 1, 'x');
    const struct {
        std::string bytes;
        std::vector<std::string> lines;
    } cases[] = {
        {"a\r\nb\nc", {"1 a", "2 b", "3 c"}},
        {"\xEF\xBB\xBF"
         "00:8000 x\r\n\r\n",
         {"1 00:8000 x", "2 "}},
        {"a\rb\n\xEF\xBB\xBFz\n", {"1 a\rb", "2 \xEF\xBB\xBFz"}}, // a mark past the start stays
        {longLine + "\nnext\n", {"1 <too long>", "2 next"}},
        {std::string(LabelLineLimit, 'y') + "\r\n", {"1 " + std::string(LabelLineLimit, 'y')}},
        {"", {}},
    };
    for (const auto& c : cases) {
        // With pieces of one byte, a CR and its LF, and the three bytes of the mark, arrive in
        // separate reads. With 1 << 20 bytes on offer, the room the reader asks for sets the break
        // instead. The lines must be the same each time.
        for (size_t piece : {size_t(1), size_t(7), size_t(1) << 20})
            EXPECT_EQ(readAll(c.bytes, piece), c.lines) << "piece " << piece;
    }
}

// --- Reading ------------------------------------------------------------------------------
static LabelFileState state;

// The label is worth reading only when the verdict is VerdictLabel; the tests look at nothing but
// the verdict otherwise.
struct Read {
    LineVerdict verdict;
    Label label;
};

// Reads one line against the shared state, so startLabelFile must have set the format before. Both
// refusing verdicts must come with a reason; lines that merely hold nothing, or belong to another
// section, need none.
static Read readIn(const std::string& line) {
    Read r;
    const char* reason = nullptr;
    r.verdict = readLabelLine(state, line.data(), line.size(), r.label, &reason);
    if (r.verdict == VerdictMalformed || r.verdict == VerdictUnknownType) {
        EXPECT_NE(reason, nullptr) << line;
    }
    return r;
}

// A LabelText is a pointer with a length, so the copy goes by the length and does not look for a
// terminating zero.
static std::string text(LabelText t) {
    return std::string(t.text, t.length);
}

// Each row is read as the first line of a new file and every field of its label is compared.
// Ranges include both ends: PRG:0010-001F gives offset 0x10 and length 0x1F - 0x10 + 1 = 16. A
// JSON line with both an offset and an SNES address goes by the offset: 98304 is 0x18000, yet the
// label is placed at offset 0x8000.
TEST(LabelReading, EachFormatsLines) {
    const struct {
        LabelFormat format;
        std::string line;
        std::string name;
        std::string comment; // "-" for none
        // True when the label was given as a memory type and an offset, false when it was given as
        // an SNES address. It decides which of the two numbers is compared with the address below.
        bool byPlace;
        uint32_t address; // SNES address, or the offset
        // Compared only for labels given by place; in the other rows it is a filler.
        MemoryType type;
        uint32_t length;
    } cases[] = {
        {FormatSym, "00:8000 Reset", "Reset", "-", false, 0x008000, MemoryPrgRom, 1},
        {FormatSym, "  0080:8000\tMain ; at: start  ", "Main", "at: start", false, 0x808000,
         MemoryPrgRom, 1},
        {FormatSym, "7e:01ff buf", "buf", "-", false, 0x7E01FF, MemoryPrgRom, 1},
        {FormatMlb, "SnesPrgRom:8000:Reset", "Reset", "-", true, 0x8000, MemoryPrgRom, 1},
        {FormatMlb, "PRG:0010-001F:table:a: b\\nc", "table", "a: b\nc", true, 0x10, MemoryPrgRom,
         16},
        {FormatMlb, "WORK:1FFFF:top", "top", "-", true, 0x1FFFF, MemoryWorkRam, 1},
        {FormatMlb, "SAVE:0000:s", "s", "-", true, 0, MemorySaveRam, 1},
        {FormatMlb, "REG:2100:INIDISP", "INIDISP", "-", true, 0x2100, MemoryRegister, 1},
        {FormatMlb, "IRAM:07FF:i", "i", "-", true, 0x7FF, MemoryInternalRam, 1},
        {FormatMlb, "GsuWorkRam:0000:g", "g", "-", true, 0, MemoryGsuRam, 1},
        {FormatMlb, "SnesSaveRam:0100::a note", "", "a note", true, 0x100, MemorySaveRam, 1},
        {FormatAsm, "Reset = $008000", "Reset", "-", false, 0x008000, MemoryPrgRom, 1},
        {FormatAsm, "!buf = $7E0100 ; ring buffer", "buf", "ring buffer", false, 0x7E0100,
         MemoryPrgRom, 1},
        {FormatAsm, "nmi=$80:8010", "nmi", "-", false, 0x808010, MemoryPrgRom, 1},
        {FormatAsm, "INIDISP = $2100", "INIDISP", "-", false, 0x2100, MemoryPrgRom, 1},
        {FormatJson,
         "{\"name\":\"T\",\"comment\":\"a\\\"b\\n\\u00e9\\ud83d\\ude00\",\"snesAddress\":"
         "98304,\"memoryType\":\"SnesPrgRom\",\"offset\":32768,\"length\":16,\"file\":"
         "\"x.mlb\",\"line\":1}",
         "T", "a\"b\n\u00e9\U0001F600", true, 0x8000, MemoryPrgRom, 16},
        {FormatJson, "{ \"snesAddress\" : 8421376 , \"comment\" : null, \"name\" : \"w\" }", "w",
         "-", false, 0x808000, MemoryPrgRom, 1},
    };
    for (const auto& c : cases) {
        // Starting anew for each row sets the row's format and keeps one line from affecting the
        // next.
        startLabelFile(state, true, c.format);
        const Read r = readIn(c.line);
        // Stops the test on a wrong verdict, because the fields compared below mean nothing
        // without a label.
        ASSERT_EQ(r.verdict, VerdictLabel) << c.line;
        EXPECT_EQ(text(r.label.name), c.name) << c.line;
        EXPECT_EQ(r.label.hasComment ? text(r.label.comment) : "-", c.comment) << c.line;
        EXPECT_EQ(r.label.byPlace, c.byPlace) << c.line;
        EXPECT_EQ(c.byPlace ? r.label.offset : r.label.snesAddress, c.address) << c.line;
        if (c.byPlace) {
            EXPECT_EQ(r.label.type, c.type) << c.line;
        }
        EXPECT_EQ(r.label.length, c.length) << c.line;
    }
    // Most rows are one step from a line that is accepted. Bank 0100 is too large although 0080
    // with its leading zeros is read, the range 0010-0001 ends before it starts, and 4294967296 is
    // 2^32, one more than 32 bits hold. An Mlb line may lack a name only if it has a comment, so
    // "SnesPrgRom:8000:" is refused while the line with "a note" is read.
    const struct {
        LabelFormat format;
        const char* line;
        LineVerdict verdict;
    } rejected[] = {
        {FormatSym, "0100:8000 far", VerdictMalformed},
        {FormatSym, "00:800 short", VerdictMalformed},
        {FormatSym, "00:8000", VerdictMalformed},
        {FormatSym, "00:8000 two names", VerdictMalformed},
        {FormatSym, "; a comment", VerdictNothing},
        {FormatMlb, "SpcRam:0000:x", VerdictUnknownType},
        {FormatMlb, "SnesPrgRom:zz:x", VerdictMalformed},
        {FormatMlb, "SnesPrgRom:0010-0001:x", VerdictMalformed},
        {FormatMlb, "SnesPrgRom:8000", VerdictMalformed},
        {FormatMlb, "SnesPrgRom:8000:", VerdictMalformed},
        {FormatMlb, "SnesPrgRom:1000000:x", VerdictMalformed},
        {FormatAsm, "foo = 8000", VerdictMalformed},
        {FormatAsm, "foo = $1234567", VerdictMalformed},
        {FormatAsm, "= $8000", VerdictMalformed},
        {FormatAsm, "foo = $00:80", VerdictMalformed},
        {FormatAsm, "foo = $8000 bar", VerdictMalformed},
        {FormatJson, "{\"name\":\"x\",\"memoryType\":\"SpcRam\",\"offset\":1}", VerdictUnknownType},
        {FormatJson, "{\"name\":\"y\"}", VerdictMalformed},
        {FormatJson, "{\"name\":\"z\",\"snesAddress\":1,}", VerdictMalformed},
        {FormatJson, "{\"name\":\"z\",\"snesAddress\":1", VerdictMalformed},
        {FormatJson, "{\"name\":\"v\",\"snesAddress\":1,\"length\":0}", VerdictMalformed},
        {FormatJson, "{\"name\":\"\\ud800\",\"snesAddress\":1}", VerdictMalformed},
        {FormatJson, "{\"name\":\"a\tb\",\"snesAddress\":1}", VerdictMalformed},
        {FormatJson, "{\"name\":\"n\",\"snesAddress\":4294967296}", VerdictMalformed},
    };
    for (const auto& c : rejected) {
        startLabelFile(state, true, c.format);
        // The line is a plain char pointer here, so the string made for readIn is gone after this
        // statement. Only the verdict may be used from the result.
        EXPECT_EQ(readIn(c.line).verdict, c.verdict) << c.line;
    }
}

TEST(LabelReading, SymSectionsAndRecognition) {
    // Started once for the whole table, unlike in the test above: the section heading read last
    // decides what the following rows mean, so their order matters.
    startLabelFile(state, true, FormatSym);
    const struct {
        std::string line;
        LineVerdict verdict;
    } lines[] = {
        {"[source files]", VerdictNothing}, {"0000 1a2b3c4d main.asm", VerdictOtherSection},
        {"[labels]", VerdictNothing},       {"00:8000 Reset", VerdictLabel},
        {"[definitions]", VerdictNothing},  {"00000010 SIZE", VerdictOtherSection},
        {"[section", VerdictMalformed},
    };
    for (const auto& l : lines)
        EXPECT_EQ(readIn(l.line).verdict, l.verdict) << l.line;

    // Recognition looks at one line alone. A blank line or a comment shows no format and is not
    // held against the file, while "hello" shows none and leaves the line marked as undecided.
    const struct {
        const char* line;
        bool shows;
        LabelFormat format;
        bool undecided;
    } recognised[] = {
        {"[labels]", true, FormatSym, false},
        {"  80:8000 Main", true, FormatSym, false},
        {"SnesPrgRom:8000:Main", true, FormatMlb, false},
        {"PRG:0000-0001:x", true, FormatMlb, false},
        {"!x = $8000", true, FormatAsm, false},
        {"{\"name\":\"x\"}", true, FormatJson, false},
        {"; wla symbolic information file", false, FormatSym, false},
        {"   ", false, FormatSym, false},
        {"hello", false, FormatSym, true},
    };
    for (const auto& r : recognised) {
        LabelFormat format = FormatSym;
        // Starts as true, so every row but "hello" passes only if the call itself sets it to
        // false.
        bool undecided = true;
        EXPECT_EQ(detectLabelFormat(r.line, strlen(r.line), &format, &undecided), r.shows)
            << r.line;
        EXPECT_EQ(undecided, r.undecided) << r.line;
        // The format is compared only when the line shows one; for the others the row's FormatSym
        // is a filler.
        if (r.shows) {
            EXPECT_EQ(format, r.format) << r.line;
        }
    }
}

// --- Places -------------------------------------------------------------------------------
static MappingChoice choiceOf(const char* name, bool header = false) {
    MappingChoice choice;
    EXPECT_TRUE(findMappingChoice(name, choice)) << name;
    choice.options.includeCopierHeader = header;
    if (strcmp(name, "sa1") == 0) {
        // Each register shows a block of 1 MiB. The last two take blocks 4 and 5, so 0xE00000 is
        // offset 0x400000, and 0x600000, just behind block 5, is shown nowhere.
        const uint32_t banks[Sa1BankRegisterCount] = {0x00, 0x01, 0x04, 0x05};
        memcpy(choice.options.sa1Banks, banks, sizeof banks);
        // Picks the 8 KiB block of save RAM seen at 0x6000: 2 * 0x2000 = 0x4000, the offset
        // expected for 0x006000.
        choice.options.bmaps = 2;
    }
    return choice;
}

// Marks rows whose address has no place; it lies far above every real offset in the table.
constexpr uint32_t NoPlace = 0xFFFFFFFF;

// Checks the way from an address to a place, mirrors included. In LoROM each bank shows 32 KiB of
// ROM, so 0x7D8000 is 0x7D * 0x8000 = 0x3E8000. Save RAM at 0x7D7FFF is (0x7D - 0x70) * 0x8000 +
// 0x7FFF = 0x6FFFF.
TEST(LabelPlaces, SnesAddressesUnderEachMapping) {
    const struct {
        const char* type;
        uint32_t snes;
        MemoryType memory;
        uint32_t offset; // NoPlace: the address has none
        // The one address reported for a place, whichever mirror was asked for. 0x008000 and
        // 0x808000 both come back as 0x008000 under lorom, but as 0x808000 under lorom-upper.
        uint32_t canonical;
    } cases[] = {
        {"lorom", 0x008000, MemoryPrgRom, 0, 0x008000},
        {"lorom", 0x808000, MemoryPrgRom, 0, 0x008000},
        {"lorom", 0x3FFFFF, MemoryPrgRom, 0x1FFFFF, 0x3FFFFF},
        {"lorom", 0xBFFFFF, MemoryPrgRom, 0x1FFFFF, 0x3FFFFF},
        {"lorom", 0x7D8000, MemoryPrgRom, 0x3E8000, 0xFD8000},
        {"lorom", 0x7E1234, MemoryWorkRam, 0x1234, 0x7E1234},
        {"lorom", 0x801FFF, MemoryWorkRam, 0x1FFF, 0x7E1FFF},
        {"lorom", 0x7FFFFF, MemoryWorkRam, 0x1FFFF, 0x7FFFFF},
        {"lorom", 0x700010, MemorySaveRam, 0x10, 0x700010},
        {"lorom", 0x7D7FFF, MemorySaveRam, 0x6FFFF, 0x7D7FFF},
        {"lorom", 0x002100, MemoryRegister, 0x2100, 0x002100},
        {"lorom", 0xBF4016, MemoryRegister, 0x4016, 0x004016},
        {"lorom", 0x004017, MemoryRegister, 0x4017, 0x004017},
        {"lorom", 0x004000, MemoryPrgRom, NoPlace, 0},
        {"lorom", 0x006000, MemoryPrgRom, NoPlace, 0},
        {"lorom", 0x002000, MemoryPrgRom, NoPlace, 0},
        {"lorom-upper", 0x008000, MemoryPrgRom, 0, 0x808000},
        {"lorom-upper", 0x808000, MemoryPrgRom, 0, 0x808000},
        {"hirom", 0xC00000, MemoryPrgRom, 0, 0xC00000},
        {"hirom", 0x400000, MemoryPrgRom, 0, 0xC00000},
        {"hirom", 0x808000, MemoryPrgRom, 0x8000, 0xC08000},
        {"hirom", 0x306000, MemorySaveRam, 0, 0x306000},
        {"hirom", 0xBF7FFF, MemorySaveRam, 0x1FFFF, 0x3F7FFF},
        {"hirom", 0x206000, MemoryPrgRom, NoPlace, 0},
        {"exhirom", 0x400000, MemoryPrgRom, 0x400000, 0x400000},
        {"exhirom", 0xC00000, MemoryPrgRom, 0, 0xC00000},
        {"exhirom", 0x3E8000, MemoryPrgRom, 0x7E8000, 0x3E8000},
        {"exhirom", 0x306000, MemorySaveRam, 0, 0x306000},
        {"exlorom", 0x008000, MemoryPrgRom, 0x400000, 0x008000},
        {"exlorom", 0x808000, MemoryPrgRom, 0, 0x808000},
        {"sa1", 0x008000, MemoryPrgRom, 0, 0x008000},
        {"sa1", 0xE00000, MemoryPrgRom, 0x400000, 0xE00000},
        {"sa1", 0xC00000, MemoryPrgRom, 0, 0x008000},
        {"sa1", 0x003000, MemoryInternalRam, 0, 0x003000},
        {"sa1", 0x8037FF, MemoryInternalRam, 0x7FF, 0x0037FF},
        {"sa1", 0x400010, MemorySaveRam, 0x10, 0x400010},
        {"sa1", 0x006000, MemorySaveRam, 0x4000, 0x404000},
        {"sa1", 0x002200, MemoryRegister, 0x2200, 0x002200},
        {"sa1", 0x7E0000, MemoryWorkRam, 0, 0x7E0000},
        {"sa1", 0x500000, MemoryPrgRom, NoPlace, 0},
        {"superfx", 0x008000, MemoryPrgRom, 0, 0x008000},
        {"superfx", 0x400000, MemoryPrgRom, 0, 0x008000},
        {"superfx", 0x700000, MemoryGsuRam, 0, 0x700000},
        {"superfx", 0xF1FFFF, MemoryGsuRam, 0x1FFFF, 0x71FFFF},
        {"superfx", 0x006000, MemoryGsuRam, 0, 0x700000},
        {"superfx", 0x003000, MemoryRegister, 0x3000, 0x003000},
        {"superfx", 0x002200, MemoryPrgRom, NoPlace, 0},
        {"norom", 0x7E0000, MemoryPrgRom, 0x7E0000, 0x7E0000},
    };
    for (const auto& c : cases) {
        // The expected values are the same with and without the copier header: offsets of labels
        // count from the first byte of the ROM itself, so the header must not shift them by 512.
        for (bool header : {false, true}) {
            const MappingChoice choice = choiceOf(c.type, header);
            LabelPlace place = {};
            const char* caption = nullptr;
            const bool placed = placeOfSnes(c.snes, choice, place, &caption);
            EXPECT_EQ(placed, c.offset != NoPlace) << c.type << std::hex << " " << c.snes;
            // An address without a place must still yield a caption that says so. The place is not
            // compared then, nor when the two sides disagree on whether there is one.
            if (!placed || c.offset == NoPlace) {
                EXPECT_NE(caption, nullptr);
                continue;
            }
            EXPECT_EQ(place.type, c.memory) << c.type << std::hex << " " << c.snes;
            EXPECT_EQ(place.offset, c.offset) << c.type << std::hex << " " << c.snes;
            EXPECT_EQ(place.snesAddress, c.canonical) << c.type << std::hex << " " << c.snes;
        }
    }
}

// Checks the way back from a place to an address, where it must fail. Many offsets are the first
// one past an end: 128 LoROM banks of 0x8000 bytes stop at 0x400000, and 14 banks of save RAM at
// 0x70000. Other rows name a memory the cartridge lacks, or a register address outside the ranges
// it shows.
TEST(LabelPlaces, OffsetsTheMappingDoesNotShow) {
    const struct {
        const char* type;
        MemoryType memory;
        uint32_t offset;
    } cases[] = {
        {"lorom", MemoryPrgRom, 0x400000},  {"lorom", MemoryInternalRam, 0},
        {"lorom", MemoryGsuRam, 0},         {"lorom", MemorySaveRam, 0x70000},
        {"lorom", MemoryRegister, 0x0100},  {"lorom", MemoryRegister, 0x6000},
        {"lorom", MemoryWorkRam, 0x20000},  {"hirom", MemorySaveRam, 0x20000},
        {"sa1", MemoryInternalRam, 0x800},  {"sa1", MemorySaveRam, 0x40000},
        {"sa1", MemoryPrgRom, 0x600000},    {"superfx", MemorySaveRam, 0},
        {"superfx", MemoryGsuRam, 0x20000}, {"superfx", MemoryRegister, 0x2200},
        {"norom", MemoryWorkRam, 0},        {"exhirom", MemoryPrgRom, 0x7E0000},
    };
    for (const auto& c : cases) {
        uint32_t snes = 0;
        EXPECT_FALSE(snesOfPlace(c.memory, c.offset, choiceOf(c.type), &snes))
            << c.type << " " << memoryTypeName(c.memory) << std::hex << " " << c.offset;
    }
}

// --- Writing ------------------------------------------------------------------------------
static std::string written;

// Every reservation hands out this same buffer from its start. What was written must be collected
// before the next reservation, or it is overwritten.
static char room[LabelSinkRoom];

// The count asked for may not exceed LabelSinkRoom, the size a sink has to provide at one time.
static char* reserveRoom(void*, size_t count) {
    EXPECT_LE(count, sizeof room);
    return room;
}

// The end points one past the last byte written, so the length is its distance from the start of
// the room and may be less than was reserved.
static void collectRoom(void*, char* end) {
    written.append(room, static_cast<size_t>(end - room));
}

// Puts the text between quotes as it is, which is why the expected JSON line contains real line
// breaks where the Mlb and Asm lines have a backslash and an n.
static void collectJson(void*, const char* text, size_t length) {
    written += "\"" + std::string(text, length) + "\""; // the escaping is the CLI's
}

TEST(LabelWriting, LinesOfEachFormat) {
    Label label = {};
    label.name = {"table", 5};
    // Nine bytes, with one CR LF and one lone LF. Mlb and Asm write each of the two as a single
    // \n.
    label.comment = {"a: b\r\nc\nd", 9};
    label.hasComment = true;
    label.length = 16;
    // The length of 16 makes the range end at 0x10 + 16 - 1 = 0x1F. The address 0x808010 is the
    // 8421392 of the JSON line.
    const LabelPlace place = {MemoryPrgRom, 0x10, 0x808010};
    // An offset above 0xFFFF shows that four digits are the least and not the most: the range is
    // written as 12345-12354.
    const LabelPlace far = {MemorySaveRam, 0x12345, 0x7A2345};
    const LabelSink sink = {reserveRoom, collectRoom, collectJson, nullptr};
    const struct {
        LabelFormat format;
        const LabelPlace& place;
        std::string line;
    } cases[] = {
        {FormatSym, place, "80:8010 table\n"},
        {FormatMlb, place, "SnesPrgRom:0010-001F:table:a: b\\nc\\nd\n"},
        {FormatMlb, far, "SnesSaveRam:12345-12354:table:a: b\\nc\\nd\n"},
        {FormatAsm, place, "table = $808010 ; a: b\\nc\\nd\n"},
        {FormatJson, place,
         "{\"name\":\"table\",\"comment\":\"a: b\r\nc\nd\",\"snesAddress\":8421392,"
         "\"memoryType\":\"SnesPrgRom\",\"offset\":16,\"length\":16,\"file\":\"x.mlb\","
         "\"line\":7}\n"},
    };
    for (const auto& c : cases) {
        written.clear();
        // The label is given no address of its own here; address, memory type and offset in the
        // line come from the place passed beside it.
        writeLabel(c.format, label, c.place, LabelSource{"x.mlb", 7}, sink);
        EXPECT_EQ(written, c.line) << labelFormatName(c.format);
        LabelLosses losses;
        // Only Mlb and JSON keep all of this label. Asm writes the comment but has nowhere to put
        // the length of 16, and Sym drops the comment as well, so it alone reports that loss.
        const bool holds = labelFormatHolds(c.format, label, &losses);
        EXPECT_EQ(holds, c.format == FormatMlb || c.format == FormatJson);
        EXPECT_EQ(losses.comment, c.format == FormatSym);
    }
}

// A character the target cannot hold becomes one underscore, counted by character and not by byte:
// the three kana give three underscores. A leading digit is kept and gets an underscore in front,
// so a repaired name can be one byte longer than the original.
TEST(LabelWriting, NamesEachTargetHoldsAndTheirRepair) {
    const struct {
        LabelFormat format;
        std::string name;
        std::string fixed; // the name itself when it fits; "" when nothing is left
    } cases[] = {
        {FormatMlb, "Main_1@x", "Main_1@x"},
        {FormatMlb, "1up", "_1up"},
        {FormatMlb, "a.b:c", "a_b_c"},
        {FormatMlb, "ラベル", "___"},
        {FormatMlb, "", ""}, // a comment alone
        {FormatSym, "", ""},
        {FormatSym, "a.b", "a.b"},
        {FormatSym, "1up", "1up"},
        {FormatSym, "ラベル", "ラベル"},
        {FormatSym, "a;b", "a_b"},
        {FormatAsm, "1up", "_1up"},
        {FormatAsm, "a=b", "a_b"},
        {FormatAsm, "Main.loop", "Main.loop"},
        {FormatJson, "any name: at all", "any name: at all"},
    };
    for (const auto& c : cases) {
        const LabelText name = {c.name.data(), c.name.size()};
        const char* rule = nullptr;
        const bool fits = labelNameFits(c.format, name, &rule);
        // A name fits when its repair would change nothing. The empty name needs the second
        // condition: its repair is empty too, yet only Mlb accepts it, for a label that is just a
        // comment.
        EXPECT_EQ(fits, c.fixed == c.name && (c.format == FormatMlb || !c.name.empty()))
            << labelFormatName(c.format) << " " << c.name;
        if (fits)
            continue;
        EXPECT_NE(rule, nullptr);
        // The call is not told how large the buffer is, so the caller has to leave room for the
        // longest repaired name.
        char dest[64];
        const size_t length = fixLabelName(c.format, name, dest);
        EXPECT_EQ(std::string(dest, length), c.fixed) << labelFormatName(c.format) << " " << c.name;
    }
}

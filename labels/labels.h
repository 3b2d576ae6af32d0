// Public face of the label room: the label files of assemblers and debuggers (WLA-DX .sym,
// Mesen .mlb, assembler defines, JSON records), their lines read into one label record, the
// place of a label in a mapping (memory type and offset, and the SNES address each type
// shows it at), and the lines written back. Platform-free: it reads through a caller's read
// function and writes through a caller's sink, allocates nothing and keeps no state beyond
// the records it is given.
#pragma once

#include <cstddef>
#include <cstdint>

#include "engine/mapping_choice.h"

enum LabelFormat : uint32_t {
    FormatSym,
    FormatMlb,
    FormatAsm,
    FormatJson,
};
constexpr uint32_t LabelFormatCount = 4;

// Mesen's memory types, in the order --only and the JSON records name them.
enum MemoryType : uint32_t {
    MemoryPrgRom,
    MemoryWorkRam,
    MemorySaveRam,
    MemoryRegister,
    MemoryInternalRam,
    MemoryGsuRam,
};
constexpr uint32_t MemoryTypeCount = 6;

constexpr size_t LabelLineLimit = 64 * 1024; // a longer line is reported and skipped

// --- Names --------------------------------------------------------------------------------
const char* labelFormatName(LabelFormat format); // "sym", "mlb", "asm", "json"
bool findLabelFormat(const char* name, LabelFormat* format);
// "SnesPrgRom", ...: the text lies in MemoryTypeNameRoom bytes, padded with NULs.
constexpr size_t MemoryTypeNameRoom = 16;
const char* memoryTypeName(MemoryType type);
size_t memoryTypeNameLength(MemoryType type);
// The memory type --only names "rom", "wram", "sram", "register", "iram" or "gsu-ram".
bool findMemoryFilter(const char* name, size_t length, MemoryType* type);

// --- Lines --------------------------------------------------------------------------------
// Lines of one file: read in chunks through read (bytes read, 0 at its end, negative on a
// failure), split at LF with a CR before it dropped, a UTF-8 byte-order mark at the start
// dropped. Memory is the record's own buffer, whatever the file's size.
struct LineReader {
    long (*read)(void* context, char* buffer, size_t size);
    void* context;
    size_t start; // the unread bytes are data[start, end)
    size_t end;
    bool ended; // read reported the end
    bool atFileStart;
    uint64_t lineNumber;
    char data[LabelLineLimit + LabelLineLimit];
};

enum LineResult {
    LineRead,
    LineTooLong, // the line's number is counted and the line skipped to its end
    LineEnd,
    LineReadFailed,
};

void startLines(LineReader& reader, long (*read)(void*, char*, size_t), void* context);
// The next line (not terminated; valid until the next call) and its number in lineNumber.
LineResult nextLine(LineReader& reader, const char** line, size_t* length);

// --- Reading ------------------------------------------------------------------------------
struct LabelText {
    const char* text;
    size_t length;
};

// One label as its line gave it: a SNES address (sym, asm) or a memory type and offset
// (mlb), a length of one or more bytes, and a comment with its line breaks as such.
struct Label {
    LabelText name;
    LabelText comment; // length 0: none
    bool hasComment;
    bool byPlace; // false: snesAddress; true: type and offset
    uint32_t snesAddress;
    MemoryType type;
    uint32_t offset;
    uint32_t length;
};

enum LineVerdict {
    VerdictLabel,
    VerdictNothing,      // blank, a comment, a section heading
    VerdictOtherSection, // a line of a sym section other than [labels]
    VerdictMalformed,    // reason says what is wrong
    VerdictUnknownType,  // a label of a memory type outside the SNES bus (the state names it)
};

constexpr size_t SectionNameSize = 64;
constexpr size_t CommentBufferSize = LabelLineLimit;

// What reading one file keeps between its lines.
struct LabelFileState {
    LabelFormat format;
    bool formatKnown;
    bool inLabels;                   // sym: the lines under [labels] (and before any heading)
    char section[SectionNameSize];   // sym: the heading being skipped, "[source files]"
    bool sectionNew;                 // the heading was just read
    char comment[CommentBufferSize]; // the unescaped comment of the last label
    char name[CommentBufferSize];    // json: the unescaped name of the last label
    char type[SectionNameSize];      // the memory type a VerdictUnknownType line named
};

void startLabelFile(LabelFileState& state, bool formatGiven, LabelFormat format);
// The format a line shows. False for a line that shows none: a blank or comment line
// (undecided false: read on) or a line no format takes (undecided true).
bool detectLabelFormat(const char* line, size_t length, LabelFormat* format, bool* undecided);
// Reads one line in the file's format (detect it first when it is not known).
LineVerdict readLabelLine(LabelFileState& state, const char* line, size_t length, Label& label,
                          const char** reason);

// --- Places -------------------------------------------------------------------------------
// Where a label lives in the mapping, and the SNES address the mapping's own banks show it.
struct LabelPlace {
    MemoryType type;
    uint32_t offset;
    uint32_t snesAddress;
};

// A SNES address's place: false for an address with none (open bus, reserved), when
// caption names what it is.
bool placeOfSnes(uint32_t snesAddress, const MappingChoice& choice, LabelPlace& place,
                 const char** caption);
// The SNES address of a memory type's offset: false when the mapping does not show it.
bool snesOfPlace(MemoryType type, uint32_t offset, const MappingChoice& choice,
                 uint32_t* snesAddress);

// --- Writing ------------------------------------------------------------------------------
// Where written text goes: room for count bytes (at most LabelSinkRoom) to write into and
// then the end of what was written there, and text to be a JSON string's content.
constexpr size_t LabelSinkRoom = 512;
struct LabelSink {
    char* (*reserve)(void* context, size_t count);
    void (*commit)(void* context, char* end);
    void (*jsonString)(void* context, const char* text, size_t length);
    void* context;
};

// Where a label came from, for the JSON record.
struct LabelSource {
    const char* file;
    uint64_t line;
};

// What the target format cannot hold of a label; the writer leaves it out.
struct LabelLosses {
    bool comment;
    bool range;
};

bool labelFormatHolds(LabelFormat format, const Label& label, LabelLosses* losses);
// The name fits the target; rule is the text to report otherwise.
bool labelNameFits(LabelFormat format, LabelText name, const char** rule);
// The name with "_" for every character the target cannot hold, and before a first digit;
// dest holds name.length + 1 bytes. Its length, 0 when nothing would be left.
size_t fixLabelName(LabelFormat format, LabelText name, char* dest);

void writeLabelsStart(LabelFormat format, const LabelSink& sink);
void writeLabel(LabelFormat format, const Label& label, const LabelPlace& place,
                const LabelSource& source, const LabelSink& sink);

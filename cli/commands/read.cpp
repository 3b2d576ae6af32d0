// The read subcommand: the bytes at an address of the held image as a hex dump that follows
// the SNES address space (or the file with --pc), and a pointer table there resolved to the
// addresses and file offsets it names. Reads only the bytes it shows (never writes the
// image); writes standard output and error.
#include <cstdio>
#include <cstring>

#include "cli/output_buffer.h"
#include "cli/rom_in_hand.h"
#include "cli/subcommands.h"
#include "cli/text_writers.h"
#include "cli/usage.h"
#include "notation/mapping_names.h"
#include "notation/address_forms.h"
#include "notation/count_forms.h"

// Shows what lies at an address of the held image, as a hex dump or as a list of resolved
// pointers. runRead checks the options and operands, startWalk puts the Walk on its first byte,
// and dump or pointers moves it on with stepWalk, which follows either the file or the SNES
// addresses that hold ROM. stepWalk goes on from the current place, so startWalk has to succeed
// first. When the image or the address space ends early, both listings print what they have, add a
// note on standard error and still return success.
constexpr int PcOption = 0; // places in the row's own options
constexpr int PointersOption = 1;
constexpr int SizeOption = 2;
constexpr int BankOption = 3;

constexpr uint64_t DefaultLength = 16;
constexpr uint64_t LengthLimit = 0x1000000; // the whole SNES address space
constexpr uint64_t PointerLimit = 0x10000;
constexpr uint32_t LineBytes = 16;
constexpr uint32_t LastSnesAddress = 0xFFFFFF;
constexpr uint32_t OffsetDigitsShown = 6;
constexpr uint32_t ShortPointerSize = 2;
constexpr uint32_t LongPointerSize = 3;
// Room for one line of either listing, which the put calls do not check. A full JSON dump line
// fits easily: sixteen values of 255 with their commas take 63 characters, and the keys and
// numbers around them less than that.
constexpr size_t DumpLineSize = 256;
constexpr size_t AddressTextSize = 16;
constexpr size_t MessageSize = 256;
constexpr char FirstPrintable = 0x20;
constexpr char LastPrintable = 0x7E;

static const char ReadDetails[] =
    "Dumps LENGTH bytes (default 16; decimal, or $/0x hex) from ADDRESS of the\n"
    "image given with --rom, each line with its SNES address and file offset, the\n"
    "bytes in hex and as text. The dump follows the SNES address space, ROM byte\n"
    "after ROM byte: where the next is not the next address (a LoROM bank's end)\n"
    "a new line shows the jump.\n"
    "--pc takes ADDRESS as a file offset and follows the file. An address with no\n"
    "place in the image is an error naming what it is; a dump that reaches the\n"
    "image's end stops there with a note.\n"
    "--pointers=N reads N little-endian pointers at ADDRESS instead (--size=2, the\n"
    "default, or 3 bytes each) and shows each one's value, the SNES address it\n"
    "names (a 16-bit pointer in the bank of --bank=BB, by default the table's own)\n"
    "and that address's file offset, or why it has none.\n"
    "\n"
    "Examples:\n"
    "  zorvane-cli read --rom game.sfc 80:8000 64\n"
    "  zorvane-cli read --rom game.sfc --pc 7FC0 48\n"
    "  zorvane-cli read --rom game.sfc --pointers=8 --bank=C2 C1:0000\n";

// Where one byte of the walk lies: its SNES address (when it has one) and file offset.
struct BytePlace {
    // When false, snes is only a filler of 0 and must not be read as an address; pc holds in
    // either case.
    bool snesKnown;
    uint32_t snes;
    uint64_t pc;
};

// Why a walk stopped, kept apart from failure: the two ends choose the wording of the note.
enum WalkEnd { WalkGoesOn, ImageEnds, SpaceEnds };

struct Walk {
    MappingChoice mapping;
    bool byFile; // --pc: the walk follows the file
    uint64_t fileSize;
    BytePlace at;
};

// The file offset of a SNES address that is a ROM byte of the mapping.
static bool romOffset(const MappingChoice& mapping, uint32_t snes, Conversion& c) {
    // On success the offset is in c.pcAddress. The order matters, since c is looked at only once
    // the conversion has succeeded. RAM and registers are turned down by the region test.
    return convertSnesWithChoice(snes, mapping, c) && c.region == RegionRom && c.pcHasValue;
}

static BytePlace fileBytePlace(const MappingChoice& mapping, uint64_t pc) {
    Conversion c;
    // The limit is tested before the cast, so no large offset is cut to 32 bits and taken for a
    // small one. A byte without a SNES address still gets a place, with its file offset alone.
    const bool known = pc <= LastSnesAddress &&
                       convertPcWithChoice(static_cast<uint32_t>(pc), mapping, c) && c.snesHasValue;
    return BytePlace{known, known ? c.snesAddress : 0, pc};
}

// The next byte: the next file offset, or the next SNES address that is a ROM byte.
static WalkEnd stepWalk(Walk& walk) {
    if (walk.byFile) {
        // Tests the next offset before moving: in a file of 0x200 bytes the walk stops at 0x1FF
        // and stays there.
        if (walk.at.pc + 1 >= walk.fileSize)
            return ImageEnds;
        walk.at = fileBytePlace(walk.mapping, walk.at.pc + 1);
        return WalkGoesOn;
    }
    Conversion c;
    // Tries one address after another and passes over those that are not ROM. In LoROM the step
    // from 00:FFFF goes past 01:0000-01:7FFF and lands on 01:8000. The start is valid because in
    // this mode each place the walk takes has a SNES address.
    for (uint32_t snes = walk.at.snes + 1; snes <= LastSnesAddress; snes++) {
        if (!romOffset(walk.mapping, snes, c))
            continue;
        // The first ROM address beyond the file ends the walk; it does not search on for a later
        // address that might lie inside.
        if (c.pcAddress >= walk.fileSize)
            return ImageEnds;
        walk.at = BytePlace{true, snes, c.pcAddress};
        return WalkGoesOn;
    }
    return SpaceEnds;
}

static bool runsOn(const BytePlace& before, const BytePlace& next) {
    // Both sides have to go on together. From 00:FFFF to 01:8000 in LoROM the file offset grows by
    // one but the address jumps, so a new line starts. Where neither byte has a SNES address, the
    // file offset alone decides.
    if (next.pc != before.pc + 1 || before.snesKnown != next.snesKnown)
        return false;
    return !next.snesKnown || next.snes == before.snes + 1;
}

static char* putOffset(char* p, uint64_t pc) {
    return putHex(p, static_cast<uint32_t>(pc), OffsetDigitsShown);
}

// "$80:8000  000200", a byte's two places; an offset with no SNES address shows dashes.
static char* putPlace(char* p, const BytePlace& at) {
    p = at.snesKnown ? putBankForm(p, at.snes) : putText(p, "$--:----");
    p = putText(p, "  ");
    return putOffset(p, at.pc);
}

// "$7E:0100: SNES RAM, no place in the image" and the like; exit status 1.
static int noPlace(uint32_t address, const char* what) {
    // One byte more than the text needs, for the terminator put at the end that putBankForm
    // returns.
    char text[AddressTextSize + 1];
    *putBankForm(text, address) = '\0';
    fprintf(stderr, "%s: %s: %s\n", CliName, text, what);
    return ExitFailure;
}

// The first byte of the walk at ADDRESS, or the error that it has none.
static int startWalk(Walk& walk, uint32_t address) {
    char what[MessageSize];
    if (walk.byFile) {
        // An offset equal to the size is already outside, since offsets count from 0. An empty
        // image has no valid start at all.
        if (address >= walk.fileSize) {
            snprintf(what, sizeof what, "file offset past the image's end (%llu bytes)",
                     static_cast<unsigned long long>(walk.fileSize));
            return noPlace(address, what);
        }
        walk.at = fileBytePlace(walk.mapping, address);
        // -1 means the walk can start. It lies outside the exit statuses, so the caller returns
        // anything from 0 up as it is.
        return -1;
    }
    Conversion c;
    if (!convertSnesWithChoice(address, walk.mapping, c))
        return noPlace(address, "no mapping");
    if (c.region != RegionRom || !c.pcHasValue) {
        snprintf(what, sizeof what, "%s, no place in the image", c.snesCaption);
        return noPlace(address, what);
    }
    // The mapping can name a ROM byte that a shorter file does not hold, so this message gives the
    // offset it would have had.
    if (c.pcAddress >= walk.fileSize) {
        char offset[AddressTextSize + 1];
        *putOffset(offset, c.pcAddress) = '\0';
        snprintf(what, sizeof what, "%s at file offset %s, past the image's end (%llu bytes)",
                 c.snesCaption, offset, static_cast<unsigned long long>(walk.fileSize));
        return noPlace(address, what);
    }
    walk.at = BytePlace{true, address, c.pcAddress};
    return -1;
}

// One dump line: the place of its first byte and its bytes, which run on on both sides.
static void writeDumpLine(OutputBuffer& out, bool json, const BytePlace& first,
                          const uint8_t* bytes, uint32_t count) {
    char* p = outputSpace(out, DumpLineSize);
    if (json) {
        p = putText(p, "{\"snes\":");
        p = putNumberOrNull(p, first.snesKnown, first.snes);
        p = putText(p, ",\"pc\":");
        p = putDecimal(p, first.pc);
        p = putText(p, ",\"bytes\":[");
        for (uint32_t i = 0; i < count; i++) {
            if (i > 0)
                *p++ = ',';
            p = putDecimal(p, bytes[i]);
        }
        p = putText(p, "]}\n");
        outputCommit(out, p);
        return;
    }
    p = putPlace(p, first);
    p = putText(p, " ");
    // Goes through all sixteen columns even on a short line, so the text column stays aligned.
    // Each missing byte becomes three spaces: a line of 4 bytes gets 12 * 3 = 36 of them.
    for (uint32_t i = 0; i < LineBytes; i++) {
        *p++ = ' ';
        if (i < count) {
            p = putHexDigits(p, bytes[i], 2);
        } else {
            *p++ = ' ';
            *p++ = ' ';
        }
    }
    p = putText(p, "  ");
    for (uint32_t i = 0; i < count; i++) {
        // Bytes from 0x80 up turn into dots whether char is signed or not: they are either
        // negative, below FirstPrintable, or above LastPrintable.
        const char c = static_cast<char>(bytes[i]);
        *p++ = c >= FirstPrintable && c <= LastPrintable ? c : '.';
    }
    *p++ = '\n';
    outputCommit(out, p);
}

static int readFailed() {
    fprintf(stderr, "%s: %s: cannot read the image\n", CliName, romInHand.path);
    return ExitFailure;
}

// The note when the walk ends before LENGTH bytes.
static void noteShortDump(WalkEnd end, uint64_t shown, uint64_t wanted) {
    fprintf(stderr, "%s: note: %s after %llu of %llu bytes\n", CliName,
            end == ImageEnds ? "the image ends" : "the SNES address space ends",
            static_cast<unsigned long long>(shown), static_cast<unsigned long long>(wanted));
}

static int dump(OutputBuffer& out, Walk& walk, uint64_t length, bool json) {
    uint64_t shown = 0;
    WalkEnd end = WalkGoesOn;
    while (shown < length && end == WalkGoesOn) {
        // A line: as many bytes as run on from its first, up to a full line.
        const BytePlace first = walk.at;
        // Starts at 1 because the walk already stands on a valid byte that has not been shown.
        uint32_t count = 1;
        for (;;) {
            // Leaves before stepping, so after a full line the walk still stands on that line's
            // last byte; the step after the write makes up for it.
            if (shown + count >= length || count == LineBytes)
                break;
            const BytePlace before = walk.at;
            end = stepWalk(walk);
            // The bytes counted so far are still good; they are written below before the outer
            // loop sees the end.
            if (end != WalkGoesOn)
                break;
            if (!runsOn(before, walk.at))
                break; // walk.at begins the next line
            count++;
        }
        uint8_t bytes[LineBytes];
        // One read is enough because runsOn lets only neighbouring file offsets into a line. It
        // starts from first, since walk.at has moved on by now.
        if (!readRomBytes(first.pc, bytes, count))
            return readFailed();
        writeDumpLine(out, json, first, bytes, count);
        shown += count;
        // Tells the two ways a line ends apart. After a jump, walk.at is already the next line's
        // first byte and another step would lose it; after a full line it still has to move. With
        // LENGTH 40 and no jumps the lines hold 16, 16 and 8 bytes, with a step after the first
        // two only.
        const bool lineFull = count == LineBytes || shown == length;
        if (end == WalkGoesOn && lineFull && shown < length)
            end = stepWalk(walk);
    }
    if (!flushOutput(out))
        return ioError("cannot write the results");
    if (shown < length)
        noteShortDump(end, shown, length);
    return ExitSuccess;
}

struct PointerTable {
    // 0 means no table was asked for, and runRead then dumps bytes. A given count is at least 1,
    // so the two cannot be mixed up.
    uint64_t count;
    uint32_t size;
    bool bankGiven;
    // Has a meaning only with bankGiven, since 00 is a valid bank too.
    uint32_t bank;
};

// Where a pointer leads: the SNES address, and its file offset or why it has none.
static void writePointer(OutputBuffer& out, bool json, uint64_t index, const BytePlace& at,
                         uint32_t size, uint32_t value, uint32_t target, const Walk& walk) {
    Conversion c;
    const bool converted = convertSnesWithChoice(target, walk.mapping, c);
    const bool rom = converted && c.region == RegionRom && c.pcHasValue;
    // A target has three outcomes: ROM inside the image, ROM past its end, or no ROM place at all.
    // JSON gives them as inImage true, false and null.
    const bool inside = rom && c.pcAddress < walk.fileSize;
    // When the conversion fails, c is not read, neither here nor for the offset below.
    const char* caption = converted ? c.snesCaption : "no mapping";
    char* p = outputSpace(out, DumpLineSize);
    if (json) {
        p = putText(p, "{\"index\":");
        p = putDecimal(p, index);
        p = putText(p, ",\"snes\":");
        p = putNumberOrNull(p, at.snesKnown, at.snes);
        p = putText(p, ",\"pc\":");
        p = putDecimal(p, at.pc);
        p = putText(p, ",\"value\":");
        p = putDecimal(p, value);
        p = putText(p, ",\"target\":");
        p = putDecimal(p, target);
        p = putText(p, ",\"targetPc\":");
        p = putNumberOrNull(p, rom, rom ? c.pcAddress : 0);
        p = putText(p, ",\"targetCaption\":\"");
        p = putText(p, caption);
        p = putText(p, rom ? (inside ? "\",\"inImage\":true}\n" : "\",\"inImage\":false}\n")
                           : "\",\"inImage\":null}\n");
        outputCommit(out, p);
        return;
    }
    p = putPlace(p, at);
    p = putText(p, "  [");
    p = putDecimal(p, index);
    p = putText(p, "] ");
    // Two digits per byte, so a short pointer shows four and a long one six.
    p = putHexDigits(p, value, 2 * size);
    p = putText(p, " -> ");
    p = putBankForm(p, target);
    p = putText(p, "  ");
    if (inside) {
        p = putOffset(p, c.pcAddress);
    } else if (rom) {
        p = putOffset(p, c.pcAddress);
        p = putText(p, " (outside the image)");
    } else {
        *p++ = '(';
        p = putText(p, caption);
        p = putText(p, ": no place in the image)");
    }
    *p++ = '\n';
    outputCommit(out, p);
}

static int pointers(OutputBuffer& out, Walk& walk, const PointerTable& table, bool json) {
    WalkEnd end = WalkGoesOn;
    // Taken before the walk moves. It is the fallback for a pointer that has no SNES address of
    // its own, which can happen with --pc.
    const uint32_t tableBank = walk.at.snes >> BankShift;
    uint64_t index = 0;
    for (; index < table.count && end == WalkGoesOn; index++) {
        const BytePlace at = walk.at;
        uint32_t value = 0;
        uint32_t i = 0;
        for (; i < table.size; i++) {
            // Steps before each byte except the first, on which the walk already stands. Reading
            // byte by byte lets a pointer go on across a jump in the address space. The assignment
            // keeps the reason for stopping, which the note needs.
            if (i > 0 && (end = stepWalk(walk)) != WalkGoesOn)
                break;
            uint8_t byte = 0;
            if (!readRomBytes(walk.at.pc, &byte, 1))
                return readFailed();
            // The lowest byte comes first: 34 12 gives 0x34, then 0x34 | 0x12 << 8 = 0x1234.
            value |= static_cast<uint32_t>(byte) << (8 * i);
        }
        // Leaving here skips index++, so a pointer cut off halfway is neither shown nor counted in
        // the note.
        if (i < table.size)
            break; // the table runs past the image
        uint32_t target = value;
        if (table.size == ShortPointerSize) {
            // Without --bank each pointer takes the bank it is itself stored in, so a table that
            // crosses into another bank changes bank with it. With --bank=C2 the value 1234 names
            // C2:1234. A 3-byte value already holds its bank and skips this.
            const uint32_t bank = table.bankGiven ? table.bank
                                  : at.snesKnown  ? at.snes >> BankShift
                                                  : tableBank;
            target = bank << BankShift | value;
        }
        writePointer(out, json, index, at, table.size, value, target, walk);
        // Steps only when another pointer is wanted, so a table that finishes on the image's last
        // byte does not count as cut short.
        if (index + 1 < table.count)
            end = stepWalk(walk);
    }
    if (!flushOutput(out))
        return ioError("cannot write the results");
    if (index < table.count)
        fprintf(stderr, "%s: note: %s after %llu of %llu pointers\n", CliName,
                end == ImageEnds ? "the image ends" : "the SNES address space ends",
                static_cast<unsigned long long>(index),
                static_cast<unsigned long long>(table.count));
    return ExitSuccess;
}

// The pointer options; -1 when they are sound, else the usage error's status.
static int takePointerOptions(const Invocation& call, PointerTable& table) {
    table = PointerTable{0, ShortPointerSize, false, 0};
    const char* count = call.ownValue[PointersOption];
    const char* size = call.ownValue[SizeOption];
    const char* bank = call.ownValue[BankOption];
    if (count == nullptr) {
        // Either option without --pointers would have no effect, so it is refused instead of being
        // ignored.
        if (size != nullptr || bank != nullptr)
            return usageError(call, "--size and --bank describe --pointers; missing --pointers");
        return -1;
    }
    if (!parseCount(count, 1, PointerLimit, table.count))
        return usageError(call, "--pointers needs a count from 1 to 65536, not", count);
    if (size != nullptr) {
        uint64_t bytes = 0;
        if (!parseCount(size, ShortPointerSize, LongPointerSize, bytes))
            return usageError(call, "--size needs 2 or 3, not", size);
        table.size = static_cast<uint32_t>(bytes);
    }
    if (bank != nullptr) {
        // Relies on --size having been taken in above; the order of the options on the command
        // line makes no difference.
        if (table.size != ShortPointerSize)
            return usageError(call, "--bank gives 16-bit pointers their bank; not with --size=3");
        if (!parseByteValue(bank, table.bank))
            return usageError(call, "--bank needs a hex bank 00-FF, not", bank);
        table.bankGiven = true;
    }
    if (call.operandCount > 1)
        return usageError(call, "--pointers takes no LENGTH; extra", call.operands[1]);
    return -1;
}

static int runRead(const Invocation& call) {
    PointerTable table;
    int status = takePointerOptions(call, table);
    // -1 lets the command go on; any other value is the status of an error already reported.
    if (status >= 0)
        return status;
    if (call.settings.rom == nullptr)
        return usageError(call, "read needs the image: missing --rom FILE");
    if (call.operandCount == 0)
        return usageError(call, "missing ADDRESS");
    if (call.operandCount > 2)
        return usageError(call, "more than ADDRESS and LENGTH at", call.operands[2]);
    const char* text = call.operands[0];
    uint32_t address = 0;
    if (readStrictAddress(text, strlen(text), false, address) != ReadAddress)
        return usageError(call, "not an address:", text);
    uint64_t length = DefaultLength;
    // The default stays when no LENGTH is given. Zero is refused, so dump has at least one byte to
    // show.
    if (call.operandCount == 2 && !parseCount(call.operands[1], 1, LengthLimit, length))
        return usageError(call, "LENGTH needs a count from 1 to 16777216, not", call.operands[1]);
    if (!choiceMapsImage(call.settings.mapping))
        return usageError(call, "read needs a type that maps an image, not",
                          mappingChoiceName(call.settings.mapping));

    static Walk walk;
    walk = Walk{
        call.settings.mapping, ownOptionGiven(call, PcOption), romInHand.image.source.size, {}};
    // Runs before the output is started, so an address without a place in the image leaves
    // standard output empty.
    status = startWalk(walk, address);
    if (status >= 0)
        return status;
    static OutputBuffer out;
    startOutput(out, stdout);
    if (table.count > 0)
        return pointers(out, walk, table, call.settings.json);
    return dump(out, walk, length, call.settings.json);
}

// The options below are found by position, so their order has to match PcOption, PointersOption,
// SizeOption and BankOption.
const Subcommand readSubcommand = {
    "read",
    "ADDRESS [LENGTH]",
    "The bytes or the pointer table at an address of an image",
    CommonType | CommonHeader | CommonJson | CommonSa1 | CommonRom | CommonBoard,
    {
        {"pc", 0, nullptr, "ADDRESS is a file offset"},
        {"pointers", 0, "N", "read N pointers at ADDRESS"},
        {"size", 0, "BYTES", "bytes per pointer: 2 (default) or 3"},
        {"bank", 0, "BB", "the bank of 16-bit pointers (default: the table's)"},
    },
    ReadDetails,
    runRead,
};

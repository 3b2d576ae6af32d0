// Exhaustive sweep of the direct conversion core: every one of the 2^24 SNES addresses and
// PC offsets, for every mapping type with and without the copier header. Each outcome must
// be one its type documents for that direction (region, captions, which side has a value,
// the range of each address), a SNES outcome's own address must give that outcome again,
// every ROM, work-RAM and video-RAM outcome must come back through the other direction,
// and a ROM outcome keeps the offset inside its 32 KiB bank. Each (type, header,
// direction) is one task; the tasks run on all cores.
//
// A further mapping (an entry point of its own) is one row of SweepTypes: its two
// converters and the outcome sets of each direction. The CLI's mappers (SA-1 under a few
// bank-register settings, SuperFX, NoROM) are rows through convertSnesAddressMapped and
// convertPcAddressMapped.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "engine/engine.h"
#include "engine/mapper_options.h"

namespace {

constexpr uint32_t AddressCount = 1u << 24;
constexpr uint32_t OffsetMask = 0xFFFF;
constexpr uint32_t WorkRamBank = 0x7E0000;
constexpr uint32_t LowRamMirrorEnd = 0x2000; // 0000-1FFF of a system bank mirror 7E:0000-1FFF
constexpr uint32_t SystemAreaEnd = 0x8000;   // 8000-FFFF of a system bank are ROM
constexpr uint32_t NoLimit = 0;

using Converter = bool (*)(uint32_t address, bool header, Conversion& out);

// How an outcome comes back through the other direction.
enum Return {
    NoReturn,
    SameType,            // to the same address (a SNES mirror gives the same offset)
    WordStart,           // a video-RAM byte comes back as the first byte of its word
    ThroughSavestateRam, // work RAM reached from a ROM type comes back through ZsnesRam
};

struct Outcome {
    AddressRegion region;
    const char* snesCaption; // "PREFIX *": the prefix and a register name
    const char* pcCaption;
    uint32_t snesEnd; // the SNES address lies below this (NoLimit: anywhere)
    uint32_t pcEnd;
    Return back;
};

struct OutcomeSet {
    const Outcome* rows;
    size_t count;
};

template <size_t N> constexpr OutcomeSet setOf(const Outcome (&rows)[N]) {
    return {rows, N};
}

// SNES to PC: the ROM outcome of the type, or one of the special regions.
constexpr Outcome WorkRam = {RegionWorkRam, "SNES RAM",           "ZSNES ZST",
                             0x800000,      ZstRamBase + 0x20000, ThroughSavestateRam};
constexpr Outcome Register = {RegionRegister, "SNES *", "PC N/A", 0x6000, 1, NoReturn};
constexpr Outcome Reserved = {RegionReserved, "SNES Reserved", "PC N/A", 0x8000, 1, NoReturn};
constexpr Outcome LoRomSram = {RegionSram, "SNES SRAM", "PC SRAM Offset",
                               NoLimit,    0x70000,     NoReturn};
constexpr Outcome HiRomSram = {RegionSram, "SNES SRAM", "PC SRAM Offset",
                               NoLimit,    0x20000,     NoReturn};
constexpr uint32_t RomOffsetEnd = 0x800000 + CopierHeaderSize;

const Outcome LoRomFromSnes[] = {
    {RegionRom, "SNES LoROM", "PC File Address", NoLimit, 0x400000 + CopierHeaderSize, SameType},
    WorkRam,
    Register,
    Reserved,
    LoRomSram};
const Outcome HiRomFromSnes[] = {
    {RegionRom, "SNES HiROM", "PC File Address", NoLimit, 0x400000 + CopierHeaderSize, SameType},
    WorkRam,
    Register,
    Reserved,
    HiRomSram};
const Outcome ExLoRomFromSnes[] = {
    {RegionRom, "SNES ExLoROM", "PC File Address", NoLimit, RomOffsetEnd, SameType},
    WorkRam,
    Register,
    Reserved,
    LoRomSram};
const Outcome ExHiRomFromSnes[] = {
    {RegionRom, "SNES ExHiROM", "PC File Address", NoLimit, RomOffsetEnd, SameType},
    WorkRam,
    Register,
    Reserved,
    HiRomSram};
const Outcome RamFromSnes[] = {{RegionInvalid, "SNES Invalid", "ZSNES N/A", NoLimit, 1, NoReturn},
                               WorkRam,
                               Register,
                               Reserved,
                               LoRomSram};
const Outcome VramFromSnes[] = {
    {RegionVram, "SNES VRAM", "ZSNES ZST", 0x8000, ZstVramBase + 0x10000, SameType},
    {RegionInvalid, "SNES Invalid", "ZSNES N/A", NoLimit, 1, NoReturn},
};

// PC to SNES.
constexpr Outcome PcInvalid = {RegionInvalid, "SNES N/A", "PC Invalid", 1, NoLimit, NoReturn};
constexpr Outcome ZstInvalid = {RegionInvalid, "SNES N/A", "ZSNES Invalid", 1, NoLimit, NoReturn};
const Outcome LoRomFromPc[] = {
    {RegionRom, "SNES LoROM", "PC File Address", NoLimit, RomOffsetEnd, SameType}, PcInvalid};
const Outcome HiRomFromPc[] = {
    {RegionRom, "SNES HiROM", "PC File Address", NoLimit, RomOffsetEnd, SameType}, PcInvalid};
const Outcome ExLoRomFromPc[] = {
    {RegionRom, "SNES ExLoROM", "PC File Address", NoLimit, RomOffsetEnd, SameType}, PcInvalid};
const Outcome ExHiRomFromPc[] = {
    {RegionRom, "SNES ExHiROM", "PC File Address", NoLimit, RomOffsetEnd, SameType}, PcInvalid};
const Outcome RamFromPc[] = {
    {RegionWorkRam, "SNES RAM", "ZSNES ZST", 0x800000, ZstRamBase + 0x20000, SameType}, ZstInvalid};
const Outcome VramFromPc[] = {
    {RegionVram, "SNES VRAM", "ZSNES ZST", 0x8000, ZstVramBase + 0x10000, WordStart}, ZstInvalid};

// The CLI's mappers, from SNES. Beside the ROM, the system banks hold the coprocessor's
// registers and RAM windows, and whole banks with nothing in them are reserved.
constexpr uint32_t Sa1RomOffsetEnd = 0x800000 + CopierHeaderSize;
constexpr uint32_t SuperFxRomOffsetEnd = 0x200000 + CopierHeaderSize;
constexpr uint32_t NoRomOffsetEnd = 0x1000000 + CopierHeaderSize;
constexpr Outcome ReservedBank = {RegionReserved, "SNES Reserved", "PC N/A", NoLimit, 1, NoReturn};
const Outcome Sa1FromSnes[] = {
    {RegionRom, "SNES SA-1", "PC File Address", NoLimit, Sa1RomOffsetEnd, SameType},
    WorkRam,
    Register,
    {RegionRegister, "SA-1 *", "PC N/A", 0x8000, 1, NoReturn},
    Reserved,
    ReservedBank,
    {RegionSram, "SNES I-RAM", "I-RAM Offset", NoLimit, 0x800, NoReturn},
    {RegionSram, "SNES BW-RAM", "PC SRAM Offset", NoLimit, 0x40000, NoReturn},
};
const Outcome SuperFxFromSnes[] = {
    {RegionRom, "SNES SuperFX", "PC File Address", NoLimit, SuperFxRomOffsetEnd, SameType},
    WorkRam,
    Register,
    {RegionRegister, "GSU *", "PC N/A", 0x8000, 1, NoReturn},
    {RegionRegister, "GSU Cache", "PC N/A", 0x8000, 1, NoReturn},
    Reserved,
    ReservedBank,
    {RegionSram, "SNES SRAM", "PC SRAM Offset", NoLimit, 0x20000, NoReturn}, // game-pak RAM
};
const Outcome NoRomFromSnes[] = {
    {RegionRom, "SNES NoROM", "PC File Address", NoLimit, NoRomOffsetEnd, SameType}};
const Outcome Sa1FromPc[] = {
    {RegionRom, "SNES SA-1", "PC File Address", NoLimit, Sa1RomOffsetEnd, SameType}, PcInvalid};
const Outcome SuperFxFromPc[] = {
    {RegionRom, "SNES SuperFX", "PC File Address", NoLimit, SuperFxRomOffsetEnd, SameType},
    PcInvalid};
const Outcome NoRomFromPc[] = {
    {RegionRom, "SNES NoROM", "PC File Address", NoLimit, NoLimit, SameType},
    PcInvalid}; // only the copier header's offsets

// The mapper settings swept. A round trip reaches a window only where no earlier window
// shows its block (the PC side names the first one), so SA-1 runs at power-on (each LoROM
// window its own block), with the HiROM windows on the upper blocks (and BW-RAM block 31),
// and with every LoROM window following its register onto one block.
struct MapperPreset {
    MapperType type;
    uint32_t sa1Banks[Sa1BankRegisterCount];
    uint32_t bmaps;
};
const MapperPreset MapperPresets[] = {
    {Sa1Mapper, {0x00, 0x01, 0x02, 0x03}, 0},
    {Sa1Mapper, {0x04, 0x05, 0x06, 0x07}, BwRamBlockCount - 1},
    {Sa1Mapper, {0x82, 0x82, 0x82, 0x82}, 7},
    {SuperFxMapper, {0, 1, 2, 3}, 0},
    {NoRomMapper, {0, 1, 2, 3}, 0},
};

constexpr size_t MapperPresetCount = sizeof MapperPresets / sizeof MapperPresets[0];

MapperOptions presetOptions(const MapperPreset& preset, bool header) {
    MapperOptions options;
    options.type = preset.type;
    options.includeCopierHeader = header;
    for (uint32_t i = 0; i < Sa1BankRegisterCount; i++)
        options.sa1Banks[i] = preset.sa1Banks[i];
    options.bmaps = preset.bmaps;
    return options;
}

// Built once, not per address: [preset][header].
struct PresetOptionTable {
    MapperOptions options[MapperPresetCount][2];
    PresetOptionTable() {
        for (size_t p = 0; p < MapperPresetCount; p++) {
            options[p][0] = presetOptions(MapperPresets[p], false);
            options[p][1] = presetOptions(MapperPresets[p], true);
        }
    }
};
const PresetOptionTable PresetOptions;

template <size_t P> bool mappedSnesToPc(uint32_t address, bool header, Conversion& out) {
    return convertSnesAddressMapped(address, PresetOptions.options[P][header], out);
}
template <size_t P> bool mappedPcToSnes(uint32_t address, bool header, Conversion& out) {
    return convertPcAddressMapped(address, PresetOptions.options[P][header], out);
}

template <RomType T> bool snesToPc(uint32_t address, bool header, Conversion& out) {
    return convertSnesAddress(address, T, header, out);
}
template <RomType T> bool pcToSnes(uint32_t address, bool header, Conversion& out) {
    return convertPcAddress(address, T, header, out);
}

struct SweepType {
    const char* name;
    Converter toPc;
    Converter toSnes;
    OutcomeSet fromSnes;
    OutcomeSet fromPc;
};

const SweepType SweepTypes[] = {
    {"LoROM", snesToPc<LoRom>, pcToSnes<LoRom>, setOf(LoRomFromSnes), setOf(LoRomFromPc)},
    {"LoROM upper", snesToPc<LoRomUpper>, pcToSnes<LoRomUpper>, setOf(LoRomFromSnes),
     setOf(LoRomFromPc)},
    {"HiROM", snesToPc<HiRom>, pcToSnes<HiRom>, setOf(HiRomFromSnes), setOf(HiRomFromPc)},
    {"ExLoROM", snesToPc<ExLoRom>, pcToSnes<ExLoRom>, setOf(ExLoRomFromSnes), setOf(ExLoRomFromPc)},
    {"ExHiROM", snesToPc<ExHiRom>, pcToSnes<ExHiRom>, setOf(ExHiRomFromSnes), setOf(ExHiRomFromPc)},
    {"ZSNES RAM", snesToPc<ZsnesRam>, pcToSnes<ZsnesRam>, setOf(RamFromSnes), setOf(RamFromPc)},
    {"ZSNES VRAM", snesToPc<ZsnesVram>, pcToSnes<ZsnesVram>, setOf(VramFromSnes),
     setOf(VramFromPc)},
    {"SA-1 power-on", mappedSnesToPc<0>, mappedPcToSnes<0>, setOf(Sa1FromSnes), setOf(Sa1FromPc)},
    {"SA-1 upper HiROM", mappedSnesToPc<1>, mappedPcToSnes<1>, setOf(Sa1FromSnes),
     setOf(Sa1FromPc)},
    {"SA-1 one block", mappedSnesToPc<2>, mappedPcToSnes<2>, setOf(Sa1FromSnes), setOf(Sa1FromPc)},
    {"SuperFX", mappedSnesToPc<3>, mappedPcToSnes<3>, setOf(SuperFxFromSnes), setOf(SuperFxFromPc)},
    {"NoROM", mappedSnesToPc<4>, mappedPcToSnes<4>, setOf(NoRomFromSnes), setOf(NoRomFromPc)},
};
constexpr size_t SweepTypeCount = sizeof SweepTypes / sizeof SweepTypes[0];

constexpr size_t MaxRows = 10;

struct Task {
    const SweepType* type;
    bool header;
    bool fromSnes;
    uint64_t failures;
    std::string firstFailure;
    uint64_t seen[MaxRows]; // outcomes per row of the set
};

// "N/A" and "Invalid" captions name a side without a value.
bool captionHasValue(const char* caption) {
    return caption == nullptr ||
           (strstr(caption, "N/A") == nullptr && strstr(caption, "Invalid") == nullptr);
}

// "PREFIX *" stands for the prefix and a register name of capitals and digits.
bool isPattern(const char* expected) {
    const size_t length = strlen(expected);
    return length > 0 && expected[length - 1] == '*';
}

bool isRegisterCaption(const char* pattern, const char* caption) {
    const size_t prefix = strlen(pattern) - 1;
    if (strncmp(caption, pattern, prefix) != 0 || caption[prefix] == '\0')
        return false;
    for (const char* c = caption + prefix; *c != '\0'; c++) {
        if (!(*c >= 'A' && *c <= 'Z') && !(*c >= '0' && *c <= '9'))
            return false;
    }
    return true;
}

bool sameOutcome(const Conversion& a, const Conversion& b) {
    return a.snesAddress == b.snesAddress && a.pcAddress == b.pcAddress && a.region == b.region &&
           a.snesCaption == b.snesCaption && a.pcCaption == b.pcCaption;
}

class Sweeper {
  public:
    explicit Sweeper(Task& task) : task_(task) {
        const OutcomeSet& set = task.fromSnes ? task.type->fromSnes : task.type->fromPc;
        rows_ = set;
        for (size_t i = 0; i < MaxRows; i++) {
            knownSnes_[i] = nullptr;
            knownPc_[i] = nullptr;
            seen_[i] = 0;
        }
        for (size_t i = 0; i < set.count; i++) {
            snesHasValue_[i] = captionHasValue(set.rows[i].snesCaption);
            pcHasValue_[i] = captionHasValue(set.rows[i].pcCaption);
        }
    }

    void run() {
        for (uint32_t a = 0; a < AddressCount; a++) {
            if (task_.fromSnes)
                sweepSnes(a);
            else
                sweepPc(a);
        }
        // Counted here rather than in the shared task list, which other threads write.
        for (size_t i = 0; i < MaxRows; i++)
            task_.seen[i] = seen_[i];
    }

  private:
    void fail(uint32_t address, const char* what) {
        if (task_.failures++ == 0) {
            char text[160];
            snprintf(text, sizeof text, "%s, header %d, from %s %06X: %s", task_.type->name,
                     task_.header, task_.fromSnes ? "SNES" : "PC", address, what);
            task_.firstFailure = text;
        }
    }

    // The first row of the set this outcome fits (region, captions and ranges), or -1;
    // checks its value flags.
    int matchRow(uint32_t address, const Conversion& c) {
        // How near the nearest row came: 0 none has the region, 1 none has the captions
        // too, 2 none has the ranges too.
        static const char* const misses[] = {"a region outside the documented set",
                                             "captions outside the documented set",
                                             "an address outside its region's range"};
        size_t nearest = 0;
        for (size_t i = 0; i < rows_.count; i++) {
            const Outcome& row = rows_.rows[i];
            if (row.region != c.region)
                continue;
            if (!captionMatches(row.snesCaption, c.snesCaption, knownSnes_[i]) ||
                !captionMatches(row.pcCaption, c.pcCaption, knownPc_[i])) {
                nearest = nearest > 1 ? nearest : 1;
                continue;
            }
            if ((row.snesEnd != NoLimit && c.snesAddress >= row.snesEnd) ||
                (row.pcEnd != NoLimit && c.pcAddress >= row.pcEnd)) {
                nearest = 2;
                continue;
            }
            if (c.snesHasValue != snesHasValue_[i] || c.pcHasValue != pcHasValue_[i])
                fail(address, "a side's value flag disagrees with its caption");
            seen_[i]++;
            return static_cast<int>(i);
        }
        fail(address, misses[nearest]);
        return -1;
    }

    // Captions are compared by text once per engine literal, by pointer after that.
    static bool captionMatches(const char* expected, const char* actual, const char*& known) {
        if (actual == nullptr)
            return false;
        if (actual == known)
            return true;
        const bool pattern = isPattern(expected);
        const bool match =
            pattern ? isRegisterCaption(expected, actual) : strcmp(expected, actual) == 0;
        if (match && !pattern)
            known = actual;
        return match;
    }

    // Every ROM mapping keeps an address's offset inside its 32 KiB bank: the file offset
    // past the header ends in the same 15 bits. This reaches mirrors a round trip cannot
    // (the PC side names only the first of them).
    void checkBankOffset(uint32_t address, const Conversion& c) {
        constexpr uint32_t BankOffsetMask = 0x7FFF;
        const uint32_t header = task_.header ? CopierHeaderSize : 0;
        if (c.region == RegionRom &&
            ((c.pcAddress - header) & BankOffsetMask) != (c.snesAddress & BankOffsetMask))
            fail(address, "a ROM outcome moves the offset inside its 32 KiB bank");
    }

    void sweepSnes(uint32_t s) {
        const SweepType& type = *task_.type;
        Conversion c;
        if (!type.toPc(s, task_.header, c))
            return fail(s, "the core refused a mapping type");
        const int row = matchRow(s, c);
        if (row < 0)
            return;
        // The address itself, or for the system area's lower half the offset alone
        // (registers and reserved areas, 2000-7FFF) or 7E:offset (the low mirror, 0000-1FFF).
        const uint32_t offset = s & OffsetMask;
        if (c.snesAddress != s &&
            !(c.snesAddress == offset && offset >= LowRamMirrorEnd && offset < SystemAreaEnd) &&
            !(c.snesAddress == (WorkRamBank | offset) && offset < LowRamMirrorEnd))
            fail(s, "the outcome's SNES address is neither the address nor its system-area form");
        Conversion again;
        if (c.snesAddress != s &&
            (!type.toPc(c.snesAddress, task_.header, again) || !sameOutcome(again, c)))
            fail(s, "the outcome's own SNES address gives another outcome");

        checkBankOffset(s, c);
        Conversion back;
        switch (rows_.rows[row].back) {
        case NoReturn:
        case WordStart: break;
        case SameType:
            if (!type.toSnes(c.pcAddress, task_.header, back) || back.region != c.region ||
                !type.toPc(back.snesAddress, task_.header, again) ||
                again.pcAddress != c.pcAddress || again.region != c.region)
                fail(s, "the offset does not come back to an address that gives it");
            break;
        case ThroughSavestateRam:
            if (!convertPcAddress(c.pcAddress, ZsnesRam, task_.header, back) ||
                back.region != RegionWorkRam || back.snesAddress != c.snesAddress)
                fail(s, "the savestate offset does not come back to the work-RAM address");
            break;
        }
    }

    void sweepPc(uint32_t p) {
        const SweepType& type = *task_.type;
        Conversion c;
        if (!type.toSnes(p, task_.header, c))
            return fail(p, "the core refused a mapping type");
        const int row = matchRow(p, c);
        if (row < 0)
            return;
        if (c.pcAddress != p)
            fail(p, "the outcome's PC offset is not the offset given");
        checkBankOffset(p, c);
        Conversion back;
        const Return how = rows_.rows[row].back;
        if (how == NoReturn)
            return;
        const uint32_t expected = how == WordStart ? p - ((p - ZstVramBase) & 1) : p;
        if (!type.toPc(c.snesAddress, task_.header, back) || back.region != c.region ||
            back.pcAddress != expected || back.snesAddress != c.snesAddress)
            fail(p, "the SNES address does not come back to the offset");
    }

    Task& task_;
    OutcomeSet rows_;
    const char* knownSnes_[MaxRows];
    const char* knownPc_[MaxRows];
    uint64_t seen_[MaxRows];
    bool snesHasValue_[MaxRows];
    bool pcHasValue_[MaxRows];
};

TEST(ExhaustiveSweep, EveryValueOfEveryTypeBothWays) {
    std::vector<Task> tasks;
    for (const SweepType& type : SweepTypes) {
        ASSERT_LE(type.fromSnes.count, MaxRows);
        ASSERT_LE(type.fromPc.count, MaxRows);
        for (bool header : {false, true}) {
            for (bool fromSnes : {true, false})
                tasks.push_back(Task{&type, header, fromSnes, 0, std::string(), {}});
        }
    }
    ASSERT_EQ(tasks.size(), SweepTypeCount * 4);

    std::atomic<size_t> next(0);
    const auto worker = [&]() {
        for (size_t i = next++; i < tasks.size(); i = next++) {
            Sweeper sweeper(tasks[i]);
            sweeper.run();
        }
    };
    const unsigned cores = std::thread::hardware_concurrency();
    const size_t threads = cores == 0 ? 1 : cores < tasks.size() ? cores : tasks.size();
    std::vector<std::thread> pool;
    for (size_t t = 0; t < threads; t++)
        pool.emplace_back(worker);
    for (std::thread& thread : pool)
        thread.join();

    for (const Task& task : tasks)
        EXPECT_EQ(task.failures, 0u) << task.firstFailure;
    // Every documented outcome occurs, with the header or without it: no row of a set is
    // dead. (NoROM's invalid offsets are the copier header's.)
    for (const Task& task : tasks) {
        if (!task.header)
            continue;
        const Task* other = nullptr;
        for (const Task& candidate : tasks) {
            if (candidate.type == task.type && candidate.fromSnes == task.fromSnes &&
                !candidate.header)
                other = &candidate;
        }
        ASSERT_NE(other, nullptr);
        const OutcomeSet& set = task.fromSnes ? task.type->fromSnes : task.type->fromPc;
        for (size_t i = 0; i < set.count; i++) {
            EXPECT_GT(task.seen[i] + other->seen[i], 0u)
                << task.type->name << (task.fromSnes ? " from SNES" : " from PC")
                << ": no outcome of row " << i;
        }
    }
}

} // namespace

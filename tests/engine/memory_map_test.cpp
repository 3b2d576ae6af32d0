// The memory map scan, for a window type and for SA-1 with moved bank registers: the runs
// cover every address once, each is maximal, each agrees with the conversions of sample
// addresses inside it, and the main runs are where they belong.
#include <gtest/gtest.h>

#include <cstring>
#include <initializer_list>

#include "engine/memory_map_scan.h"
#include "notation/mapping_names.h"

// Scans the whole SNES address space under one mapping choice, then holds the resulting runs
// against the conversion of single addresses and against tables of known runs. All tests share
// this one map and each successful scan replaces its runs, so checkAgainstConversions has to come
// before expectRuns, which only reads the map through runHolding. A failed ASSERT leaves only the
// helper it stands in; the calling test goes on.
static MemoryMap map;

static MappingChoice typeChoice(const char* name) {
    MappingChoice choice;
    // EXPECT and not ASSERT, because a fatal assertion cannot stand in a function that returns a
    // value.
    EXPECT_TRUE(findMappingChoice(name, choice)) << name;
    return choice;
}

// Starts from the plain sa1 choice and replaces only the bank registers and bmaps. 0x85 and 0x87
// have bit 7 set, 0x04 and 0x06 have it clear, so the scan meets both forms.
static MappingChoice movedSa1() {
    MappingChoice choice = typeChoice("sa1");
    const uint32_t banks[Sa1BankRegisterCount] = {0x04, 0x85, 0x06, 0x87};
    // A raw byte copy: the elements of sa1Banks must be as wide as uint32_t.
    memcpy(choice.options.sa1Banks, banks, sizeof banks);
    choice.options.bmaps = 3;
    return choice;
}

// A run is a rectangle of banks by offsets with inclusive bounds, so 7E1234 is looked up as bank
// 7E and offset 1234. The result points into map and describes another run once the next scan has
// refilled it.
static const MapRun* runHolding(uint32_t address) {
    const uint32_t bank = address >> 16;
    const uint32_t offset = address & 0xFFFF;
    for (uint32_t i = 0; i < map.count; i++) {
        const MapRun& r = map.runs[i];
        if (bank >= r.firstBank && bank <= r.lastBank && offset >= r.firstOffset &&
            offset <= r.lastOffset)
            return &r;
    }
    return nullptr;
}

static void expectKind(const Conversion& c, const MapRun& run, uint32_t address) {
    EXPECT_EQ(c.region, run.region) << std::hex << address;
    EXPECT_STREQ(c.pcCaption, run.pcCaption) << std::hex << address;
    // The SNES caption changes from register to register inside one run, so a sample from its
    // middle need not match the name at its start.
    if (run.region != RegionRegister) {
        EXPECT_STREQ(c.snesCaption, run.snesCaption) << std::hex << address;
    }
}

static void checkAgainstConversions(const MappingChoice& choice) {
    ASSERT_TRUE(scanMemoryMap(choice, map));
    // Every bank is cut into runs from 0000 to FFFF without a gap or an overlap, and two
    // neighbouring runs of a bank differ in kind.
    for (uint32_t bank = 0; bank < 0x100; bank++) {
        // The first offset of this bank not yet covered. After a run 0000-1FFF it is 0x2000, where
        // the next run has to begin.
        uint32_t next = 0;
        const MapRun* previous = nullptr;
        for (uint32_t i = 0; i < map.count; i++) {
            const MapRun& r = map.runs[i];
            if (bank < r.firstBank || bank > r.lastBank)
                continue;
            // A gap makes firstOffset larger than next and an overlap makes it smaller. The check
            // also needs the runs of a bank to stand in the map by rising offset.
            ASSERT_EQ(r.firstOffset, next) << std::hex << bank;
            next = r.lastOffset + 1;
            if (previous != nullptr) {
                // Register runs count as the same kind whatever their names, since the names
                // differ within a run anyway.
                EXPECT_FALSE(previous->region == r.region &&
                             strcmp(previous->pcCaption, r.pcCaption) == 0 &&
                             (r.region == RegionRegister ||
                              strcmp(previous->snesCaption, r.snesCaption) == 0))
                    << std::hex << bank << ":" << r.firstOffset;
            }
            previous = &r;
        }
        // The last run must end at FFFF. A bank that no run covers fails here too, with next still
        // 0.
        ASSERT_EQ(next, 0x10000u) << std::hex << bank;
    }
    // Sample addresses, and both ends of every run in every bank it spans, convert to its kind.
    for (uint32_t a = 0; a < 0x1000000; a += 0x1F3) {
        Conversion c;
        ASSERT_TRUE(convertSnesWithChoice(a, choice, c));
        const MapRun* run = runHolding(a);
        ASSERT_NE(run, nullptr);
        expectKind(c, *run, a);
    }
    for (uint32_t i = 0; i < map.count; i++) {
        const MapRun& r = map.runs[i];
        for (uint32_t bank : {r.firstBank, r.lastBank}) {
            Conversion first, last;
            ASSERT_TRUE(convertSnesWithChoice(bank << 16 | r.firstOffset, choice, first));
            ASSERT_TRUE(convertSnesWithChoice(bank << 16 | r.lastOffset, choice, last));
            expectKind(first, r, bank << 16 | r.firstOffset);
            // expectKind leaves out the SNES caption of a register run, so the names at its two
            // ends are compared here: 2100 has to give SNES INIDISP and 2143 SNES APUI03.
            EXPECT_STREQ(first.snesCaption, r.snesCaption);
            EXPECT_STREQ(last.snesCaption, r.lastSnesCaption);
        }
    }
}

struct ExpectedRun {
    uint32_t firstBank, lastBank, firstOffset, lastOffset;
    AddressRegion region;
    const char* snesCaption;
    const char* lastSnesCaption;
};

static void expectRuns(std::initializer_list<ExpectedRun> runs) {
    for (const ExpectedRun& e : runs) {
        // The run is found by its first corner only. It could begin earlier or reach further than
        // expected, which is why each bound is compared afterwards.
        const MapRun* r = runHolding(e.firstBank << 16 | e.firstOffset);
        ASSERT_NE(r, nullptr);
        SCOPED_TRACE(testing::Message() << std::hex << e.firstBank << ":" << e.firstOffset);
        EXPECT_EQ(r->firstBank, e.firstBank);
        EXPECT_EQ(r->lastBank, e.lastBank);
        EXPECT_EQ(r->firstOffset, e.firstOffset);
        EXPECT_EQ(r->lastOffset, e.lastOffset);
        EXPECT_EQ(r->region, e.region);
        EXPECT_STREQ(r->snesCaption, e.snesCaption);
        EXPECT_STREQ(r->lastSnesCaption, e.lastSnesCaption);
    }
}

TEST(MemoryMap, LoRomAgreesWithItsConversions) {
    checkAgainstConversions(typeChoice("lorom"));
    // A selection: runs left out of the table are not compared. The reserved run begins at 437B,
    // one past the last DMA register name at 437A, and goes on to 7FFF without a break.
    expectRuns({
        {0x00, 0x3F, 0x0000, 0x1FFF, RegionWorkRam, "SNES RAM", "SNES RAM"},
        {0x00, 0x3F, 0x2100, 0x2143, RegionRegister, "SNES INIDISP", "SNES APUI03"},
        {0x00, 0x3F, 0x437B, 0x7FFF, RegionReserved, "SNES Reserved", "SNES Reserved"},
        {0x00, 0x3F, 0x8000, 0xFFFF, RegionRom, "SNES LoROM", "SNES LoROM"},
        {0x40, 0x6F, 0x0000, 0xFFFF, RegionRom, "SNES LoROM", "SNES LoROM"},
        {0x70, 0x7D, 0x0000, 0x7FFF, RegionSram, "SNES SRAM", "SNES SRAM"},
        {0x7E, 0x7F, 0x0000, 0xFFFF, RegionWorkRam, "SNES RAM", "SNES RAM"},
        {0xC0, 0xFF, 0x0000, 0xFFFF, RegionRom, "SNES LoROM", "SNES LoROM"},
    });
}

TEST(MemoryMap, Sa1AgreesWithItsConversions) {
    checkAgainstConversions(movedSa1());
    // C0-FF stays one run although the four bank registers differ, because runs are cut by region
    // and caption, not by the ROM offset behind them.
    expectRuns({
        {0x00, 0x3F, 0x2200, 0x2215, RegionRegister, "SA-1 CCNT", "SA-1 VCNTH"},
        {0x80, 0xBF, 0x223F, 0x2254, RegionRegister, "SA-1 BBF", "SA-1 MBH"},
        {0x00, 0x3F, 0x3000, 0x37FF, RegionSram, "SNES I-RAM", "SNES I-RAM"},
        {0x80, 0xBF, 0x6000, 0x7FFF, RegionSram, "SNES BW-RAM", "SNES BW-RAM"},
        {0x00, 0x3F, 0x8000, 0xFFFF, RegionRom, "SNES SA-1", "SNES SA-1"},
        {0x40, 0x4F, 0x0000, 0xFFFF, RegionSram, "SNES BW-RAM", "SNES BW-RAM"},
        {0x50, 0x7D, 0x0000, 0xFFFF, RegionReserved, "SNES Reserved", "SNES Reserved"},
        {0xC0, 0xFF, 0x0000, 0xFFFF, RegionRom, "SNES SA-1", "SNES SA-1"},
    });
}

TEST(MemoryMap, RefusedMappings) {
    MappingChoice damaged;
    // Valid types count up from 0, so RomTypeCount is the first value that selects no mapping.
    damaged.romType = static_cast<RomType>(RomTypeCount);
    EXPECT_FALSE(scanMemoryMap(damaged, map));
    MappingChoice badBank = typeChoice("sa1");
    // One bad register is enough for a refusal while the other three keep their values. 0x08 is
    // one above the largest low part, 7, that movedSa1 uses.
    badBank.options.sa1Banks[2] = 0x08;
    EXPECT_FALSE(scanMemoryMap(badBank, map));
}

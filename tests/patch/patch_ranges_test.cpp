// Range merging, and the cutting of ranges where the SNES side stops running on: bank
// crossings of LoROM and HiROM, the copier header, the ends of a mapping, savestate words,
// a conversion that is not a mapping choice's, every -t type with its options, and the
// strides, which must cut where converting every offset cuts.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "notation/mapper_option_text.h"
#include "patch/patch_ranges.h"
#include "notation/mapping_names.h"

static void collectRange(void* context, const ChangedRange& range) {
    static_cast<std::vector<ChangedRange>*>(context)->push_back(range);
}

TEST(RangeMergeTest, JoinsAdjacentAndOverlappingRangesOfOneKind) {
    struct Case {
        const char* name;
        std::vector<ChangedRange> in;
        std::vector<ChangedRange> out;
    };
    const Case cases[] = {
        {"adjacent", {{0, 4, ChangeData}, {4, 4, ChangeData}}, {{0, 8, ChangeData}}},
        {"overlapping",
         {{0, 6, ChangeCopy}, {2, 2, ChangeCopy}, {5, 5, ChangeCopy}},
         {{0, 10, ChangeCopy}}},
        {"gap", {{0, 4, ChangeData}, {5, 4, ChangeData}}, {{0, 4, ChangeData}, {5, 4, ChangeData}}},
        {"adjacent kinds",
         {{0, 4, ChangeData}, {4, 4, ChangeRun}},
         {{0, 4, ChangeData}, {4, 4, ChangeRun}}},
        {"overlapping kinds keep every byte",
         {{0, 4, ChangeData}, {2, 4, ChangeCopy}, {3, 1, ChangeRun}},
         {{0, 4, ChangeData}, {4, 2, ChangeCopy}}},
        {"empty ranges", {{0, 0, ChangeData}, {3, 2, ChangeNone}}, {}},
    };
    for (const Case& c : cases) {
        std::vector<ChangedRange> out;
        RangeMerger merger;
        startMerge(merger, RangeSink{collectRange, &out});
        for (const ChangedRange& r : c.in)
            mergeRange(merger, r);
        finishMerge(merger);
        ASSERT_EQ(out.size(), c.out.size()) << c.name;
        for (size_t i = 0; i < out.size(); i++) {
            EXPECT_EQ(out[i].start, c.out[i].start) << c.name << " " << i;
            EXPECT_EQ(out[i].length, c.out[i].length) << c.name << " " << i;
            EXPECT_EQ(out[i].kind, c.out[i].kind) << c.name << " " << i;
        }
    }
}

static void describePiece(void* context, const SnesPiece& p) {
    char line[128];
    if (p.inCopierHeader)
        snprintf(line, sizeof line, "%X-%X header;", p.pcStart, p.pcEnd);
    else if (!p.snesHasValue)
        snprintf(line, sizeof line, "%X-%X %s;", p.pcStart, p.pcEnd,
                 p.snesCaption != nullptr ? p.snesCaption : "none");
    else
        snprintf(line, sizeof line, "%X-%X %s %06X-%06X %s;", p.pcStart, p.pcEnd, p.snesCaption,
                 p.snesStart, p.snesEnd, changeKindName(p.kind));
    *static_cast<std::string*>(context) += line;
}

static std::string split(const PatchMapping& mapping, const std::vector<ChangedRange>& ranges) {
    std::string text;
    PieceSplitter splitter;
    startSplit(splitter, mapping, PieceSink{describePiece, &text});
    for (const ChangedRange& range : ranges)
        splitRange(splitter, range);
    finishSplit(splitter);
    return text;
}

// One of the window's types as the program chooses it.
static MappingChoice typeChoice(RomType type, bool header) {
    MappingChoice choice;
    choice.romType = type;
    choice.options.includeCopierHeader = header;
    return choice;
}

static std::string split(const PatchMapping& mapping, uint64_t start, uint64_t length) {
    return split(mapping, {ChangedRange{start, length, ChangeData}});
}

TEST(RangeSplitTest, CutsWhereTheSnesSideStopsRunningOn) {
    struct Case {
        RomType type;
        bool header;
        uint64_t start;
        uint64_t length;
        const char* pieces;
    };
    const Case cases[] = {
        // A LoROM bank shows 32 KiB: a range over its end becomes two.
        {LoRom, true, 0x8200, 0x10, "8200-820F SNES LoROM 018000-01800F data;"},
        {LoRom, true, 0x8100, 0x200,
         "8100-81FF SNES LoROM 00FF00-00FFFF data;8200-82FF SNES LoROM 018000-0180FF data;"},
        {LoRom, false, 0x7FF0, 0x20,
         "7FF0-7FFF SNES LoROM 00FFF0-00FFFF data;8000-800F SNES LoROM 018000-01800F data;"},
        {LoRom, false, 0x37FFFF, 2,
         "37FFFF-37FFFF SNES LoROM 6FFFFF-6FFFFF data;380000-380000 SNES LoROM F08000-F08000 "
         "data;"},
        {LoRomUpper, false, 0x10000, 0x10000,
         "10000-17FFF SNES LoROM 828000-82FFFF data;"
         "18000-1FFFF SNES LoROM 838000-83FFFF data;"},
        // The copier header and the end of what the mapping covers.
        {LoRom, true, 0x100, 0x200, "100-1FF header;200-2FF SNES LoROM 008000-0080FF data;"},
        {LoRom, false, 0x3FFFFE, 4,
         "3FFFFE-3FFFFF SNES LoROM FFFFFE-FFFFFF data;400000-400001 SNES N/A;"},
        // HiROM banks run on into each other; only the end of the image cuts.
        {HiRom, false, 0xFFF0, 0x20, "FFF0-1000F SNES HiROM C0FFF0-C1000F data;"},
        {HiRom, true, 0x1F0, 0x20, "1F0-1FF header;200-20F SNES HiROM C00000-C0000F data;"},
        {HiRom, true, 0x4001F0, 0x20,
         "4001F0-4001FF SNES HiROM FFFFF0-FFFFFF data;400200-40020F SNES N/A;"},
        {ExHiRom, false, 0x3FFFF0, 0x20,
         "3FFFF0-3FFFFF SNES ExHiROM FFFFF0-FFFFFF data;400000-40000F SNES ExHiROM 400000-40000F "
         "data;"},
        {ExHiRom, false, 0x7DFFFF, 2,
         "7DFFFF-7DFFFF SNES ExHiROM 7DFFFF-7DFFFF data;7E0000-7E0000 SNES N/A;"},
        {ExLoRom, false, 0x3FFFFF, 2,
         "3FFFFF-3FFFFF SNES ExLoROM FFFFFF-FFFFFF data;400000-400000 SNES ExLoROM 008000-008000 "
         "data;"},
        // Savestates: work RAM byte for byte, two bytes to a video-RAM word; no header.
        {ZsnesRam, true, 0xC10, 8, "C10-C12 SNES N/A;C13-C17 SNES RAM 7E0000-7E0004 data;"},
        {ZsnesVram, true, 0x20C13, 8, "20C13-20C1A SNES VRAM 000000-000003 data;"},
    };
    for (const Case& c : cases) {
        const MappingChoice choice = typeChoice(c.type, c.header);
        const PatchMapping mapping = choiceMapping(choice);
        EXPECT_EQ(split(mapping, c.start, c.length), c.pieces)
            << c.type << " " << c.header << " " << std::hex << c.start;
    }
}

TEST(RangeSplitTest, AdjacentRangesJoinWhereTheSnesSideRunsOn) {
    const MappingChoice choice = typeChoice(LoRom, false);
    const PatchMapping mapping = choiceMapping(choice);
    EXPECT_EQ(split(mapping, {{0x100, 0x10, ChangeData}, {0x110, 0x10, ChangeRun}}),
              "100-11F SNES LoROM 008100-00811F mixed;");
    EXPECT_EQ(split(mapping, {{0x100, 0x10, ChangeCopy}, {0x110, 0x10, ChangeCopy}}),
              "100-11F SNES LoROM 008100-00811F copy;");
    EXPECT_EQ(split(mapping, {{0x100, 0x10, ChangeData}, {0x111, 0x10, ChangeData}}),
              "100-10F SNES LoROM 008100-00810F data;111-120 SNES LoROM 008111-008120 data;");
    // Cut at a bank's end anyway, each piece keeps its own kind.
    EXPECT_EQ(split(mapping, {{0x7FF0, 0x10, ChangeData}, {0x8000, 0x10, ChangeRun}}),
              "7FF0-7FFF SNES LoROM 00FFF0-00FFFF data;8000-800F SNES LoROM 018000-01800F run;");
}

// A conversion of another kind: file offsets show in banks 40-7F, 64 KiB a bank, with a hole
// in the middle of every bank. Only the conversion knows it; the cutting finds it.
static const char TestCaption[] = "SNES Test";
static const char TestNothing[] = "SNES Nothing";
static bool testConversion(uint32_t pc, const void* settings, Conversion& out) {
    if (*static_cast<const int*>(settings) != 9)
        return false;
    const bool hole = (pc & 0xFFFF) >= 0x8000 && (pc & 0xFFFF) < 0x8010;
    out = Conversion{hole ? 0u : 0x400000 + pc,
                     pc,
                     hole ? TestNothing : TestCaption,
                     "PC",
                     hole ? RegionInvalid : RegionRom,
                     !hole,
                     true};
    return true;
}

TEST(RangeSplitTest, AnyConversionPlugsIn) {
    const int known = 9;
    const int unknownType = 3;
    const PatchMapping mapping = {{testConversion, &known}, 0, 0};
    EXPECT_EQ(split(mapping, 0x7FF0, 0x30), "7FF0-7FFF SNES Test 407FF0-407FFF data;"
                                            "8000-800F SNES Nothing;"
                                            "8010-801F SNES Test 408010-40801F data;");
    // A conversion that knows no such type gives pieces without a value, never a crash.
    const PatchMapping unknown = {{testConversion, &unknownType}, 0, 0};
    EXPECT_EQ(split(unknown, 0, 4), "0-3 none;");
    // Ranges past the 32-bit offsets are cut there.
    EXPECT_EQ(split(mapping, 0xFFFFFFFEull, 8), "FFFFFFFE-FFFFFFFF SNES Test 3FFFFE-3FFFFF data;");
}

// The added mappers through the same cutting: SA-1 blocks as the bank registers place them,
// SuperFX's LoROM-style banks and its 2 MiB end, NoROM's one run and the header of each.
TEST(RangeSplitTest, EveryTypeNameCutsWhereItsMappingDoes) {
    struct Case {
        const char* type;
        const char* sa1Banks; // null: the power-on registers
        bool header;
        uint64_t start;
        uint64_t length;
        const char* pieces;
    };
    const Case cases[] = {
        // Blocks 0 and 1 in the LoROM windows of C and D: a block's end is a cut.
        {"sa1", nullptr, false, 0xFFFF0, 0x20,
         "FFFF0-FFFFF SNES SA-1 1FFFF0-1FFFFF data;100000-10000F SNES SA-1 208000-20800F data;"},
        {"sa1", nullptr, false, 0x3FFFF0, 0x20,
         "3FFFF0-3FFFFF SNES SA-1 BFFFF0-BFFFFF data;400000-40000F SNES N/A;"},
        {"sa1", nullptr, true, 0x1F0, 0x20, "1F0-1FF header;200-20F SNES SA-1 008000-00800F data;"},
        // The 8 MiB setup: block 3 ends a LoROM window and block 4 opens C's HiROM window
        // right after it on the SNES side; blocks 4 and 5 follow each other in banks CF, D0.
        {"sa1", "04,05,06,07", false, 0x3FFFF0, 0x20,
         "3FFFF0-40000F SNES SA-1 BFFFF0-C0000F data;"},
        {"sa1", "04,05,06,07", false, 0x4FFFF0, 0x20,
         "4FFFF0-50000F SNES SA-1 CFFFF0-D0000F data;"},
        {"sa1", "04,05,06,07", true, 0x8001F0, 0x20,
         "8001F0-8001FF SNES SA-1 FFFFF0-FFFFFF data;800200-80020F SNES N/A;"},
        // Block 0 in D's LoROM window and block 1 in none; block 2, which C and E both show,
        // in the first of them.
        {"sa1", "82,80,82,83", false, 0xFFFF0, 0x20,
         "FFFF0-FFFFF SNES SA-1 3FFFF0-3FFFFF data;100000-10000F SNES N/A;"},
        {"sa1", "82,80,82,83", false, 0x200000, 0x10,
         "200000-20000F SNES SA-1 008000-00800F data;"},
        {"superfx", nullptr, false, 0x7FF0, 0x20,
         "7FF0-7FFF SNES SuperFX 00FFF0-00FFFF data;8000-800F SNES SuperFX 018000-01800F data;"},
        {"superfx", nullptr, true, 0x2001F0, 0x20,
         "2001F0-2001FF SNES SuperFX 3FFFF0-3FFFFF data;200200-20020F SNES N/A;"},
        {"norom", nullptr, false, 0xFFF0, 0x20, "FFF0-1000F SNES NoROM 00FFF0-01000F data;"},
        {"norom", nullptr, true, 0x100, 0x400,
         "100-1FF header;200-4FF SNES NoROM 000000-0002FF data;"},
        {"norom", nullptr, true, 0x10001F0, 0x20,
         "10001F0-10001FF SNES NoROM FFFFF0-FFFFFF data;1000200-100020F SNES N/A;"},
        // A savestate type counts no header in front of its offsets.
        {"zsnes-ram", nullptr, true, 0xC13, 2, "C13-C14 SNES RAM 7E0000-7E0001 data;"},
    };
    for (const Case& c : cases) {
        MappingChoice choice;
        ASSERT_TRUE(findMappingChoice(c.type, choice)) << c.type;
        choice.options.includeCopierHeader = c.header;
        if (c.sa1Banks != nullptr) {
            ASSERT_TRUE(parseSa1Banks(c.sa1Banks, choice.options.sa1Banks)) << c.sa1Banks;
        }
        EXPECT_EQ(split(choiceMapping(choice), c.start, c.length), c.pieces)
            << c.type << " " << (c.sa1Banks != nullptr ? c.sa1Banks : "") << " " << c.header << " "
            << std::hex << c.start;
    }
}

// The strides against the walk over every offset, for every type with and without the
// header and SA-1 banks of each kind: the whole space of file offsets as one range, then
// ranges of many lengths at many starts. The pieces must be the same, cut for cut.
TEST(RangeSplitTest, StridesCutWhereEveryOffsetDoes) {
    constexpr uint64_t Space = 0x1000400; // past the 16 MiB and header of every mapping
    constexpr int RangeCount = 200;
    constexpr uint64_t LongestRange = 0x9000; // over a bank's end and more
    struct Setup {
        const char* type;
        const char* sa1Banks;
    };
    std::vector<Setup> setups;
    for (size_t i = 0; i < romTypeNameCount(); i++)
        setups.push_back({romTypeNameAt(i).name, nullptr});
    for (const char* banks : {"04,05,06,07", "82,83,80,81", "82,80,82,83"})
        setups.push_back({"sa1", banks});
    std::mt19937 random(20240613);
    for (const Setup& setup : setups) {
        for (bool header : {false, true}) {
            SCOPED_TRACE(std::string(setup.type) + " " +
                         (setup.sa1Banks != nullptr ? setup.sa1Banks : "") +
                         (header ? " header" : " no header"));
            MappingChoice choice;
            ASSERT_TRUE(findMappingChoice(setup.type, choice));
            choice.options.includeCopierHeader = header;
            if (setup.sa1Banks != nullptr) {
                ASSERT_TRUE(parseSa1Banks(setup.sa1Banks, choice.options.sa1Banks));
            }
            const PatchMapping strides = choiceMapping(choice);
            ASSERT_GT(strides.stride, 1u);
            PatchMapping everyOffset = strides;
            everyOffset.stride = 0;
            ASSERT_EQ(split(strides, 0, Space), split(everyOffset, 0, Space));
            for (int i = 0; i < RangeCount; i++) {
                const uint64_t start = random() % Space;
                const uint64_t length = 1 + random() % LongestRange;
                ASSERT_EQ(split(strides, start, length), split(everyOffset, start, length))
                    << std::hex << start << " " << length;
            }
        }
    }
}

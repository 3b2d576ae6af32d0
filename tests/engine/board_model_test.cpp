// The board model beside the mapping: the mirroring of uneven and short images, where SRAM
// answers and how it folds, open bus, and file offsets past the image's end. The emulator
// test checks the same model against real reads; these cases pin its rules where a wrong
// edge would not show in the emulator's probes.
#include <gtest/gtest.h>

#include "engine/board_model.h"
#include "engine/engine.h"
#include "engine/mapping_choice.h"

namespace {

constexpr uint32_t KiB = 1024;
constexpr uint32_t MiB = 1024 * KiB;

TEST(MirrorRomOffset, PowerOfTwoPartsStayTheRestRepeats) {
    struct Case {
        uint32_t offset, size, folded;
    };
    const Case cases[] = {
        {0x17FFFF, 2 * MiB, 0x17FFFF},     {0x37FFFF, 2 * MiB, 0x17FFFF}, // inside; one fold
        {0x2FFFFF, 3 * MiB, 0x2FFFFF},     {0x300000, 3 * MiB, 0x200000}, // 3 MiB: 2 + 1 repeated
        {0x3FFFFF, 3 * MiB, 0x2FFFFF},     {0x3C0000, 5 * MiB / 2, 0x240000}, // 2 + 1/2, repeated
        {0x500000, 5 * MiB / 2, 0x100000}, {0x7FFFFF, 6 * MiB, 0x5FFFFF},
        {0x123456, 0, 0x123456}, // no size: no board
    };
    for (const Case& c : cases)
        EXPECT_EQ(mirrorRomOffset(c.offset, c.size), c.folded)
            << std::hex << c.offset << " " << c.size;
}

struct BoardCase {
    RomType type;
    uint32_t romSize, sramSize;
    uint32_t snes;
    AddressRegion region;
    uint32_t pc; // the ROM or SRAM offset
};

TEST(BoardOutcome, SramWindowsFoldingAndOpenBus) {
    const BoardCase cases[] = {
        // LoROM: SRAM over whole banks up to 2 MiB of ROM and 32 KiB of SRAM, else the lower
        // halves; none declared: open bus there and in the lower halves of 40-7D.
        {LoRom, 2 * MiB, 32 * KiB, 0x70FFFF, RegionSram, 0x7FFF},
        {LoRom, 2 * MiB, 32 * KiB, 0xFF8000, RegionSram, 0x0000},
        {LoRom, 2 * MiB, 64 * KiB, 0x718000, RegionRom, 0x188000},
        {LoRom, 4 * MiB, 8 * KiB, 0x717FFF, RegionSram, 0x1FFF},
        {LoRom, 4 * MiB, 8 * KiB, 0xF00000, RegionSram, 0x0000},
        {LoRom, 4 * MiB, 0, 0xF00000, RegionOpen, 0},
        {LoRom, 4 * MiB, 0, 0x400000, RegionOpen, 0},
        {LoRom, 4 * MiB, 0, 0x006000, RegionOpen, 0},
        {LoRom, 1 * MiB, 0, 0x6FFFFF, RegionRom, 0x07FFFF},
        {LoRomUpper, 3 * MiB, 0, 0xFFFFFF, RegionRom, 0x2FFFFF},
        // HiROM: 10-3F/90-BF at 6000-7FFF in 8 KiB windows; 00-0F has none.
        {HiRom, 4 * MiB, 128 * KiB, 0x186000, RegionSram, 0x10000},
        {HiRom, 4 * MiB, 128 * KiB, 0xBF7FFF, RegionSram, 0x1FFFF},
        {HiRom, 4 * MiB, 8 * KiB, 0x0F6000, RegionOpen, 0},
        {HiRom, 4 * MiB, 0, 0x306000, RegionOpen, 0},
        {HiRom, 3 * MiB, 0, 0xF12345, RegionRom, 0x212345},
        // ExHiROM: 20-3F/A0-BF at 6000-7FFF and 70-7D below 8000; ROM there without SRAM.
        {ExHiRom, 6 * MiB, 8 * KiB, 0x216000, RegionSram, 0x0000},
        {ExHiRom, 6 * MiB, 8 * KiB, 0x106000, RegionOpen, 0},
        {ExHiRom, 6 * MiB, 8 * KiB, 0x704000, RegionSram, 0x0000},
        {ExHiRom, 6 * MiB, 0, 0x704000, RegionRom, 0x704000 - 0x200000},
        {ExHiRom, 6 * MiB, 0, 0x208000, RegionRom, 0x408000},
        // Work RAM and registers are the console's own, whatever the board.
        {LoRom, 4 * MiB, 8 * KiB, 0x7E1234, RegionWorkRam, 0x1234 + ZstRamBase},
        {HiRom, 4 * MiB, 8 * KiB, 0x802100, RegionRegister, 0},
    };
    for (const BoardCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "type " << c.type << std::hex << " rom " << c.romSize
                                        << " sram " << c.sramSize << " at " << c.snes);
        Conversion out;
        ASSERT_TRUE(convertSnesAddress(c.snes, c.type, false, out));
        boardSnesOutcome(c.snes, boardFamilyOfType(c.type), BoardLayout{c.romSize, c.sramSize},
                         false, out);
        EXPECT_EQ(out.region, c.region);
        EXPECT_EQ(out.pcHasValue, c.region != RegionOpen && c.region != RegionRegister);
        if (out.pcHasValue) {
            EXPECT_EQ(out.pcAddress, c.pc);
        }
        if (c.region == RegionOpen) {
            EXPECT_STREQ(out.snesCaption, "SNES Open Bus");
        }
    }
}

TEST(BoardOutcome, FileOffsetsPastTheImageHaveNoAddress) {
    const BoardLayout board{3 * MiB, 0};
    for (bool header : {false, true}) {
        const uint32_t base = header ? CopierHeaderSize : 0;
        struct Case {
            uint32_t pc;
            bool inside;
        };
        for (Case c : {Case{base + 0x2FFFFF, true}, Case{base + 0x300000, false}}) {
            Conversion out;
            ASSERT_TRUE(convertPcAddress(c.pc, LoRom, header, out));
            boardPcOutcome(c.pc, BoardLoRom, board, header, out);
            EXPECT_EQ(out.region, c.inside ? RegionRom : RegionInvalid) << std::hex << c.pc;
        }
        // The copier header is not folded with the image.
        Conversion out;
        ASSERT_TRUE(convertSnesAddress(0xFFFFFF, LoRom, header, out));
        boardSnesOutcome(0xFFFFFF, BoardLoRom, board, header, out);
        EXPECT_EQ(out.pcAddress, base + 0x2FFFFF);
    }
}

// Through the mapping choice, a PC offset converts to an address only where the board
// shows it: an ExHiROM board with SRAM decodes that over the lower halves of 70-7D.
TEST(BoardOutcome, PcOffsetsWhereTheBoardShowsThem) {
    struct Case {
        uint32_t sramSize, pc;
        AddressRegion region;
        uint32_t snes;
    };
    const Case cases[] = {
        {8 * KiB, 0x700000, RegionInvalid, 0},    {8 * KiB, 0x708000, RegionRom, 0x708000},
        {0, 0x700000, RegionRom, 0x700000},       {8 * KiB, 0x3FFFFF, RegionRom, 0xFFFFFF},
        {8 * KiB, 0x7E8000, RegionRom, 0x3E8000}, // the upper half of 7E in 3E
    };
    for (const Case& c : cases) {
        MappingChoice choice;
        choice.romType = ExHiRom;
        choice.options.includeCopierHeader = false;
        choice.board = BoardLayout{8 * MiB, c.sramSize};
        Conversion out;
        ASSERT_TRUE(convertPcWithChoice(c.pc, choice, out));
        EXPECT_EQ(out.region, c.region) << std::hex << c.pc;
        if (c.region == RegionRom) {
            EXPECT_EQ(out.snesAddress, c.snes) << std::hex << c.pc;
        }
    }
}

TEST(BoardOutcome, MappingsWithoutABoardAreLeftAlone) {
    Conversion out, before;
    ASSERT_TRUE(convertSnesAddress(0x7E0000, ZsnesRam, false, out));
    before = out;
    boardSnesOutcome(0x7E0000, boardFamilyOfType(ZsnesRam), BoardLayout{MiB, 8 * KiB}, false, out);
    EXPECT_EQ(out.pcAddress, before.pcAddress);
    EXPECT_EQ(boardFamilyOfMapper(NoRomMapper), BoardNone);
    ASSERT_TRUE(convertSnesAddress(0x6FFFFF, LoRom, false, out));
    boardSnesOutcome(0x6FFFFF, BoardLoRom, BoardLayout{}, false, out); // no ROM size: no board
    EXPECT_EQ(out.pcAddress, 0x37FFFFu);
}

} // namespace

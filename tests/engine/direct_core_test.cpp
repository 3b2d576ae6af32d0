// The direct conversion core: the region and value flags of each kind of outcome, the
// damaged type, and agreement with the window's conversions over a sweep of both sides.
#include <gtest/gtest.h>

#include <cstring>

#include "engine/engine.h"
#include "recording_view.h"

// Checks the direct conversion functions three ways: against a fixed table of outcomes, with type
// values outside the enumeration, and against the window's own conversions. The table test picks
// the SNES or PC converter by the side the address is given on. The last test feeds a spread of
// addresses to a helper that types each into a recording view, converts it directly too, and
// compares state and labels.
struct RegionCase {
    RomType type;
    EditedSide from;
    uint32_t address;
    AddressRegion region;
    bool snesHasValue;
    bool pcHasValue;
};

TEST(DirectCore, RegionsAndValueFlags) {
    // Every row runs with the copier header on, so several PC rows sit on a boundary: HiRom's
    // 0x400200 is 4 MiB plus the 0x200 header bytes, and 0xC13 is accepted where 0xC12 is not.
    const RegionCase cases[] = {
        {LoRom, SnesSide, 0x808000, RegionRom, true, true},
        {LoRom, SnesSide, 0x7E0100, RegionWorkRam, true, true},
        {LoRom, SnesSide, 0x000100, RegionWorkRam, true, true}, // the low mirror
        {LoRom, SnesSide, 0x700000, RegionSram, true, true},
        {HiRom, SnesSide, 0x306000, RegionSram, true, true},
        {LoRom, SnesSide, 0x002100, RegionRegister, true, false},
        {LoRom, SnesSide, 0x002000, RegionReserved, true, false}, // a gap between registers
        {LoRom, SnesSide, 0x006000, RegionReserved, true, false},
        {ZsnesRam, SnesSide, 0x808000, RegionInvalid, false, false},
        {ZsnesVram, SnesSide, 0x000010, RegionVram, true, true},
        {ZsnesVram, SnesSide, 0x008000, RegionInvalid, false, false},
        {LoRom, PcSide, 0x000200, RegionRom, true, true},
        {LoRom, PcSide, 0x000100, RegionInvalid, false, false}, // inside the copier header
        {HiRom, PcSide, 0x400200, RegionInvalid, false, false},
        {ZsnesRam, PcSide, 0x000C13, RegionWorkRam, true, true},
        {ZsnesRam, PcSide, 0x000C12, RegionInvalid, false, false},
        {ZsnesVram, PcSide, 0x020C13, RegionVram, true, true},
    };
    for (const RegionCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "type " << c.type << " from " << sideName(c.from)
                                        << " address " << std::hex << c.address);
        Conversion result;
        const bool mapped = c.from == SnesSide ? convertSnesAddress(c.address, c.type, true, result)
                                               : convertPcAddress(c.address, c.type, true, result);
        // An invalid address still counts as mapped and reports RegionInvalid; only a refused type
        // returns false.
        ASSERT_TRUE(mapped);
        EXPECT_EQ(result.region, c.region);
        EXPECT_EQ(result.snesHasValue, c.snesHasValue);
        EXPECT_EQ(result.pcHasValue, c.pcHasValue);
    }
}

TEST(DirectCore, DamagedTypeSelectsNoMappingAndLeavesTheResult) {
    // RomTypeCount is the first value past the valid types, so it catches an off-by-one bound.
    for (uint32_t type : {RomTypeCount, 255u, 0xFFFFFFFFu}) {
        Conversion result = {};
        // A nonzero marker, so that even clearing the result would show.
        result.snesAddress = 0x123456;
        EXPECT_FALSE(convertSnesAddress(0x808000, static_cast<RomType>(type), true, result));
        EXPECT_FALSE(convertPcAddress(0x200, static_cast<RomType>(type), false, result));
        EXPECT_EQ(result.snesAddress, 0x123456u);
    }
}

// The core is what the window publishes: the same addresses and captions in the labels.
static void expectSameAsWindow(RomType type, bool header, EditedSide from, uint32_t address) {
    ConverterState state;
    state.romType = type;
    state.includeCopierHeader = header;
    forceBothSides(state);
    RecordingView view(state);
    char text[16];
    // Six digits hold any address of the sweep: 0x1FF3 is typed as 001FF3.
    snprintf(text, sizeof text, "%06X", address);
    // Typing must come before the comparisons, which read the state and labels it leaves.
    view.type(from, text);

    Conversion c;
    const bool mapped = from == SnesSide ? convertSnesAddress(address, type, header, c)
                                         : convertPcAddress(address, type, header, c);
    // A failed assertion leaves only this helper; the sweep goes on to its next address.
    ASSERT_TRUE(mapped);
    ASSERT_EQ(state.snesAddress, c.snesAddress) << text;
    ASSERT_EQ(state.pcAddress, c.pcAddress) << text;
    ASSERT_EQ(view.labelText[SnesSide], label(c.snesCaption, c.snesAddress)) << text;
    ASSERT_EQ(view.labelText[PcSide], label(c.pcCaption, c.pcAddress)) << text;
}

TEST(DirectCore, AgreesWithTheWindowsConversions) {
    for (uint32_t type = 0; type < RomTypeCount; type++)
        for (bool header : {true, false})
            for (uint32_t a = 0; a < 0x1000000; a += 0x1FF3) {
                // The step is 13 short of 0x2000, so offsets drift through the banks (0, 0x1FF3,
                // 0x3FE6) over 2052 addresses.
                expectSameAsWindow(static_cast<RomType>(type), header, SnesSide, a);
                expectSameAsWindow(static_cast<RomType>(type), header, PcSide, a);
            }
}

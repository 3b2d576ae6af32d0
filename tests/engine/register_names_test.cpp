// Register names: a sample of the table and the edges of every reserved gap.
#include <gtest/gtest.h>

#include <cstring>

#include "engine/engine.h"

// Checks registerName first at chosen offsets with known captions, then by counting the names over
// 2000-5FFF, so that a name lost or added away from the chosen offsets changes the total.
TEST(RegisterName, NamesAndReservedEdges) {
    // Gaps are pinned from both sides: 2143 is the last name, 2144 and 217F are the ends of the
    // gap, 2180 is the next name. In the DMA block the third hexadecimal digit gives the channel,
    // so 4352 is A1T5L. 1FFF and 6000 lie just outside the counted range and still return a
    // caption.
    const struct {
        uint32_t offset;
        const char* caption;
    } cases[] = {
        {0x2000, "SNES Reserved"}, {0x20FF, "SNES Reserved"}, {0x2100, "SNES INIDISP"},
        {0x2118, "SNES VMDATAL"},  {0x2134, "SNES MPYL"},     {0x2138, "SNES OAMDATAREAD"},
        {0x213F, "SNES STAT78"},   {0x2140, "SNES APUI00"},   {0x2143, "SNES APUI03"},
        {0x2144, "SNES Reserved"}, {0x217F, "SNES Reserved"}, {0x2180, "SNES WMDATA"},
        {0x2183, "SNES WMADDH"},   {0x2184, "SNES Reserved"}, {0x41FF, "SNES Reserved"},
        {0x4200, "SNES NMITIMEN"}, {0x420B, "SNES MDMAEN"},   {0x420D, "SNES MEMSEL"},
        {0x420E, "SNES Reserved"}, {0x420F, "SNES Reserved"}, {0x4210, "SNES RDNMI"},
        {0x4218, "SNES JOY1L"},    {0x421F, "SNES JOY4H"},    {0x4220, "SNES Reserved"},
        {0x42FF, "SNES Reserved"}, {0x4300, "SNES DMAP0"},    {0x4306, "SNES DAS0H"},
        {0x4307, "SNES Reserved"}, {0x4309, "SNES Reserved"}, {0x430A, "SNES NTRL0"},
        {0x430B, "SNES Reserved"}, {0x430F, "SNES Reserved"}, {0x4311, "SNES BBAD1"},
        {0x4352, "SNES A1T5L"},    {0x4363, "SNES A1T6H"},    {0x4374, "SNES A1B7"},
        {0x437A, "SNES NTRL7"},    {0x437F, "SNES Reserved"}, {0x4380, "SNES Reserved"},
        {0x5FFF, "SNES Reserved"}, {0x1FFF, "SNES Reserved"}, {0x6000, "SNES Reserved"},
    };
    for (const auto& c : cases)
        EXPECT_STREQ(registerName(c.offset), c.caption) << std::hex << c.offset;
}

TEST(RegisterName, HoldsThe166Registers) {
    int named = 0;
    for (uint32_t offset = 0x2000; offset < 0x6000; offset++) {
        const char* caption = registerName(offset);
        ASSERT_EQ(strncmp(caption, "SNES ", 5), 0) << std::hex << offset;
        if (strcmp(caption, "SNES Reserved") != 0)
            named++;
    }
    // 68 names at 2100-2143, 4 at 2180-2183, 14 at 4200-420D, 16 at 4210-421F, and 8 for each of
    // the 8 DMA channels: 102 + 64 = 166.
    EXPECT_EQ(named, 166);
}

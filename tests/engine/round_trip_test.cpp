// Round trip: every valid PC offset, converted to SNES and typed back into the SNES side,
// gives the same offset under the same mapping and header option.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "engine/engine.h"
#include "recording_view.h"

struct Range {
    RomType type;
    uint32_t first; // image offsets, header excluded
    uint32_t end;
};

static bool insideExHiRomHole(uint32_t v) {
    return (v >= 0x7E0000 && v < 0x7E8000) || (v >= 0x7F0000 && v < 0x7F8000);
}

// Converts the PC offset, then types the SNES address it gave into a fresh state.
static void expectRoundTrip(RomType type, bool header, uint32_t offset, uint32_t expectedBack) {
    ConverterState there;
    there.romType = type;
    there.includeCopierHeader = header;
    forceBothSides(there);
    RecordingView pcView(there);
    char text[16];
    snprintf(text, sizeof text, "%06X", offset);
    pcView.type(PcSide, text);
    ASSERT_EQ(there.pcAddress, offset);

    ConverterState back;
    back.romType = type;
    back.includeCopierHeader = header;
    forceBothSides(back);
    RecordingView snesView(back);
    snesView.type(SnesSide, pcView.field[SnesSide].c_str());
    ASSERT_EQ(back.pcAddress, expectedBack) << "type " << type << " header " << header << " offset "
                                            << text << " via " << pcView.field[SnesSide];
}

TEST(RoundTrip, ValidRomOffsets) {
    const Range ranges[] = {
        {LoRom, 0, 0x400000},   {LoRomUpper, 0, 0x400000}, {HiRom, 0, 0x400000},
        {ExLoRom, 0, 0x7F0000}, {ExHiRom, 0, 0x800000},
    };
    for (const Range& r : ranges) {
        for (bool header : {true, false}) {
            const uint32_t base = header ? CopierHeaderSize : 0;
            // A sweep with an odd stride touches every bank and many in-bank positions,
            // plus the first and last offsets and the edges of every boundary.
            for (uint32_t v = r.first; v < r.end; v += 0x1F3) {
                if (r.type == ExHiRom && insideExHiRomHole(v))
                    continue;
                expectRoundTrip(r.type, header, base + v, base + v);
            }
            for (uint32_t v : {0u, 0x7FFFu, 0x8000u, 0x37FFFFu, 0x380000u, 0x3FFFFFu, 0x400000u,
                               0x7DFFFFu, 0x7E8000u, 0x7EFFFFu, 0x7F8000u, 0x7FFFFFu}) {
                if (v >= r.end || (r.type == ExHiRom && insideExHiRomHole(v)))
                    continue;
                expectRoundTrip(r.type, header, base + v, base + v);
            }
        }
    }
}

TEST(RoundTrip, SavestateOffsets) {
    for (bool header : {true, false}) {
        for (uint32_t p = ZstRamBase; p <= ZstRamBase + 0x1FFFF; p += 0x7F)
            expectRoundTrip(ZsnesRam, header, p, p);
        expectRoundTrip(ZsnesRam, header, ZstRamBase + 0x1FFFF, ZstRamBase + 0x1FFFF);
        // A video-RAM word has two bytes; both come back as the first.
        for (uint32_t p = ZstVramBase; p < ZstVramBase + 0x10000; p += 0x3B)
            expectRoundTrip(ZsnesVram, header, p, p - ((p - ZstVramBase) & 1));
        expectRoundTrip(ZsnesVram, header, 0x20C14, 0x20C13);
        expectRoundTrip(ZsnesVram, header, 0x30C12, 0x30C11);
    }
}

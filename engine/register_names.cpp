// Register names: the captions of the 166 hardware registers in 2000-5FFF, as blocks of
// consecutive ports; every offset not named here is "SNES Reserved". Touches nothing.
#include "engine/captions.h"
#include "engine/engine.h"

// PPU ports 2100-2143.
static const char* const ppuPorts[] = {
    "SNES INIDISP", "SNES OBSEL",       "SNES OAMADDL",     "SNES OAMADDH",     "SNES OAMDATA",
    "SNES BGMODE",  "SNES MOSAIC",      "SNES BG1SC",       "SNES BG2SC",       "SNES BG3SC",
    "SNES BG4SC",   "SNES BG12NBA",     "SNES BG34NBA",     "SNES BG1HOFS",     "SNES BG1VOFS",
    "SNES BG2HOFS", "SNES BG2VOFS",     "SNES BG3HOFS",     "SNES BG3VOFS",     "SNES BG4HOFS",
    "SNES BG4VOFS", "SNES VMAIN",       "SNES VMADDL",      "SNES VMADDH",      "SNES VMDATAL",
    "SNES VMDATAH", "SNES M7SEL",       "SNES M7A",         "SNES M7B",         "SNES M7C",
    "SNES M7D",     "SNES M7X",         "SNES M7Y",         "SNES CGADD",       "SNES CGDATA",
    "SNES W12SEL",  "SNES W34SEL",      "SNES WOBJSEL",     "SNES WH0",         "SNES WH1",
    "SNES WH2",     "SNES WH3",         "SNES WBGLOG",      "SNES WOBJLOG",     "SNES TM",
    "SNES TS",      "SNES TMW",         "SNES TSW",         "SNES CGWSEL",      "SNES CGADSUB",
    "SNES COLDATA", "SNES SETINI",      "SNES MPYL",        "SNES MPYM",        "SNES MPYH",
    "SNES SLHV",    "SNES OAMDATAREAD", "SNES VMDATALREAD", "SNES VMDATAHREAD", "SNES CGDATAREAD",
    "SNES OPHCT",   "SNES OPVCT",       "SNES STAT77",      "SNES STAT78",      "SNES APUI00",
    "SNES APUI01",  "SNES APUI02",      "SNES APUI03",
};

// Work-RAM port 2180-2183.
static const char* const wramPorts[] = {
    "SNES WMDATA",
    "SNES WMADDL",
    "SNES WMADDM",
    "SNES WMADDH",
};

// CPU write ports 4200-420D.
static const char* const cpuWritePorts[] = {
    "SNES NMITIMEN", "SNES WRIO",   "SNES WRMPYA",  "SNES WRMPYB", "SNES WRDIVL",
    "SNES WRDIVH",   "SNES WRDIVB", "SNES HTIMEL",  "SNES HTIMEH", "SNES VTIMEL",
    "SNES VTIMEH",   "SNES MDMAEN", "SNES MHDMAEN", "SNES MEMSEL",
};

// CPU read ports 4210-421F.
static const char* const cpuReadPorts[] = {
    "SNES RDNMI",  "SNES TIMEUP", "SNES HVBJOY", "SNES RDIO",  "SNES RDDIVL", "SNES RDDIVH",
    "SNES RDMPYL", "SNES RDMPYH", "SNES JOY1L",  "SNES JOY1H", "SNES JOY2L",  "SNES JOY2H",
    "SNES JOY3L",  "SNES JOY3H",  "SNES JOY4L",  "SNES JOY4H",
};

// DMA channel ports 43x0-43xF; x7-x9 and xB-xF have no name.
#define DMA_CHANNEL(x)                                                                             \
    {                                                                                              \
        "SNES DMAP" #x, "SNES BBAD" #x, "SNES A1T" #x "L", "SNES A1T" #x "H", "SNES A1B" #x,       \
            "SNES DAS" #x "L", "SNES DAS" #x "H", nullptr, nullptr, nullptr, "SNES NTRL" #x,       \
            nullptr, nullptr, nullptr, nullptr, nullptr                                            \
    }
// One row spans sixteen ports, so the low hex digit of a port's offset is its index in the row and
// the next channel starts 0x10 higher.
constexpr uint32_t DmaChannelPorts = 16;
static const char* const dmaPorts[8][DmaChannelPorts] = {
    DMA_CHANNEL(0), DMA_CHANNEL(1), DMA_CHANNEL(2), DMA_CHANNEL(3),
    DMA_CHANNEL(4), DMA_CHANNEL(5), DMA_CHANNEL(6), DMA_CHANNEL(7),
};
#undef DMA_CHANNEL

// names[0] belongs to first and the entries follow port by port, so names must hold count entries
// and a gap inside a block needs a null entry to keep later names in place.
struct RegisterBlock {
    uint32_t first;
    uint32_t count;
    const char* const* names; // a null entry is an unnamed port
};

// The count comes from sizeof, so names must be a real array: a pointer would give a count of 1. A
// row of dmaPorts still is one and gives 16.
#define BLOCK(first, names)                                                                        \
    { first, sizeof(names) / sizeof(names[0]), names }
// The blocks do not overlap, so their order cannot change a lookup. They name 68 + 4 + 14 + 16
// ports and 8 in each of the 8 DMA rows, 166 in all.
static const RegisterBlock registerBlocks[] = {
    BLOCK(0x2100, ppuPorts),     BLOCK(0x2180, wramPorts),   BLOCK(0x4200, cpuWritePorts),
    BLOCK(0x4210, cpuReadPorts), BLOCK(0x4300, dmaPorts[0]), BLOCK(0x4310, dmaPorts[1]),
    BLOCK(0x4320, dmaPorts[2]),  BLOCK(0x4330, dmaPorts[3]), BLOCK(0x4340, dmaPorts[4]),
    BLOCK(0x4350, dmaPorts[5]),  BLOCK(0x4360, dmaPorts[6]), BLOCK(0x4370, dmaPorts[7]),
};
#undef BLOCK

// Names are found by position, so one entry dropped or added would shift every later name in its
// table by a port; the length checks stop the build then. The DMA rows have their length in their
// type.
static_assert(sizeof(ppuPorts) / sizeof(ppuPorts[0]) == 0x44, "PPU ports 2100-2143");
static_assert(sizeof(wramPorts) / sizeof(wramPorts[0]) == 4, "WRAM ports 2180-2183");
static_assert(sizeof(cpuWritePorts) / sizeof(cpuWritePorts[0]) == 14, "CPU ports 4200-420D");
static_assert(sizeof(cpuReadPorts) / sizeof(cpuReadPorts[0]) == 16, "CPU ports 4210-421F");

// Finds the block holding the offset and indexes its names: 4314 falls in the block at 4310, entry
// 4, "SNES A1B1". The result is never null. Gaps must return CaptionSnesReserved itself, not an
// equal text, because registerOutcome compares the pointer to tell a gap from a register.
const char* registerName(uint32_t offset) {
    for (const RegisterBlock& block : registerBlocks) {
        // The subtraction runs only once offset is known to reach first, so it cannot wrap. For
        // the PPU block 2143 gives 43, below the count of 44 hex, while 2144 gives 44 and is
        // passed over.
        if (offset >= block.first && offset - block.first < block.count) {
            const char* name = block.names[offset - block.first];
            return name != nullptr ? name : CaptionSnesReserved;
        }
    }
    return CaptionSnesReserved;
}

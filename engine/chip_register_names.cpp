// Register names of the coprocessors: the SA-1's ports in 2200-23FF, the GSU's in
// 3000-34FF, the S-DD1's in 4800-4807 and the SPC7110's in 4800-4842, as blocks of consecutive
// ports; an offset not named here is "SNES Reserved". Touches nothing.
#include "engine/captions.h"
#include "engine/mapper_parts.h"

// SA-1 ports 2200-2215: control, interrupts, timers.
static const char* const sa1ControlPorts[] = {
    "SA-1 CCNT",  "SA-1 SIE",   "SA-1 SIC",   "SA-1 CRVL",  "SA-1 CRVH", "SA-1 CNVL",
    "SA-1 CNVH",  "SA-1 CIVL",  "SA-1 CIVH",  "SA-1 SCNT",  "SA-1 CIE",  "SA-1 CIC",
    "SA-1 SNVL",  "SA-1 SNVH",  "SA-1 SIVL",  "SA-1 SIVH",  "SA-1 TMC",  "SA-1 CTR",
    "SA-1 HCNTL", "SA-1 HCNTH", "SA-1 VCNTL", "SA-1 VCNTH",
};

// SA-1 ports 2220-222A: the Super MMC's bank registers and the RAM protection.
static const char* const sa1MemoryPorts[] = {
    "SA-1 CXB",  "SA-1 DXB",  "SA-1 EXB",  "SA-1 FXB",  "SA-1 BMAPS", "SA-1 BMAP",
    "SA-1 SBWE", "SA-1 CBWE", "SA-1 BWPA", "SA-1 SIWP", "SA-1 CIWP",
};

// SA-1 ports 2230-2239: DMA.
static const char* const sa1DmaPorts[] = {
    "SA-1 DCNT", "SA-1 CDMA", "SA-1 SDAL", "SA-1 SDAH", "SA-1 SDAB",
    "SA-1 DDAL", "SA-1 DDAH", "SA-1 DDAB", "SA-1 DTCL", "SA-1 DTCH",
};

// SA-1 ports 223F-224F: the bitmap format and its register file.
static const char* const sa1BitmapPorts[] = {
    "SA-1 BBF",  "SA-1 BRF0", "SA-1 BRF1", "SA-1 BRF2", "SA-1 BRF3", "SA-1 BRF4",
    "SA-1 BRF5", "SA-1 BRF6", "SA-1 BRF7", "SA-1 BRF8", "SA-1 BRF9", "SA-1 BRFA",
    "SA-1 BRFB", "SA-1 BRFC", "SA-1 BRFD", "SA-1 BRFE", "SA-1 BRFF",
};

// SA-1 ports 2250-2254: the arithmetic unit.
static const char* const sa1MathPorts[] = {
    "SA-1 MCNT", "SA-1 MAL", "SA-1 MAH", "SA-1 MBL", "SA-1 MBH",
};

// SA-1 ports 2258-225B: variable-length bit reads.
static const char* const sa1VariableBitPorts[] = {
    "SA-1 VBD",
    "SA-1 VDAL",
    "SA-1 VDAH",
    "SA-1 VDAB",
};

// SA-1 read ports 2300-230E.
static const char* const sa1ReadPorts[] = {
    "SA-1 SFR",  "SA-1 CFR", "SA-1 HCRL", "SA-1 HCRH", "SA-1 VCRL",
    "SA-1 VCRH", "SA-1 MR1", "SA-1 MR2",  "SA-1 MR3",  "SA-1 MR4",
    "SA-1 MR5",  "SA-1 OF",  "SA-1 VDPL", "SA-1 VDPH", "SA-1 VC",
};

// GSU ports 3000-301F: the sixteen general registers, two bytes each, low first.
static const char* const gsuGeneralPorts[] = {
    "GSU R0L",  "GSU R0H",  "GSU R1L",  "GSU R1H",  "GSU R2L",  "GSU R2H",  "GSU R3L",  "GSU R3H",
    "GSU R4L",  "GSU R4H",  "GSU R5L",  "GSU R5H",  "GSU R6L",  "GSU R6H",  "GSU R7L",  "GSU R7H",
    "GSU R8L",  "GSU R8H",  "GSU R9L",  "GSU R9H",  "GSU R10L", "GSU R10H", "GSU R11L", "GSU R11H",
    "GSU R12L", "GSU R12H", "GSU R13L", "GSU R13H", "GSU R14L", "GSU R14H", "GSU R15L", "GSU R15H",
};

// GSU ports 3030-303F: status and control; 3032, 3035 and 303D have no name.
static const char* const gsuControlPorts[] = {
    "GSU SFRL", "GSU SFRH", nullptr,    "GSU BRAMR", "GSU PBR",   nullptr, "GSU ROMBR", "GSU CFGR",
    "GSU SCBR", "GSU CLSR", "GSU SCMR", "GSU VCR",   "GSU RAMBR", nullptr, "GSU CBRL",  "GSU CBRH",
};

// S-DD1 ports 4800-4807: decompression and the bank registers of C0-FF.
static const char* const sdd1Ports[] = {
    "S-DD1 DMA Enable",
    "S-DD1 Decompress Enable",
    nullptr,
    nullptr,
    "S-DD1 Bank C0-CF",
    "S-DD1 Bank D0-DF",
    "S-DD1 Bank E0-EF",
    "S-DD1 Bank F0-FF",
};

// SPC7110 ports 4800-480C: the decompression unit.
static const char* const spc7110DecompressionPorts[] = {
    "SPC7110 Decompressed Data", "SPC7110 Directory Base L", "SPC7110 Directory Base M",
    "SPC7110 Directory Base H",  "SPC7110 Directory Index",  "SPC7110 Target Offset L",
    "SPC7110 Target Offset H",   "SPC7110 DMA Channel",      nullptr,
    "SPC7110 Length L",          "SPC7110 Length H",         "SPC7110 Decompress Mode",
    "SPC7110 Decompress Status",
};

// SPC7110 ports 4810-481A: the data-ROM read port.
static const char* const spc7110DataPorts[] = {
    "SPC7110 Data Port",        "SPC7110 Data Pointer L",
    "SPC7110 Data Pointer M",   "SPC7110 Data Pointer H",
    "SPC7110 Data Adjust L",    "SPC7110 Data Adjust H",
    "SPC7110 Data Step L",      "SPC7110 Data Step H",
    "SPC7110 Data Mode",        nullptr,
    "SPC7110 Data Port Adjust",
};

// SPC7110 ports 4820-482F: the arithmetic unit.
static const char* const spc7110MathPorts[] = {
    "SPC7110 Dividend 0",   "SPC7110 Dividend 1",   "SPC7110 Dividend 2", "SPC7110 Dividend 3",
    "SPC7110 Multiplier L", "SPC7110 Multiplier H", "SPC7110 Divisor L",  "SPC7110 Divisor H",
    "SPC7110 Result 0",     "SPC7110 Result 1",     "SPC7110 Result 2",   "SPC7110 Result 3",
    "SPC7110 Remainder L",  "SPC7110 Remainder H",  "SPC7110 Math Mode",  "SPC7110 Math Status",
};

// SPC7110 ports 4830-4834: SRAM and the data-ROM banks.
static const char* const spc7110BankPorts[] = {
    "SPC7110 SRAM Enable", "SPC7110 Bank D0-DF",    "SPC7110 Bank E0-EF",
    "SPC7110 Bank F0-FF",  "SPC7110 Data ROM Size",
};

// SPC7110 ports 4840-4842: the real-time clock.
static const char* const spc7110ClockPorts[] = {
    "SPC7110 RTC Enable",
    "SPC7110 RTC Data",
    "SPC7110 RTC Status",
};

constexpr uint32_t GsuCacheStart = 0x3100; // 512 bytes of instruction cache
constexpr uint32_t GsuCacheEnd = 0x3300;

struct ChipRegisterBlock {
    uint32_t first;
    uint32_t count;
    const char* const* names; // a null entry is an unnamed port
};

#define BLOCK(first, names)                                                                        \
    { first, sizeof(names) / sizeof(names[0]), names }
static const ChipRegisterBlock sa1Blocks[] = {
    BLOCK(0x2200, sa1ControlPorts), BLOCK(0x2220, sa1MemoryPorts),
    BLOCK(0x2230, sa1DmaPorts),     BLOCK(0x223F, sa1BitmapPorts),
    BLOCK(0x2250, sa1MathPorts),    BLOCK(0x2258, sa1VariableBitPorts),
    BLOCK(0x2300, sa1ReadPorts),
};
static const ChipRegisterBlock gsuBlocks[] = {
    BLOCK(0x3000, gsuGeneralPorts),
    BLOCK(0x3030, gsuControlPorts),
};
static const ChipRegisterBlock sdd1Blocks[] = {
    BLOCK(0x4800, sdd1Ports),
};
static const ChipRegisterBlock spc7110Blocks[] = {
    BLOCK(0x4800, spc7110DecompressionPorts), BLOCK(0x4810, spc7110DataPorts),
    BLOCK(0x4820, spc7110MathPorts),          BLOCK(0x4830, spc7110BankPorts),
    BLOCK(0x4840, spc7110ClockPorts),
};
#undef BLOCK

static_assert(sizeof(sa1ControlPorts) / sizeof(sa1ControlPorts[0]) == 0x16, "2200-2215");
static_assert(sizeof(sa1MemoryPorts) / sizeof(sa1MemoryPorts[0]) == 0x0B, "2220-222A");
static_assert(sizeof(sa1DmaPorts) / sizeof(sa1DmaPorts[0]) == 0x0A, "2230-2239");
static_assert(sizeof(sa1BitmapPorts) / sizeof(sa1BitmapPorts[0]) == 0x11, "223F-224F");
static_assert(sizeof(sa1MathPorts) / sizeof(sa1MathPorts[0]) == 0x05, "2250-2254");
static_assert(sizeof(sa1VariableBitPorts) / sizeof(sa1VariableBitPorts[0]) == 0x04, "2258-225B");
static_assert(sizeof(sa1ReadPorts) / sizeof(sa1ReadPorts[0]) == 0x0F, "2300-230E");
static_assert(sizeof(gsuGeneralPorts) / sizeof(gsuGeneralPorts[0]) == 0x20, "3000-301F");
static_assert(sizeof(gsuControlPorts) / sizeof(gsuControlPorts[0]) == 0x10, "3030-303F");
static_assert(sizeof(sdd1Ports) / sizeof(sdd1Ports[0]) == 0x08, "4800-4807");
static_assert(sizeof(spc7110DecompressionPorts) / sizeof(spc7110DecompressionPorts[0]) == 0x0D,
              "4800-480C");
static_assert(sizeof(spc7110DataPorts) / sizeof(spc7110DataPorts[0]) == 0x0B, "4810-481A");
static_assert(sizeof(spc7110MathPorts) / sizeof(spc7110MathPorts[0]) == 0x10, "4820-482F");
static_assert(sizeof(spc7110BankPorts) / sizeof(spc7110BankPorts[0]) == 0x05, "4830-4834");
static_assert(sizeof(spc7110ClockPorts) / sizeof(spc7110ClockPorts[0]) == 0x03, "4840-4842");

static const char* findName(const ChipRegisterBlock* blocks, uint32_t blockCount, uint32_t offset) {
    for (uint32_t i = 0; i < blockCount; i++) {
        const ChipRegisterBlock& block = blocks[i];
        if (offset >= block.first && offset - block.first < block.count) {
            const char* name = block.names[offset - block.first];
            return name != nullptr ? name : CaptionSnesReserved;
        }
    }
    return CaptionSnesReserved;
}

const char* sa1RegisterName(uint32_t offset) {
    return findName(sa1Blocks, sizeof(sa1Blocks) / sizeof(sa1Blocks[0]), offset);
}

const char* gsuRegisterName(uint32_t offset) {
    if (offset >= GsuCacheStart && offset < GsuCacheEnd)
        return CaptionGsuCache;
    return findName(gsuBlocks, sizeof(gsuBlocks) / sizeof(gsuBlocks[0]), offset);
}

const char* sdd1RegisterName(uint32_t offset) {
    return findName(sdd1Blocks, sizeof(sdd1Blocks) / sizeof(sdd1Blocks[0]), offset);
}

const char* spc7110RegisterName(uint32_t offset) {
    return findName(spc7110Blocks, sizeof(spc7110Blocks) / sizeof(spc7110Blocks[0]), offset);
}

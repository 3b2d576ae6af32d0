// The pieces of the added mappers the entry points dispatch to, and the register names of
// the coprocessors. Internal to the engine; touches nothing.
#pragma once

#include <cstdint>

#include "engine/captions.h"
#include "engine/mapper_options.h"
#include "engine/memory_map.h"

bool sa1SnesToPc(uint32_t snesAddress, const MapperOptions& options, Conversion& out);
bool sa1PcToSnes(uint32_t pcAddress, const MapperOptions& options, Conversion& out);
bool superFxSnesToPc(uint32_t snesAddress, const MapperOptions& options, Conversion& out);
bool superFxPcToSnes(uint32_t pcAddress, const MapperOptions& options, Conversion& out);
bool noRomSnesToPc(uint32_t snesAddress, const MapperOptions& options, Conversion& out);
bool noRomPcToSnes(uint32_t pcAddress, const MapperOptions& options, Conversion& out);
bool sdd1SnesToPc(uint32_t snesAddress, const MapperOptions& options, Conversion& out);
bool sdd1PcToSnes(uint32_t pcAddress, const MapperOptions& options, Conversion& out);
bool spc7110SnesToPc(uint32_t snesAddress, const MapperOptions& options, Conversion& out);
bool spc7110PcToSnes(uint32_t pcAddress, const MapperOptions& options, Conversion& out);

// "SA-1 <name>" for an offset in 2200-23FF, else "SNES Reserved".
const char* sa1RegisterName(uint32_t offset);
// "GSU <name>" or "GSU Cache" for an offset in 3000-34FF, else "SNES Reserved".
const char* gsuRegisterName(uint32_t offset);
// "S-DD1 <name>" for an offset in 4800-4807, else "SNES Reserved".
const char* sdd1RegisterName(uint32_t offset);
// "SPC7110 <name>" for an offset in 4800-4842, else "SNES Reserved".
const char* spc7110RegisterName(uint32_t offset);

// The 1 MiB windows of the S-DD1 and the SPC7110: sixteen 64 KiB banks each from firstBank,
// one bank register per window naming the block it shows.
constexpr uint32_t ChipWindowBlockSize = 0x100000;
constexpr uint32_t ChipWindowShift = 4;
constexpr uint32_t ChipWindowBankMask = 0x0F;

// The offset, among the windows' blocks, that bank:offset shows.
inline uint32_t chipWindowOffset(uint32_t bank, uint32_t offset, const uint32_t* registers,
                                 uint32_t firstBank) {
    return registers[(bank - firstBank) >> ChipWindowShift] * ChipWindowBlockSize +
           ((bank & ChipWindowBankMask) << BankShift) + offset;
}

// The SNES address of v in the first window whose register holds its block; false when
// none does.
inline bool chipWindowAddress(uint32_t v, const uint32_t* registers, uint32_t count,
                              uint32_t firstBank, uint32_t& snes) {
    for (uint32_t window = 0; window < count; window++) {
        if (registers[window] != v / ChipWindowBlockSize)
            continue;
        const uint32_t bank =
            firstBank + (window << ChipWindowShift) + ((v >> BankShift) & ChipWindowBankMask);
        snes = (bank << BankShift) | offsetOf(v);
        return true;
    }
    return false;
}

// A whole bank with nothing in it keeps its bank: unlike the register area it is not the
// same in every bank.
inline bool reservedBankOutcome(Conversion& out, uint32_t snes) {
    return setConversion(out, snes, 0, CaptionSnesReserved, CaptionPcNotApplicable, RegionReserved);
}

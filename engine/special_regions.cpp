// Special SNES regions: decides whether a SNES address lies in work RAM or its low mirror,
// cartridge SRAM, the hardware registers or a reserved area, and writes that outcome
// instead of a ROM offset. Used by the SNES-to-PC direction only. Writes snesAddress,
// pcAddress, pcValueText and both labels.
#include "engine/captions.h"
#include "engine/engine.h"
#include "engine/memory_map.h"

constexpr uint32_t WorkRamBankLow = 0x7E;
constexpr uint32_t WorkRamBankHigh = 0x7F;
constexpr uint32_t SramBankLow = 0x70; // LoROM SRAM in banks 70-7D, offsets 0000-7FFF
constexpr uint32_t SramBankHigh = 0x7D;
constexpr uint32_t SystemBankLast = 0x3F;     // banks 00-3F (and 80-BF) hold the system area
constexpr uint32_t HiRomSramBankLow = 0x30;   // HiROM SRAM in banks 30-3F (and B0-BF), 6000-7FFF
constexpr uint32_t LowRamMirrorEnd = 0x2000;  // 0000-1FFF mirror 7E:0000-7E:1FFF
constexpr uint32_t RegistersEnd = 0x6000;     // 2000-5FFF: registers and their gaps
constexpr uint32_t ExpansionAreaEnd = 0x8000; // 6000-7FFF: HiROM SRAM or reserved
constexpr uint32_t LoRomSramBankMask = 0x0F;
constexpr uint32_t HiRomSramBankMask = 0x0F;
constexpr uint32_t HiRomSramBankSize = 0x2000;
constexpr uint32_t HiRomSramStart = 0x6000;

static bool writeOutcome(ConverterState& state, uint32_t snesAddress, uint32_t pcAddress,
                         const char* snesCaption, const char* pcCaption) {
    state.snesAddress = snesAddress;
    state.pcAddress = pcAddress;
    formatPcValue(state);
    formatLabel(state.snesLabelText, snesCaption, state.snesAddress);
    formatLabel(state.pcLabelText, pcCaption, state.pcAddress);
    return true;
}

bool applyWorkRam(ConverterState& state, uint32_t address) {
    return writeOutcome(state, address, (address & WorkRamMask) + ZstRamBase, CaptionSnesRam,
                        CaptionZsnesZst);
}

bool applyHiRomSram(ConverterState& state, uint32_t address) {
    const uint32_t sram = (bankOf(address) & HiRomSramBankMask) * HiRomSramBankSize +
                          offsetOf(address) - HiRomSramStart;
    return writeOutcome(state, address, sram, CaptionSnesSram, CaptionPcSramOffset);
}

bool applyLoRomSram(ConverterState& state, uint32_t address) {
    const uint32_t sram =
        (bankOf(address) & LoRomSramBankMask) * LoRomBankSize + (offsetOf(address) & LoRomBankMask);
    return writeOutcome(state, address, sram, CaptionSnesSram, CaptionPcSramOffset);
}

bool applyReserved(ConverterState& state, uint32_t address) {
    return writeOutcome(state, address, 0, CaptionSnesReserved, CaptionPcNotApplicable);
}

bool applyRegister(ConverterState& state, uint32_t address) {
    return writeOutcome(state, address, 0, registerName(address), CaptionPcNotApplicable);
}

bool classifySpecialRegion(ConverterState& state) {
    const uint32_t s = state.snesAddress;
    const uint32_t bank = bankOf(s);
    const uint32_t offset = offsetOf(s);
    const bool hiRomSram = state.romType == HiRom || state.romType == ExHiRom;
    const bool systemBank = (bank & ~UpperBankBit) <= SystemBankLast;
    const bool hiRomSramBank = systemBank && (bank & ~UpperBankBit) >= HiRomSramBankLow;

    if (bank == WorkRamBankLow || bank == WorkRamBankHigh)
        return applyWorkRam(state, s);
    if (bank >= SramBankLow && bank <= SramBankHigh) {
        if (offset < LoRomBankSize && !hiRomSram)
            return applyLoRomSram(state, s);
        return false; // ROM (the upper halves, and all of 70-7D under HiROM mappings)
    }
    if (!systemBank)
        return false; // 40-6F and C0-FF are ROM throughout
    if (offset >= ExpansionAreaEnd)
        return false; // 8000-FFFF of the system banks are ROM
    if (offset >= RegistersEnd) {
        if (hiRomSramBank && hiRomSram)
            return applyHiRomSram(state, s);
        return applyReserved(state, offset);
    }
    if (offset >= LowRamMirrorEnd)
        return applyRegister(state, offset);
    return applyWorkRam(state, WorkRamBase + offset);
}

// Special SNES regions: decides whether a SNES address lies in work RAM or its low mirror,
// cartridge SRAM, the hardware registers or a reserved area, and gives that outcome
// instead of a ROM offset. Used by the SNES-to-PC direction only. Touches nothing.
#include "engine/captions.h"
#include "engine/engine.h"
#include "engine/memory_map.h"

constexpr uint32_t SramBankLow = 0x70; // LoROM SRAM in banks 70-7D, offsets 0000-7FFF
constexpr uint32_t SramBankHigh = 0x7D;
constexpr uint32_t HiRomSramBankLow = 0x30;   // HiROM SRAM in banks 30-3F (and B0-BF), 6000-7FFF
constexpr uint32_t LowRamMirrorEnd = 0x2000;  // 0000-1FFF mirror 7E:0000-7E:1FFF
constexpr uint32_t RegistersEnd = 0x6000;     // 2000-5FFF: registers and their gaps
constexpr uint32_t ExpansionAreaEnd = 0x8000; // 6000-7FFF: HiROM SRAM or reserved
constexpr uint32_t LoRomSramBankMask = 0x0F;
constexpr uint32_t HiRomSramBankMask = 0x0F;
constexpr uint32_t HiRomSramBankSize = 0x2000;
constexpr uint32_t HiRomSramStart = 0x6000;

static bool applyWorkRam(Conversion& out, uint32_t address) {
    return setConversion(out, address, (address & WorkRamMask) + ZstRamBase, CaptionSnesRam,
                         CaptionZsnesZst, RegionWorkRam);
}

static bool applyHiRomSram(Conversion& out, uint32_t address) {
    const uint32_t sram = (bankOf(address) & HiRomSramBankMask) * HiRomSramBankSize +
                          offsetOf(address) - HiRomSramStart;
    return setConversion(out, address, sram, CaptionSnesSram, CaptionPcSramOffset, RegionSram);
}

static bool applyLoRomSram(Conversion& out, uint32_t address) {
    const uint32_t sram =
        (bankOf(address) & LoRomSramBankMask) * LoRomBankSize + (offsetOf(address) & LoRomBankMask);
    return setConversion(out, address, sram, CaptionSnesSram, CaptionPcSramOffset, RegionSram);
}

// Registers and reserved areas show their offset alone: they are the same in every bank.
static bool applyReserved(Conversion& out, uint32_t offset) {
    return setConversion(out, offset, 0, CaptionSnesReserved, CaptionPcNotApplicable,
                         RegionReserved);
}

static bool applyRegister(Conversion& out, uint32_t offset) {
    return registerOutcome(out, offset, registerName(offset));
}

bool classifySpecialRegion(uint32_t s, RomType type, Conversion& out) {
    const uint32_t bank = bankOf(s);
    const uint32_t offset = offsetOf(s);
    const bool hiRomSram = type == HiRom || type == ExHiRom;
    const bool systemBank = (bank & ~UpperBankBit) <= SystemBankLast;
    const bool hiRomSramBank = systemBank && (bank & ~UpperBankBit) >= HiRomSramBankLow;

    if (bank == WorkRamBankFirst || bank == WorkRamBankLast)
        return applyWorkRam(out, s);
    if (bank >= SramBankLow && bank <= SramBankHigh) {
        if (offset < LoRomBankSize && !hiRomSram)
            return applyLoRomSram(out, s);
        return false; // ROM (the upper halves, and all of 70-7D under HiROM mappings)
    }
    if (!systemBank)
        return false; // 40-6F and C0-FF are ROM throughout
    if (offset >= ExpansionAreaEnd)
        return false; // 8000-FFFF of the system banks are ROM
    if (offset >= RegistersEnd) {
        if (hiRomSramBank && hiRomSram)
            return applyHiRomSram(out, s);
        return applyReserved(out, offset);
    }
    if (offset >= LowRamMirrorEnd)
        return applyRegister(out, offset);
    return applyWorkRam(out, WorkRamBase + offset);
}

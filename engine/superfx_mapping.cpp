// SuperFX (GSU) cartridges: 2 MiB of ROM in the LoROM banks 00-3F/80-BF and again as
// 64 KiB banks in 40-5F/C0-DF, up to 128 KiB of game-pak RAM in banks 70-71/F0-F1 (its
// first 8 KiB also at 6000-7FFF of the system banks) and the GSU's registers at 3000-34FF.
// Touches nothing.
#include "engine/mapper_parts.h"

constexpr uint32_t GsuRomSize = 0x200000; // 2 MiB as the console sees it
constexpr uint32_t HalfBankMask = 0x7F;   // banks 80-FF mirror 00-7F
constexpr uint32_t LoRomBankMask6 = 0x3F; // 64 LoROM banks of 32 KiB
constexpr uint32_t HiRomBankFirst = 0x40; // 40-5F: 32 banks of 64 KiB
constexpr uint32_t HiRomBankLast = 0x5F;
constexpr uint32_t HiRomBankMask5 = 0x1F;
constexpr uint32_t HiRomBankSize = 0x10000;
constexpr uint32_t GamePakRamBankFirst = 0x70; // 70-71: 128 KiB of game-pak RAM
constexpr uint32_t GamePakRamBankLast = 0x71;
constexpr uint32_t GamePakRamBankMask = 0x01;
constexpr uint32_t GsuRegistersStart = 0x3000;
constexpr uint32_t GsuRegistersEnd = 0x3500;
constexpr uint32_t GamePakRamWindowStart = 0x6000; // its first 8 KiB in the system banks
constexpr uint32_t GamePakRamWindowEnd = 0x8000;

static bool gamePakRamOutcome(Conversion& out, uint32_t s, uint32_t ram) {
    return setConversion(out, s, ram, CaptionSnesSram, CaptionPcSramOffset, RegionSram);
}

static bool systemBankOutcome(Conversion& out, uint32_t s, const MapperOptions& options) {
    const uint32_t offset = offsetOf(s);
    if (offset >= GamePakRamWindowEnd) {
        const uint32_t pc = (bankOf(s) & LoRomBankMask6) * LoRomBankSize + (offset & LoRomBankMask);
        return romOutcome(out, s, pc + headerSize(options.includeCopierHeader), CaptionSnesSuperFx);
    }
    if (offset >= GamePakRamWindowStart)
        return gamePakRamOutcome(out, s, offset - GamePakRamWindowStart);
    if (offset >= GsuRegistersStart && offset < GsuRegistersEnd)
        return registerOutcome(out, offset, gsuRegisterName(offset));
    return classifySpecialRegion(s, LoRom, out);
}

bool superFxSnesToPc(uint32_t s, const MapperOptions& options, Conversion& out) {
    const uint32_t bank = bankOf(s) & HalfBankMask;
    if (bank <= SystemBankLast)
        return systemBankOutcome(out, s, options);
    if (bank <= HiRomBankLast) {
        const uint32_t pc = (bank & HiRomBankMask5) * HiRomBankSize + offsetOf(s);
        return romOutcome(out, s, pc + headerSize(options.includeCopierHeader), CaptionSnesSuperFx);
    }
    if (bank >= GamePakRamBankFirst && bank <= GamePakRamBankLast)
        return gamePakRamOutcome(out, s, (bank & GamePakRamBankMask) * HiRomBankSize + offsetOf(s));
    // Work RAM is in 7E-7F only; FE-FF are reserved like the rest of F2-FF.
    if (bankOf(s) >= WorkRamBankFirst && bankOf(s) < UpperBankBit)
        return classifySpecialRegion(s, LoRom, out);
    return reservedBankOutcome(out, s);
}

bool superFxPcToSnes(uint32_t p, const MapperOptions& options, Conversion& out) {
    const uint32_t header = headerSize(options.includeCopierHeader);
    if (p < header || p - header >= GsuRomSize)
        return invalidOutcome(out, p, CaptionPcInvalid);
    const uint32_t v = p - header;
    const uint32_t bank = v / LoRomBankSize;
    return romOutcome(out, (bank << BankShift) | LoRomBankSize | (v & LoRomBankMask), p,
                      CaptionSnesSuperFx);
}

// SPC7110 cartridges: a 1 MiB program ROM at C0-CF and a data ROM after it in the image,
// shown in 1 MiB blocks at D0-DF, E0-EF and F0-FF as the bank registers 4831-4833 choose;
// the upper halves of 00-3F/80-BF mirror those of C0-FF, as on HiROM boards; SRAM at
// 6000-7FFF of the system banks; the chip's registers at 4800-4842 and its decompression
// port over bank 50. Touches nothing.
#include "engine/mapper_parts.h"

constexpr uint32_t ProgramRomSize = 0x100000;
constexpr uint32_t Spc7110RomSize = ProgramRomSize + ChipBankBlockLimit * ChipWindowBlockSize;
constexpr uint32_t WindowFirstBank = 0xC0;
constexpr uint32_t DataWindowFirstBank = 0xD0;
constexpr uint32_t ProgramBankMask = 0x0F;
constexpr uint32_t HalfBankMask = 0x7F;
constexpr uint32_t DecompressionBank = 0x50;
constexpr uint32_t Spc7110RegistersStart = 0x4800;
constexpr uint32_t Spc7110RegistersEnd = 0x4843;
constexpr uint32_t SramWindowStart = 0x6000;
constexpr uint32_t SramWindowEnd = 0x8000;
constexpr uint32_t SramWindowSize = 0x2000;
constexpr uint32_t SramBankMask = 0x0F;

// The image offset of C0-FF:offset.
static uint32_t windowOffset(uint32_t bank, uint32_t offset, const MapperOptions& options) {
    if (bank < DataWindowFirstBank)
        return ((bank & ProgramBankMask) << BankShift) + offset;
    return ProgramRomSize +
           chipWindowOffset(bank, offset, options.spc7110Banks, DataWindowFirstBank);
}

bool spc7110SnesToPc(uint32_t s, const MapperOptions& options, Conversion& out) {
    const uint32_t bank = bankOf(s);
    const uint32_t offset = offsetOf(s);
    const uint32_t header = headerSize(options.includeCopierHeader);
    if (bank >= WindowFirstBank)
        return romOutcome(out, s, windowOffset(bank, offset, options) + header, CaptionSnesSpc7110);
    const uint32_t half = bank & HalfBankMask;
    if (half <= SystemBankLast) {
        if (offset >= SramWindowEnd)
            return romOutcome(out, s,
                              windowOffset(half | WindowFirstBank, offset, options) + header,
                              CaptionSnesSpc7110);
        if (offset >= SramWindowStart)
            return setConversion(
                out, s, (half & SramBankMask) * SramWindowSize + (offset - SramWindowStart),
                CaptionSnesSram, CaptionPcSramOffset, RegionSram);
        if (offset >= Spc7110RegistersStart && offset < Spc7110RegistersEnd)
            return registerOutcome(out, offset, spc7110RegisterName(offset));
        return classifySpecialRegion(s, LoRom, out);
    }
    if (bank == DecompressionBank)
        return setConversion(out, s, 0, CaptionSpc7110Decompressed, CaptionPcNotApplicable,
                             RegionRegister);
    if (bank >= WorkRamBankFirst && bank <= WorkRamBankLast)
        return classifySpecialRegion(s, LoRom, out);
    return reservedBankOutcome(out, s);
}

// The program ROM at C0-CF; a data-ROM block at the first window that shows it, else no
// SNES address.
bool spc7110PcToSnes(uint32_t p, const MapperOptions& options, Conversion& out) {
    const uint32_t header = headerSize(options.includeCopierHeader);
    if (p < header || p - header >= Spc7110RomSize)
        return invalidOutcome(out, p, CaptionPcInvalid);
    const uint32_t v = p - header;
    if (v < ProgramRomSize)
        return romOutcome(out, (WindowFirstBank << BankShift) | v, p, CaptionSnesSpc7110);
    uint32_t snes = 0;
    if (chipWindowAddress(v - ProgramRomSize, options.spc7110Banks, Spc7110BankRegisterCount,
                          DataWindowFirstBank, snes))
        return romOutcome(out, snes, p, CaptionSnesSpc7110);
    return invalidOutcome(out, p, CaptionPcInvalid);
}

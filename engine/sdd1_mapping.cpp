// S-DD1 cartridges: the first 2 MiB of the image in the LoROM banks 00-3F/80-BF at
// 8000-FFFF, fixed; C0-FF as four windows of 1 MiB blocks chosen by the bank registers
// 4804-4807; SRAM at 70-7D:0000-7FFF as LoROM boards have it; the chip's registers at
// 4800-4807 of the system banks. Touches nothing.
#include "engine/mapper_parts.h"

constexpr uint32_t Sdd1RomSize = ChipBankBlockLimit * ChipWindowBlockSize;
constexpr uint32_t FixedLoRomSize = 0x200000; // 64 LoROM banks of 32 KiB
constexpr uint32_t WindowFirstBank = 0xC0;
constexpr uint32_t HalfBankMask = 0x7F;
constexpr uint32_t Sdd1RegistersStart = 0x4800;
constexpr uint32_t Sdd1RegistersEnd = 0x4808;

bool sdd1SnesToPc(uint32_t s, const MapperOptions& options, Conversion& out) {
    const uint32_t bank = bankOf(s);
    const uint32_t offset = offsetOf(s);
    const uint32_t header = headerSize(options.includeCopierHeader);
    if (bank >= WindowFirstBank)
        return romOutcome(
            out, s, chipWindowOffset(bank, offset, options.sdd1Banks, WindowFirstBank) + header,
            CaptionSnesSdd1);
    const uint32_t half = bank & HalfBankMask;
    if (half <= SystemBankLast && offset >= LoRomBankSize)
        return romOutcome(out, s, half * LoRomBankSize + (offset & LoRomBankMask) + header,
                          CaptionSnesSdd1);
    if (half <= SystemBankLast && offset >= Sdd1RegistersStart && offset < Sdd1RegistersEnd)
        return registerOutcome(out, offset, sdd1RegisterName(offset));
    // The system area, work RAM and the SRAM banks as a LoROM board has them.
    if (classifySpecialRegion(s, LoRom, out))
        return true;
    return reservedBankOutcome(out, s);
}

// The fixed LoROM banks for the first 2 MiB, else the first window showing the block; an
// image block no window shows has no SNES address.
bool sdd1PcToSnes(uint32_t p, const MapperOptions& options, Conversion& out) {
    const uint32_t header = headerSize(options.includeCopierHeader);
    if (p < header || p - header >= Sdd1RomSize)
        return invalidOutcome(out, p, CaptionPcInvalid);
    const uint32_t v = p - header;
    if (v < FixedLoRomSize)
        return romOutcome(out,
                          ((v / LoRomBankSize) << BankShift) | LoRomBankSize | (v & LoRomBankMask),
                          p, CaptionSnesSdd1);
    uint32_t snes = 0;
    if (chipWindowAddress(v, options.sdd1Banks, Sdd1BankRegisterCount, WindowFirstBank, snes))
        return romOutcome(out, snes, p, CaptionSnesSdd1);
    return invalidOutcome(out, p, CaptionPcInvalid);
}

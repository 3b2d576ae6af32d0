// S-DD1 cartridges: the first 2 MiB of the image in the LoROM banks 00-3F/80-BF at
// 8000-FFFF, fixed; C0-FF as four windows of 1 MiB blocks chosen by the bank registers
// 4804-4807; SRAM at 70-7D:0000-7FFF as LoROM boards have it; the chip's registers at
// 4800-4807 of the system banks. Touches nothing.
#include "engine/mapper_parts.h"

constexpr uint32_t Sdd1BlockSize = 0x100000;
constexpr uint32_t Sdd1RomSize = ChipBankBlockLimit * Sdd1BlockSize;
constexpr uint32_t FixedLoRomSize = 0x200000; // 64 LoROM banks of 32 KiB
constexpr uint32_t WindowFirstBank = 0xC0;
constexpr uint32_t WindowShift = 4; // sixteen banks per window
constexpr uint32_t WindowMask = 0x03;
constexpr uint32_t WindowBankMask = 0x0F;
constexpr uint32_t HalfBankMask = 0x7F;
constexpr uint32_t Sdd1RegistersStart = 0x4800;
constexpr uint32_t Sdd1RegistersEnd = 0x4808;

bool sdd1SnesToPc(uint32_t s, const MapperOptions& options, Conversion& out) {
    const uint32_t bank = bankOf(s);
    const uint32_t offset = offsetOf(s);
    const uint32_t header = headerSize(options.includeCopierHeader);
    if (bank >= WindowFirstBank) {
        const uint32_t block = options.sdd1Banks[(bank >> WindowShift) & WindowMask];
        const uint32_t pc = block * Sdd1BlockSize + ((bank & WindowBankMask) << BankShift) + offset;
        return romOutcome(out, s, pc + header, CaptionSnesSdd1);
    }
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
    for (uint32_t window = 0; window < Sdd1BankRegisterCount; window++) {
        if (options.sdd1Banks[window] != v / Sdd1BlockSize)
            continue;
        const uint32_t bank =
            WindowFirstBank + (window << WindowShift) + ((v >> BankShift) & WindowBankMask);
        return romOutcome(out, (bank << BankShift) | offsetOf(v), p, CaptionSnesSdd1);
    }
    return invalidOutcome(out, p, CaptionPcInvalid);
}

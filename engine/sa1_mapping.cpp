// SA-1 cartridges: the Super MMC shows 1 MiB blocks of an image of up to 8 MiB through four
// LoROM windows (00-1F, 20-3F, 80-9F, A0-BF at 8000-FFFF) and four HiROM windows (C0-CF,
// D0-DF, E0-EF, F0-FF), chosen by the bank registers CXB, DXB, EXB and FXB; I-RAM, BW-RAM and
// the SA-1's own registers sit in the system banks. Touches nothing.
#include "engine/mapper_parts.h"

constexpr uint32_t Sa1BlockSize = 0x100000; // each register selects a 1 MiB block
constexpr uint32_t Sa1RomSize = 0x800000;   // eight blocks
constexpr uint32_t LoRomWindowBit = 0x20;   // banks 20-3F and A0-BF: the second window of a half
constexpr uint32_t LoRomWindowBankMask = 0x1F;
constexpr uint32_t HiRomWindowFirstBank = 0xC0;
constexpr uint32_t HiRomWindowShift = 4; // sixteen banks per HiROM window
constexpr uint32_t HiRomWindowBankMask = 0x0F;
constexpr uint32_t HiRomBankSize = 0x10000;
constexpr uint32_t WindowMask = 0x03;
constexpr uint32_t Sa1RegistersStart = 0x2200;
constexpr uint32_t Sa1RegistersEnd = 0x2400;
constexpr uint32_t IramStart = 0x3000; // 2 KiB inside the SA-1
constexpr uint32_t IramEnd = 0x3800;
constexpr uint32_t BwRamWindowStart = 0x6000; // the BMAPS block of BW-RAM
constexpr uint32_t BwRamWindowEnd = 0x8000;
constexpr uint32_t BwRamBlockSize = 0x2000;
constexpr uint32_t BwRamBankFirst = 0x40; // 256 KiB of BW-RAM, mirrored up to bank 4F
constexpr uint32_t BwRamBankLast = 0x4F;
constexpr uint32_t BwRamMask = 0x3FFFF;

// The first bank of each LoROM window, in register order.
static const uint32_t loRomWindowFirstBank[Sa1BankRegisterCount] = {0x00, 0x20, 0x80, 0xA0};

// The block a LoROM window shows: its own fixed block (C 0, D 1, E 2, F 3) unless bit 7 of
// its register makes it follow the register.
static uint32_t loRomWindowBlock(const MapperOptions& options, uint32_t window) {
    const uint32_t value = options.sa1Banks[window];
    return (value & Sa1BankLoRomFollows) != 0 ? value & Sa1BankBlockMask : window;
}

static uint32_t hiRomWindowBlock(const MapperOptions& options, uint32_t window) {
    return options.sa1Banks[window] & Sa1BankBlockMask;
}

static bool bwRamOutcome(Conversion& out, uint32_t s, uint32_t bwRam) {
    return setConversion(out, s, bwRam, CaptionSnesBwRam, CaptionPcSramOffset, RegionSram);
}

// 8000-FFFF of a system bank.
static bool loRomWindowOutcome(Conversion& out, uint32_t s, const MapperOptions& options) {
    const uint32_t bank = bankOf(s);
    const uint32_t window =
        ((bank & UpperBankBit) != 0 ? 2 : 0) + ((bank & LoRomWindowBit) != 0 ? 1 : 0);
    const uint32_t pc = loRomWindowBlock(options, window) * Sa1BlockSize +
                        (bank & LoRomWindowBankMask) * LoRomBankSize +
                        (offsetOf(s) & LoRomBankMask);
    return romOutcome(out, s, pc + headerSize(options.includeCopierHeader), CaptionSnesSa1);
}

static bool hiRomWindowOutcome(Conversion& out, uint32_t s, const MapperOptions& options) {
    const uint32_t bank = bankOf(s);
    const uint32_t window = (bank >> HiRomWindowShift) & WindowMask;
    const uint32_t pc = hiRomWindowBlock(options, window) * Sa1BlockSize +
                        (bank & HiRomWindowBankMask) * HiRomBankSize + offsetOf(s);
    return romOutcome(out, s, pc + headerSize(options.includeCopierHeader), CaptionSnesSa1);
}

// 0000-7FFF of a system bank: the LoROM type's work-RAM mirror, registers and gaps, with
// the SA-1's registers, I-RAM and the BW-RAM block laid over them.
static bool systemAreaOutcome(Conversion& out, uint32_t s, const MapperOptions& options) {
    const uint32_t offset = offsetOf(s);
    if (offset >= BwRamWindowStart)
        return bwRamOutcome(out, s, options.bmaps * BwRamBlockSize + (offset - BwRamWindowStart));
    if (offset >= IramStart && offset < IramEnd)
        return setConversion(out, s, offset - IramStart, CaptionSnesIram, CaptionIramOffset,
                             RegionSram);
    if (offset >= Sa1RegistersStart && offset < Sa1RegistersEnd)
        return registerOutcome(out, offset, sa1RegisterName(offset));
    return classifySpecialRegion(s, LoRom, out);
}

bool sa1SnesToPc(uint32_t s, const MapperOptions& options, Conversion& out) {
    const uint32_t bank = bankOf(s);
    if (bank >= HiRomWindowFirstBank)
        return hiRomWindowOutcome(out, s, options);
    if ((bank & ~UpperBankBit) <= SystemBankLast) {
        if (offsetOf(s) >= BwRamWindowEnd)
            return loRomWindowOutcome(out, s, options);
        return systemAreaOutcome(out, s, options);
    }
    // Banks 40-7F.
    if (bank >= WorkRamBankFirst)
        return classifySpecialRegion(s, LoRom, out);
    if (bank >= BwRamBankFirst && bank <= BwRamBankLast)
        return bwRamOutcome(out, s, (s - (BwRamBankFirst << BankShift)) & BwRamMask);
    return reservedBankOutcome(out, s);
}

// The first LoROM window showing the block, then the first HiROM window; an image block no
// window shows has no SNES address.
bool sa1PcToSnes(uint32_t p, const MapperOptions& options, Conversion& out) {
    const uint32_t header = headerSize(options.includeCopierHeader);
    if (p < header || p - header >= Sa1RomSize)
        return invalidOutcome(out, p, CaptionPcInvalid);
    const uint32_t v = p - header;
    const uint32_t block = v / Sa1BlockSize;
    for (uint32_t window = 0; window < Sa1BankRegisterCount; window++) {
        if (loRomWindowBlock(options, window) != block)
            continue;
        const uint32_t bank =
            loRomWindowFirstBank[window] + ((v / LoRomBankSize) & LoRomWindowBankMask);
        return romOutcome(out, (bank << BankShift) | LoRomBankSize | (v & LoRomBankMask), p,
                          CaptionSnesSa1);
    }
    for (uint32_t window = 0; window < Sa1BankRegisterCount; window++) {
        if (hiRomWindowBlock(options, window) != block)
            continue;
        const uint32_t bank = HiRomWindowFirstBank + (window << HiRomWindowShift) +
                              ((v / HiRomBankSize) & HiRomWindowBankMask);
        return romOutcome(out, (bank << BankShift) | offsetOf(v), p, CaptionSnesSa1);
    }
    return invalidOutcome(out, p, CaptionPcInvalid);
}

// The board model: each family's SRAM windows and open-bus areas, one decision a line, as
// the emulators' board heuristics decode them, and the ROM mirroring rule. Touches nothing.
#include "engine/board_model.h"

#include "engine/captions.h"
#include "engine/memory_map.h"

// Turns the bare mapping's conversion into what one cartridge shows. The mapping runs first and
// its result arrives in out, which boardSnesOutcome rewrites in place: work RAM and registers
// stay, the family's SRAM windows and open bus are tried next, and an answer that is still ROM has
// its offset folded into the image. The PC direction only rejects offsets outside the image. No
// state is kept between calls, so out must still hold the mapping's own region and address.
constexpr uint32_t HalfBankMask = 0x7F;
constexpr uint32_t LoRomSramFirst = 0x70; // 70-7D and F0-FF on LoROM boards
constexpr uint32_t LoRomSramLast = 0x7D;
constexpr uint32_t LoRomSramUpperFirst = 0xF0;
constexpr uint32_t LoRomFirstNonSystem = 0x40;   // 40-6F/C0-EF: nothing in the lower halves
constexpr uint32_t WholeBankRomLimit = 0x200000; // boards up to 2 MiB of ROM and 32 KiB of
constexpr uint32_t WholeBankSramLimit = 0x8000;  // SRAM decode SRAM over whole banks
constexpr uint32_t ExpansionStart = 0x6000;      // 6000-7FFF of the system banks
constexpr uint32_t ExpansionEnd = 0x8000;
constexpr uint32_t HiRomSramFirst = 0x10;   // HiROM boards: 10-3F/90-BF:6000-7FFF
constexpr uint32_t ExHiRomSramFirst = 0x20; // ExHiROM and S-DD1: 20-3F/A0-BF:6000-7FFF
constexpr uint32_t WindowBankShift = 13;    // 8 KiB windows: the bank above the window bits
constexpr uint32_t WindowMask = 0x1FFF;
constexpr uint32_t LoRomSramBankMask = 0x0F;
constexpr uint32_t ProgramRomSize = 0x100000; // SPC7110: the data ROM follows it

BoardFamily boardFamilyOfType(RomType type) {
    switch (type) {
    case LoRom:
    case LoRomUpper: return BoardLoRom;
    case HiRom: return BoardHiRom;
    case ExLoRom: return BoardExLoRom;
    case ExHiRom: return BoardExHiRom;
    case ZsnesRam:
    case ZsnesVram: break;
    }
    return BoardNone;
}

BoardFamily boardFamilyOfMapper(MapperType type) {
    switch (type) {
    case Sa1Mapper: return BoardSa1;
    case SuperFxMapper: return BoardSuperFx;
    case Sdd1Mapper: return BoardSdd1;
    case Spc7110Mapper: return BoardSpc7110;
    case NoRomMapper: break;
    }
    return BoardNone;
}

uint32_t mirrorRomOffset(uint32_t offset, uint32_t size) {
    // Size 0 must leave here: offset 0 would enter the loop and the search for its top bit would
    // never end.
    if (size == 0)
        return offset;
    uint32_t base = 0;
    // Each round drops the offset's highest set bit; if the image is larger than that bit's value,
    // base steps over the full block and the rest folds within what remains. For size 0x180000,
    // offset 0x1A0000 becomes 0xA0000 with 0x80000 bytes left after base 0x100000, then 0x20000,
    // giving 0x120000.
    while (offset >= size) {
        uint32_t top = 1u << 31;
        while ((offset & top) == 0)
            top >>= 1;
        offset -= top;
        if (size > top) {
            size -= top;
            base += top;
        }
    }
    return base + offset;
}

// A power-of-two size folds by mask, another by remainder: 0x2810 in 0x800 bytes gives 0x10. Size
// 0 would pass the offset through unfolded, so sramOrOpen tests for it first.
static uint32_t foldSram(uint32_t offset, uint32_t size) {
    return (size & (size - 1)) == 0 ? offset & (size - 1) : offset % size;
}

static void openOutcome(Conversion& out, uint32_t s) {
    setConversion(out, s, 0, CaptionSnesOpenBus, CaptionPcNotApplicable, RegionOpen);
}

// SRAM at offset (before folding) when the board declares it, else open bus.
static void sramOrOpen(Conversion& out, uint32_t s, uint32_t offset, const BoardLayout& board,
                       const char* caption = CaptionSnesSram) {
    if (board.sramSize == 0)
        return openOutcome(out, s);
    setConversion(out, s, foldSram(offset, board.sramSize), caption, CaptionPcSramOffset,
                  RegionSram);
}

static uint32_t loRomSramOffset(uint32_t bank, uint32_t offset) {
    return (bank & LoRomSramBankMask) * LoRomBankSize + (offset & LoRomBankMask);
}

// The bank goes in unreduced and foldSram removes the excess: 21:6010 gives 0x42010, which in
// 0x8000 bytes of SRAM is 0x2010.
static uint32_t windowSramOffset(uint32_t half, uint32_t offset) {
    return (half << WindowBankShift) | (offset & WindowMask);
}

// The family's own windows; false when the address is none of them.
static bool boardWindow(uint32_t s, BoardFamily family, const BoardLayout& board, Conversion& out) {
    const uint32_t bank = bankOf(s);
    const uint32_t half = bank & HalfBankMask;
    const uint32_t offset = offsetOf(s);
    const bool system = half <= SystemBankLast;
    const bool expansion = system && offset >= ExpansionStart && offset < ExpansionEnd;
    const bool lowerHalf = offset < LoRomBankSize;
    switch (family) {
    case BoardLoRom: {
        const bool sramBank =
            (bank >= LoRomSramFirst && bank <= LoRomSramLast) || bank >= LoRomSramUpperFirst;
        const bool wholeBanks =
            board.romSize <= WholeBankRomLimit && board.sramSize <= WholeBankSramLimit;
        // With no SRAM declared this test fails instead of answering open bus, so the upper halves
        // of these banks keep the mapping's answer; the lower halves go on to the next test.
        if (sramBank && board.sramSize != 0 && (lowerHalf || wholeBanks))
            return sramOrOpen(out, s, loRomSramOffset(bank, offset), board), true;
        if (half >= LoRomFirstNonSystem && lowerHalf)
            return openOutcome(out, s), true;
        return false;
    }
    case BoardSdd1:
        if (expansion && half >= ExHiRomSramFirst)
            return sramOrOpen(out, s, windowSramOffset(half, offset), board), true;
        [[fallthrough]];
    case BoardExLoRom:
        if (out.region == RegionSram)
            return sramOrOpen(out, s, loRomSramOffset(bank, offset), board), true;
        return false;
    case BoardHiRom:
        if (expansion && half >= HiRomSramFirst)
            return sramOrOpen(out, s, windowSramOffset(half, offset), board), true;
        return false;
    case BoardExHiRom:
        if (expansion && half >= ExHiRomSramFirst)
            return sramOrOpen(out, s, windowSramOffset(half, offset), board), true;
        if (board.sramSize != 0 && bank >= LoRomSramFirst && bank <= LoRomSramLast && lowerHalf)
            return sramOrOpen(out, s, loRomSramOffset(bank, offset), board), true;
        return false;
    case BoardSa1:
        // The caption is compared by pointer, so the mapping must have stored this very array. Its
        // pcAddress is the offset to fold, passed by value before out is overwritten.
        if (out.region == RegionSram && out.snesCaption == CaptionSnesBwRam)
            return sramOrOpen(out, s, out.pcAddress, board, CaptionSnesBwRam), true;
        return false;
    case BoardSpc7110:
        if (expansion)
            return sramOrOpen(out, s, windowSramOffset(half, offset), board), true;
        return false;
    case BoardSuperFx: // its game-pak RAM keeps the mapping's windows: headers rarely size it
    case BoardNone: break;
    }
    return false;
}

static uint32_t boardRomOffset(uint32_t v, BoardFamily family, uint32_t romSize) {
    if (family == BoardSpc7110 && romSize > ProgramRomSize) {
        // Program ROM stays put and the data ROM folds on its own: in a 0x300000-byte image,
        // 0x380000 is data offset 0x280000, which folds to 0x80000 and gives 0x180000. Folding the
        // image as a whole would give 0x280000.
        if (v < ProgramRomSize)
            return v;
        return ProgramRomSize + mirrorRomOffset(v - ProgramRomSize, romSize - ProgramRomSize);
    }
    return mirrorRomOffset(v, romSize);
}

void boardSnesOutcome(uint32_t s, BoardFamily family, const BoardLayout& board,
                      bool includeCopierHeader, Conversion& out) {
    if (family == BoardNone || board.romSize == 0)
        return;
    // This must come before the window rules: the LoROM open-bus test would otherwise claim the
    // lower half of work RAM bank 7E.
    if (out.region == RegionWorkRam || out.region == RegionRegister)
        return;
    if (boardWindow(s, family, board, out))
        return;
    const bool systemArea =
        (bankOf(s) & HalfBankMask) <= SystemBankLast && offsetOf(s) < ExpansionStart;
    if (out.region == RegionReserved && !systemArea)
        return openOutcome(out, s);
    if (out.region == RegionRom) {
        // The copier header is no part of what the console mirrors, so it comes off before folding
        // and goes back after: with a 0x200-byte header and 0x100000 bytes of ROM, 0x100200
        // becomes 0x200.
        const uint32_t header = headerSize(includeCopierHeader);
        out.pcAddress = boardRomOffset(out.pcAddress - header, family, board.romSize) + header;
    }
}

void boardPcUnshown(uint32_t p, Conversion& out) {
    invalidOutcome(out, p, CaptionPcInvalid);
}

void boardPcOutcome(uint32_t p, BoardFamily family, const BoardLayout& board,
                    bool includeCopierHeader, Conversion& out) {
    if (family == BoardNone || board.romSize == 0 || out.region != RegionRom)
        return;
    // Unsigned subtraction makes a p inside the header wrap to a huge value, so it is rejected
    // too.
    if (p - headerSize(includeCopierHeader) >= board.romSize)
        invalidOutcome(out, p, CaptionPcInvalid);
}

// The SNES memory map and savestate layout shared by both conversion directions: bank and
// offset split, ROM bank sizes, the halves of the extended images, work RAM and video RAM,
// and the helpers the conversion files share. Internal to the engine; touches nothing.
#pragma once

#include <cstdint>

#include "engine/captions.h"
#include "engine/engine.h"

constexpr uint32_t OffsetMask = 0xFFFF;    // offset in bits 0-15
constexpr uint32_t UpperBankBit = 0x80;    // banks 80-FF mirror 00-7F
constexpr uint32_t UpperBanks = 0x800000;  // the SNES address of bank 80
constexpr uint32_t LoRomBankSize = 0x8000; // a LoROM bank shows 32 KiB at 8000-FFFF
constexpr uint32_t LoRomBankMask = 0x7FFF;
constexpr uint32_t LoRomPackedBanks = 0x3F8000; // bank bits of a halved SNES address
constexpr uint32_t HiRomMask = 0x3FFFFF;        // 64 banks of 64 KiB
constexpr uint32_t HiRomBanks = 0xC00000;       // the SNES address of bank C0
constexpr uint32_t ExtendedHalf = 0x400000;     // the second 4 MiB of an Ex image
constexpr uint32_t SystemBankLast = 0x3F;       // banks 00-3F (and 80-BF) hold the system area

constexpr uint32_t WorkRamBankFirst = 0x7E; // work RAM fills banks 7E and 7F
constexpr uint32_t WorkRamBankLast = 0x7F;
constexpr uint32_t WorkRamBase = 0x7E0000;                   // the first work-RAM address
constexpr uint32_t WorkRamMask = 0x1FFFF;                    // 128 KiB of work RAM in banks 7E-7F
constexpr uint32_t ZstRamLast = ZstRamBase + WorkRamMask;    // the ZST offset of 7F:FFFF
constexpr uint32_t VramWords = 0x8000;                       // video-RAM word addresses 0000-7FFF
constexpr uint32_t ZstVramEnd = ZstVramBase + 2 * VramWords; // the first offset after video RAM

inline uint32_t bankOf(uint32_t address) {
    return address >> BankShift;
}
inline uint32_t offsetOf(uint32_t address) {
    return address & OffsetMask;
}

// Bytes of copier header that ROM file offsets count.
inline uint32_t headerSize(bool includeCopierHeader) {
    return includeCopierHeader ? CopierHeaderSize : 0;
}

// Fills a conversion; a side has a value unless the region says it has none.
inline bool setConversion(Conversion& out, uint32_t snesAddress, uint32_t pcAddress,
                          const char* snesCaption, const char* pcCaption, AddressRegion region) {
    out.snesAddress = snesAddress;
    out.pcAddress = pcAddress;
    out.snesCaption = snesCaption;
    out.pcCaption = pcCaption;
    out.region = region;
    out.snesHasValue = region != RegionInvalid;
    out.pcHasValue = region != RegionInvalid && region != RegionRegister &&
                     region != RegionReserved && region != RegionOpen;
    return true;
}

// A ROM address and its file offset.
inline bool romOutcome(Conversion& out, uint32_t snes, uint32_t pc, const char* snesCaption) {
    return setConversion(out, snes, pc, snesCaption, CaptionPcFileAddress, RegionRom);
}

// A PC offset the mapping does not show.
inline bool invalidOutcome(Conversion& out, uint32_t pc, const char* pcCaption) {
    return setConversion(out, 0, pc, CaptionSnesNotApplicable, pcCaption, RegionInvalid);
}

// A register or a gap among them shows its offset alone: it is the same in every bank.
inline bool registerOutcome(Conversion& out, uint32_t offset, const char* caption) {
    const AddressRegion region = caption == CaptionSnesReserved ? RegionReserved : RegionRegister;
    return setConversion(out, offset, 0, caption, CaptionPcNotApplicable, region);
}

// Work RAM, SRAM, registers and reserved areas, for the SNES-to-PC direction of the ROM
// and savestate-RAM types; false when the address is none of them.
bool classifySpecialRegion(uint32_t snesAddress, RomType type, Conversion& out);

// The place of a label in a mapping: the engine converts its SNES address and the region
// decides the memory type (ROM, work RAM, SRAM or BW-RAM, registers, I-RAM, SuperFX RAM);
// back from a type's offset, the mapping's own banks give the SNES address, and the engine
// confirms it by converting that address forward again. Touches only the records it is given.
#include <cstring>

#include "engine/captions.h" // the engine tells I-RAM from BW-RAM by its caption alone
#include "labels/labels.h"

constexpr uint32_t WorkRamBase = 0x7E0000;
constexpr uint32_t WorkRamSize = 0x20000;
constexpr uint32_t LoRomSramBase = 0x700000; // banks 70-7D, 32 KiB at 0000-7FFF of each
constexpr uint32_t LoRomSramBankSize = 0x8000;
constexpr uint32_t HiRomSramBase = 0x306000; // banks 30-3F, 8 KiB at 6000-7FFF of each
constexpr uint32_t HiRomSramBankSize = 0x2000;
constexpr uint32_t BwRamBase = 0x400000; // banks 40-43
constexpr uint32_t BwRamSize = 0x40000;
constexpr uint32_t IramBase = 0x003000;
constexpr uint32_t IramSize = 0x800;
constexpr uint32_t GsuRamBase = 0x700000; // banks 70-71
constexpr uint32_t GsuRamSize = 0x20000;
constexpr uint32_t RegisterLimit = 0x10000;
constexpr uint32_t JoypadPortFirst = 0x4016; // JOYSER0/JOYSER1, outside the engine's names
constexpr uint32_t JoypadPortLast = 0x4017;
constexpr uint32_t SramLimit = 0x100000; // more than any mapping's SRAM banks hold

static bool isMapper(const MappingChoice& choice, MapperType type) {
    return choice.mapper && choice.options.type == type;
}

static uint32_t headerOf(const MappingChoice& choice) {
    return choice.options.includeCopierHeader ? CopierHeaderSize : 0;
}

// The memory type and offset of a conversion; false for a region no label can live in.
static bool placeOfConversion(const Conversion& c, const MappingChoice& choice, LabelPlace& place) {
    switch (c.region) {
    case RegionRom:
        place.type = MemoryPrgRom;
        place.offset = c.pcAddress - headerOf(choice);
        return c.pcAddress >= headerOf(choice);
    case RegionWorkRam:
        place.type = MemoryWorkRam;
        place.offset = c.snesAddress - WorkRamBase;
        return c.snesAddress >= WorkRamBase && place.offset < WorkRamSize;
    case RegionSram:
        place.offset = c.pcAddress;
        if (isMapper(choice, SuperFxMapper))
            place.type = MemoryGsuRam;
        else if (isMapper(choice, Sa1Mapper) && strcmp(c.pcCaption, CaptionIramOffset) == 0)
            place.type = MemoryInternalRam;
        else
            place.type = MemorySaveRam;
        return true;
    case RegionRegister:
        place.type = MemoryRegister;
        place.offset = c.snesAddress;
        return true;
    case RegionReserved:
        // The old joypad ports are registers though the engine names them reserved; the
        // register area shows its offset alone, so no whole reserved bank can match.
        place.type = MemoryRegister;
        place.offset = c.snesAddress;
        return c.snesAddress >= JoypadPortFirst && c.snesAddress <= JoypadPortLast;
    case RegionVram:
    case RegionInvalid:
    case RegionOpen: return false;
    }
    return false;
}

// The address the mapping's own banks show a place at, before the engine confirms it.
static bool proposeSnes(MemoryType type, uint32_t offset, const MappingChoice& choice,
                        uint32_t* snes) {
    const bool hiRomSram = !choice.mapper && (choice.romType == HiRom || choice.romType == ExHiRom);
    switch (type) {
    case MemoryPrgRom: {
        Conversion c;
        if (offset > UINT32_MAX - headerOf(choice) ||
            !convertPcWithChoice(offset + headerOf(choice), choice, c) || c.region != RegionRom)
            return false;
        *snes = c.snesAddress;
        return true;
    }
    case MemoryWorkRam: *snes = WorkRamBase + offset; return offset < WorkRamSize;
    case MemorySaveRam:
        if (isMapper(choice, Sa1Mapper)) {
            *snes = BwRamBase + offset;
            return offset < BwRamSize;
        }
        if (choice.mapper)
            return false; // SuperFX RAM is its own type; NoROM has none
        if (hiRomSram)
            *snes = HiRomSramBase + ((offset / HiRomSramBankSize) << BankShift) +
                    offset % HiRomSramBankSize;
        else
            *snes = LoRomSramBase + ((offset / LoRomSramBankSize) << BankShift) +
                    offset % LoRomSramBankSize;
        return offset < SramLimit; // the engine decides where the banks end
    case MemoryRegister: *snes = offset; return offset < RegisterLimit;
    case MemoryInternalRam:
        *snes = IramBase + offset;
        return isMapper(choice, Sa1Mapper) && offset < IramSize;
    case MemoryGsuRam:
        *snes = GsuRamBase + offset;
        return isMapper(choice, SuperFxMapper) && offset < GsuRamSize;
    }
    return false;
}

bool placeOfSnes(uint32_t snesAddress, const MappingChoice& choice, LabelPlace& place,
                 const char** caption) {
    Conversion c;
    *caption = "no mapping";
    if (!convertSnesWithChoice(snesAddress, choice, c))
        return false;
    *caption = c.snesCaption;
    if (!placeOfConversion(c, choice, place))
        return false;
    // An address already in the type's own banks was just converted forward: it needs no
    // second confirmation.
    uint32_t proposed = 0;
    if (proposeSnes(place.type, place.offset, choice, &proposed) && proposed == snesAddress) {
        place.snesAddress = proposed;
        return true;
    }
    return snesOfPlace(place.type, place.offset, choice, &place.snesAddress);
}

bool snesOfPlace(MemoryType type, uint32_t offset, const MappingChoice& choice,
                 uint32_t* snesAddress) {
    uint32_t snes = 0;
    if (!proposeSnes(type, offset, choice, &snes))
        return false;
    Conversion c;
    LabelPlace again;
    if (!convertSnesWithChoice(snes, choice, c) || !placeOfConversion(c, choice, again) ||
        again.type != type || again.offset != offset)
        return false;
    *snesAddress = snes;
    return true;
}

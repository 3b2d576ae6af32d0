// The entry points of the added mappers: the options are checked, then the mapper's own
// file converts. Touches nothing.
#include "engine/mapper_parts.h"

// Checks a whole set of mapper options, then hands the address to the selected mapper's converter
// for the wanted direction. Both entry points validate before dispatching, so a refused call
// returns false with out untouched and the converters receive only register values within range.
constexpr uint32_t Sa1BankValidBits = Sa1BankLoRomFollows | Sa1BankBlockMask;

bool validSa1BankRegister(uint32_t value) {
    // Bits 0-2 and 7 may be set: 0x83 passes, 0x08 does not.
    return (value & ~Sa1BankValidBits) == 0;
}

bool validChipBankRegister(uint32_t value) {
    return value < ChipBankBlockLimit;
}

bool validMapperOptions(const MapperOptions& options) {
    if (options.type >= MapperTypeCount || options.bmaps >= BwRamBlockCount)
        return false;
    // The banks of all mappers are checked, not just the selected one's, so a bad S-DD1 bank also
    // refuses an SA-1 conversion.
    for (uint32_t value : options.sa1Banks) {
        if (!validSa1BankRegister(value))
            return false;
    }
    for (uint32_t value : options.sdd1Banks) {
        if (!validChipBankRegister(value))
            return false;
    }
    for (uint32_t value : options.spc7110Banks) {
        if (!validChipBankRegister(value))
            return false;
    }
    return true;
}

bool convertSnesAddressMapped(uint32_t s, const MapperOptions& options, Conversion& out) {
    if (!validMapperOptions(options))
        return false;
    switch (options.type) {
    case Sa1Mapper: return sa1SnesToPc(s, options, out);
    case SuperFxMapper: return superFxSnesToPc(s, options, out);
    case NoRomMapper: return noRomSnesToPc(s, options, out);
    case Sdd1Mapper: return sdd1SnesToPc(s, options, out);
    case Spc7110Mapper: return spc7110SnesToPc(s, options, out);
    }
    // Validation has limited the type to the five cases above; this return covers the path the
    // compiler still sees after the switch.
    return false;
}

bool convertPcAddressMapped(uint32_t p, const MapperOptions& options, Conversion& out) {
    if (!validMapperOptions(options))
        return false;
    switch (options.type) {
    case Sa1Mapper: return sa1PcToSnes(p, options, out);
    case SuperFxMapper: return superFxPcToSnes(p, options, out);
    case NoRomMapper: return noRomPcToSnes(p, options, out);
    case Sdd1Mapper: return sdd1PcToSnes(p, options, out);
    case Spc7110Mapper: return spc7110PcToSnes(p, options, out);
    }
    return false;
}

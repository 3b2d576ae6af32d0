// The mapping a conversion runs under, as one record: one of the window's seven types or
// one of the added mappers, with the header option and the SA-1 registers; its conversions,
// and the same conversions bound behind a function pointer for code that converts many
// addresses one way (the patch ranges, the address filter). Platform-free; touches only the
// records it is given.
#pragma once

#include <cstdint>

#include "engine/engine.h"
#include "engine/mapper_options.h"

struct MappingChoice {
    bool mapper = false; // false: romType; true: options.type
    RomType romType = LoRom;
    MapperOptions options; // its includeCopierHeader is the header option for every type
};

// The window's types go to the direct core, the added mappers to their own entry points.
inline bool convertSnesWithChoice(uint32_t snesAddress, const MappingChoice& choice,
                                  Conversion& out) {
    if (choice.mapper)
        return convertSnesAddressMapped(snesAddress, choice.options, out);
    return convertSnesAddress(snesAddress, choice.romType, choice.options.includeCopierHeader, out);
}

inline bool convertPcWithChoice(uint32_t pcAddress, const MappingChoice& choice, Conversion& out) {
    if (choice.mapper)
        return convertPcAddressMapped(pcAddress, choice.options, out);
    return convertPcAddress(pcAddress, choice.romType, choice.options.includeCopierHeader, out);
}

// Whether its file offsets are those of an image file, which a copier header may lead: the
// added mappers and the window's ROM types, not the savestate ones.
inline bool choiceMapsImage(const MappingChoice& choice) {
    return choice.mapper || romTypeMapsImage(choice.romType);
}

// One direction of a conversion bound to its settings: a mapping choice, or any other
// function with a settings record of its own, plugged in the same way.
struct BoundConversion {
    // False when the settings select no mapping; out is then as it was.
    bool (*convert)(uint32_t address, const void* settings, Conversion& out);
    const void* settings; // must outlive every use
};

// choice must outlive the result.
BoundConversion choiceSnesConversion(const MappingChoice& choice);
BoundConversion choicePcConversion(const MappingChoice& choice);

inline bool convertWith(const BoundConversion& bound, uint32_t address, Conversion& out) {
    return bound.convert(address, bound.settings, out);
}

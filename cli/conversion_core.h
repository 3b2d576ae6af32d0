// A conversion core bound to its settings, for code that converts many addresses the same
// way (patch ranges, the address filter): the engine's direct core for one of its types, any
// mapping -t names (the added mappers too), or any other core with a settings record of its
// own, plugged in the same way.
#pragma once

#include <cstdint>

#include "cli/mapping_choice.h"
#include "engine/engine.h"

struct ConversionCore {
    // False when the settings select no mapping; out is then as it was.
    bool (*convert)(uint32_t address, const void* settings, Conversion& out);
    const void* settings; // must outlive every use of the core
};

struct EngineTypeSettings {
    RomType type;
    bool includeCopierHeader;
};

ConversionCore engineSnesCore(const EngineTypeSettings& settings);
ConversionCore enginePcCore(const EngineTypeSettings& settings);
// Every -t mapping, the window's types through the same direct core as above.
ConversionCore choiceSnesCore(const MappingChoice& choice);
ConversionCore choicePcCore(const MappingChoice& choice);

inline bool convertWith(const ConversionCore& core, uint32_t address, Conversion& out) {
    return core.convert(address, core.settings, out);
}

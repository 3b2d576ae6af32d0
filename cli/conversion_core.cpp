// The engine's direct core behind a ConversionCore. Touches nothing.
#include "cli/conversion_core.h"

static bool convertEngineSnes(uint32_t address, const void* settings, Conversion& out) {
    const EngineTypeSettings& s = *static_cast<const EngineTypeSettings*>(settings);
    return convertSnesAddress(address, s.type, s.includeCopierHeader, out);
}

static bool convertEnginePc(uint32_t address, const void* settings, Conversion& out) {
    const EngineTypeSettings& s = *static_cast<const EngineTypeSettings*>(settings);
    return convertPcAddress(address, s.type, s.includeCopierHeader, out);
}

ConversionCore engineSnesCore(const EngineTypeSettings& settings) {
    return ConversionCore{convertEngineSnes, &settings};
}

ConversionCore enginePcCore(const EngineTypeSettings& settings) {
    return ConversionCore{convertEnginePc, &settings};
}

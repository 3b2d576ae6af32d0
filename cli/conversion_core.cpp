// The engine's direct core, or the mapping a -t name chose, behind a ConversionCore.
// Touches nothing.
#include "cli/conversion_core.h"

// Binds conversion functions to their settings so that convertWith can run either kind through one
// function pointer. Each factory pairs a static adapter with the address of the settings it was
// given, and the adapter casts the untyped pointer back to that same record type, so an adapter
// must never be paired with another kind of record.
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

static bool convertChoiceSnes(uint32_t address, const void* settings, Conversion& out) {
    return convertSnesWithChoice(address, *static_cast<const MappingChoice*>(settings), out);
}

static bool convertChoicePc(uint32_t address, const void* settings, Conversion& out) {
    return convertPcWithChoice(address, *static_cast<const MappingChoice*>(settings), out);
}

// Stores the address of choice, not a copy, so a change to the choice shows in later conversions.
ConversionCore choiceSnesCore(const MappingChoice& choice) {
    return ConversionCore{convertChoiceSnes, &choice};
}

ConversionCore choicePcCore(const MappingChoice& choice) {
    return ConversionCore{convertChoicePc, &choice};
}

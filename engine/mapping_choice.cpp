// The mapping choice's conversions behind a BoundConversion. Touches nothing.
#include "engine/mapping_choice.h"

// settings arrives untyped, so this function may be paired only with a pointer to a MappingChoice;
// the cast would misread any other record.
static bool convertChoiceSnes(uint32_t address, const void* settings, Conversion& out) {
    return convertSnesWithChoice(address, *static_cast<const MappingChoice*>(settings), out);
}

static bool convertChoicePc(uint32_t address, const void* settings, Conversion& out) {
    return convertPcWithChoice(address, *static_cast<const MappingChoice*>(settings), out);
}

BoundConversion choiceSnesConversion(const MappingChoice& choice) {
    // Keeps the address, so a later change to choice shows in the next convertWith.
    return BoundConversion{convertChoiceSnes, &choice};
}

BoundConversion choicePcConversion(const MappingChoice& choice) {
    return BoundConversion{convertChoicePc, &choice};
}

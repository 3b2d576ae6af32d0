// Packing and unpacking of the "Options" word and the reading of short stored values.
// Touches only the records it is given.
#include "settings/options_word.h"

// Bits 5-19 are not kept in options, so a later packOptionsWord needs the old word again.
// 0x00300FFF unpacks to layout 3, romType 0, PcSide and every flag true.
void unpackOptionsWord(uint32_t word, StoredOptions& options) {
    options.romType = (word >> OptionRomTypeShift) & OptionRomTypeMask;
    options.layout = (word >> OptionLayoutShift) & OptionLayoutMask;
    options.includeCopierHeader = (word & OptionCopierHeaderBit) != 0;
    options.topMost = (word & OptionTopMostBit) != 0;
    options.formatResults = (word & OptionFormatResultsBit) != 0;
    options.lastEdited = (word & OptionLastEditedPcBit) ? PcSide : SnesSide;
    options.pcOnLeft = (word & OptionPcOnLeftBit) != 0;
}

uint32_t packOptionsWord(const StoredOptions& options, bool storedWordRead, uint32_t storedWord) {
    // The mask keeps a layout above 15 from spilling into the romType bits, which start at bit 24.
    uint32_t word = (options.layout & OptionLayoutMask) << OptionLayoutShift;
    word |= (options.romType & OptionRomTypeMask) << OptionRomTypeShift;
    if (options.lastEdited == PcSide) {
        word |= OptionLastEditedPcBit;
    }
    if (options.pcOnLeft) {
        word |= OptionPcOnLeftBit;
    }
    if (options.formatResults) {
        word |= OptionFormatResultsBit;
    }
    if (options.topMost) {
        word |= OptionTopMostBit;
    }
    if (options.includeCopierHeader) {
        word |= OptionCopierHeaderBit;
    }
    // Only bits 5-19 of the old word pass, so its stale option bits cannot mix with the new ones.
    word |= storedWordRead ? (storedWord & ReservedOptionBits) : DefaultReservedBits;
    return word;
}

uint32_t storedDword(const uint8_t* bytes, uint32_t length) {
    uint32_t value = 0;
    // Bytes past the fourth are ignored, which keeps the shift at 24 or less. The two bytes 34 12
    // give 0x1234, and length 0 gives 0.
    for (uint32_t i = 0; i < length && i < 4; ++i) {
        value |= static_cast<uint32_t>(bytes[i]) << (8 * i);
    }
    return value;
}

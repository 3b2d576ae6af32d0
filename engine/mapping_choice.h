// The mapping a conversion runs under, as one record: one of the window's seven types or
// one of the added mappers, with the header option, the chips' registers and, when an image
// is in hand, the board its header declares; its conversions,
// and the same conversions bound behind a function pointer for code that converts many
// addresses one way (the patch ranges, the address filter). Platform-free; touches only the
// records it is given.
#pragma once

#include <cstdint>

#include "engine/board_model.h"
#include "engine/engine.h"
#include "engine/mapper_options.h"

struct MappingChoice {
    bool mapper = false; // false: romType; true: options.type
    RomType romType = LoRom;
    MapperOptions options; // its includeCopierHeader is the header option for every type
    BoardLayout board;     // a ROM size of 0: no board, the mapping's answers alone
};

inline BoardFamily choiceBoardFamily(const MappingChoice& choice) {
    return choice.mapper ? boardFamilyOfMapper(choice.options.type)
                         : boardFamilyOfType(choice.romType);
}

// The window's types go to the direct core, the added mappers to their own entry points;
// a board then turns the mapping's answer into its own.
inline bool convertSnesWithChoice(uint32_t snesAddress, const MappingChoice& choice,
                                  Conversion& out) {
    const bool header = choice.options.includeCopierHeader;
    if (!(choice.mapper ? convertSnesAddressMapped(snesAddress, choice.options, out)
                        : convertSnesAddress(snesAddress, choice.romType, header, out)))
        return false;
    if (choice.board.romSize != 0 &&
        !boardKeepsRom(snesAddress, out, choice.board, header ? CopierHeaderSize : 0))
        boardSnesOutcome(snesAddress, choiceBoardFamily(choice), choice.board, header, out);
    return true;
}

inline bool convertPcWithChoice(uint32_t pcAddress, const MappingChoice& choice, Conversion& out) {
    const bool header = choice.options.includeCopierHeader;
    if (!(choice.mapper ? convertPcAddressMapped(pcAddress, choice.options, out)
                        : convertPcAddress(pcAddress, choice.romType, header, out)))
        return false;
    if (choice.board.romSize == 0)
        return true;
    boardPcOutcome(pcAddress, choiceBoardFamily(choice), choice.board, header, out);
    // The address must show the offset on the board too.
    Conversion back;
    if (out.region == RegionRom && !(convertSnesWithChoice(out.snesAddress, choice, back) &&
                                     back.region == RegionRom && back.pcAddress == pcAddress))
        boardPcUnshown(pcAddress, out);
    return true;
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

// The mapping detection: decides an image's copier header and mapping type from its
// size and a few bytes of its internal header, read through a byte source. Calls no
// platform function, so it is shared by the window, the command line and the tests.
#pragma once

#include <cstddef>
#include <cstdint>

#include "engine/engine.h"
#include "rom/byte_source.h"
#include "rom/header_layout.h"

constexpr uint64_t CopierHeaderSizeBit = CopierHeaderSize; // bit 9 of the size: a header

enum RomNotice : uint32_t {
    NoNotice = 0,
    Sa1Notice = 1,  // bank-switching SA-1 chip
    Sdd1Notice = 2, // bank-switching S-DD1 chip
};

struct RomDetection {
    bool copierHeader; // bit 9 of the size was set
    bool headerFound;  // one of the two places held a header; romType is valid then
    RomType romType;
    RomNotice notice;
    uint64_t headerPlace; // file offset of the map-mode byte that decided, when found
};

// Fills outcome from the source; returns outcome.headerFound.
bool detectRomOutcome(const RomByteSource& source, RomDetection& outcome);

// The decision table of a found header: the mapping type and notice that its map-mode and
// cartridge-type bytes give in an image of imageSize bytes (without the copier header).
void decideRomType(uint8_t mapMode, uint8_t cartType, uint64_t imageSize, RomType& romType,
                   RomNotice& notice);

// The layout of the internal header, in one place for the detection and the report: where
// the header lies, each field's offset from its first byte (the title), the masks of the
// map-mode byte and the complement rule. Offsets of the extended header count back from the
// header's first byte. Words are 16-bit little-endian. Constants only.
#pragma once

#include <cstdint>

#include "engine/engine.h"

// Where the header lies in the image (past any copier header): its LoROM place, the HiROM
// place one LoROM bank further on, and the extended kinds' places past the first 4 MiB.
constexpr uint32_t LoRomHeaderStart = 0x7FC0;
constexpr uint32_t HiRomHeaderShift = 0x8000;
constexpr uint64_t ExtendedImageThreshold = 0x400000; // larger images are the extended kinds

// The header: 0x40 bytes from the title to the end of the vectors, with the extended
// header in the 0x10 bytes before it.
constexpr uint32_t HeaderLength = 0x40;
constexpr uint32_t ExtendedHeaderLength = 0x10;
constexpr uint32_t HeaderTitle = 0x00;
constexpr uint32_t HeaderTitleLength = 21;
constexpr uint32_t HeaderMapMode = 0x15;
constexpr uint32_t HeaderCartType = 0x16;
constexpr uint32_t HeaderRomSize = 0x17;
constexpr uint32_t HeaderSramSize = 0x18;
constexpr uint32_t HeaderRegion = 0x19;
constexpr uint32_t HeaderMaker = 0x1A;
constexpr uint32_t HeaderVersion = 0x1B;
constexpr uint32_t HeaderComplement = 0x1C;
constexpr uint32_t HeaderChecksum = 0x1E;
constexpr uint32_t HeaderNativeNmi = 0x2A;
constexpr uint32_t HeaderEmulationReset = 0x3C;
constexpr uint32_t ExtendedMakerCode = 0x10; // bytes before the header's first byte
constexpr uint32_t ExtendedMakerCodeLength = 2;
constexpr uint32_t ExtendedGameCode = 0x0E;
constexpr uint32_t ExtendedGameCodeLength = 4;
constexpr uint32_t ExtendedExpansionRam = 0x03;
constexpr uint32_t ExtendedChipSubType = 0x01;
constexpr uint8_t MakerExtendedHeader = 0x33; // the old maker code that announces it

// The fields the detection reads, as image offsets at the LoROM place.
constexpr uint32_t LoRomHeaderMapMode = LoRomHeaderStart + HeaderMapMode;
constexpr uint32_t LoRomHeaderCartType = LoRomHeaderStart + HeaderCartType;
constexpr uint32_t LoRomHeaderComplement = LoRomHeaderStart + HeaderComplement;
constexpr uint32_t LoRomHeaderChecksum = LoRomHeaderStart + HeaderChecksum;

// The map-mode byte: the mapping in the low nibble, the FastROM bit, the fixed high bits.
constexpr uint8_t MapModeMapping = 0x0F;
constexpr uint8_t MapModeHighNibble = 0xF0;
constexpr uint8_t MapModeFixedBits = 0xE0;
constexpr uint8_t MapModeFixedValue = 0x20;
constexpr uint8_t MapModeFastBit = 0x10;
constexpr uint8_t MapModeSa1 = 0x3;     // the mapping nibble of SA-1 boards
constexpr uint8_t MapModeSdd1 = 0x2;    // ... of S-DD1 boards
constexpr uint8_t MapModeSpc7110 = 0xA; // ... of SPC7110 boards

// A real header's complement is its checksum with every bit flipped.
constexpr uint16_t ComplementMatch = 0xFFFF;
inline bool complementMatches(uint16_t complement, uint16_t checksum) {
    return (complement ^ checksum) == ComplementMatch;
}

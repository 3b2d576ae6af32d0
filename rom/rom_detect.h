// The mapping-detection core: decides an image's copier header and mapping type from its
// size and a few bytes of its internal header, read through a byte source. Calls no
// platform function, so it is shared by the window, the command line and the tests.
#pragma once

#include <cstddef>
#include <cstdint>

#include "engine/engine.h"

// Offsets of the internal header fields inside the image, at the LoROM place; the HiROM
// place lies HiRomHeaderShift further on. Words are 16-bit little-endian.
constexpr uint32_t LoRomHeaderMapMode = 0x7FD5;
constexpr uint32_t LoRomHeaderCartType = 0x7FD6;
constexpr uint32_t LoRomHeaderComplement = 0x7FDC;
constexpr uint32_t LoRomHeaderChecksum = 0x7FDE;
constexpr uint32_t HiRomHeaderShift = 0x8000;

constexpr uint64_t CopierHeaderSizeBit = CopierHeaderSize; // bit 9 of the size: a header
constexpr uint64_t ExtendedImageThreshold = 0x400000;      // larger images are the extended kinds

// The file as the detection sees it: its size, and a way to copy bytes from it.
// read copies up to count bytes from offset into dest and returns how many it copied;
// the core asks only for bytes inside size and counts every byte not delivered as zero.
struct RomByteSource {
    uint64_t size;
    size_t (*read)(void* context, uint64_t offset, uint8_t* dest, size_t count);
    void* context;
};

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

// An in-memory image as a byte source (context: a RomMemoryImage).
struct RomMemoryImage {
    const uint8_t* bytes;
    size_t length;
};
size_t readRomMemoryImage(void* context, uint64_t offset, uint8_t* dest, size_t count);

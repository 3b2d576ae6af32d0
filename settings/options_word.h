// The packed 32-bit form of the stored options (the "Options" value): which bit holds
// which field, and the reserved bits carried from one save to the next. Platform-free.
#pragma once

#include <cstdint>

#include "engine/engine.h"

constexpr uint32_t OptionCopierHeaderBit = 1u << 0;
constexpr uint32_t OptionTopMostBit = 1u << 1;
constexpr uint32_t OptionFormatResultsBit = 1u << 2;
constexpr uint32_t OptionLastEditedPcBit = 1u << 3;
constexpr uint32_t OptionPcOnLeftBit = 1u << 4;
constexpr uint32_t ReservedOptionBits = 0x000FFFE0; // bits 5-19, carried over unread
// The default reserved bits are set: the first-run word of the stored format (0x00300FFF)
// has them, and a fresh store keeps to it, so the word reads the same to every version
// that shares the key.
constexpr uint32_t DefaultReservedBits = 0x00000FE0; // bits 5-11, when nothing was stored
constexpr uint32_t OptionLayoutShift = 20;
constexpr uint32_t OptionLayoutMask = 0xF;
constexpr uint32_t OptionRomTypeShift = 24;
constexpr uint32_t OptionRomTypeMask = 0xFF;

// The seven fields the word carries, as plain values. layout and romType are not range
// checked: a damaged word loads as it is and is saved back as it is.
struct StoredOptions {
    bool includeCopierHeader;
    bool topMost;
    bool formatResults;
    EditedSide lastEdited;
    bool pcOnLeft;
    uint32_t layout;  // LayoutMode, 0-15
    uint32_t romType; // RomType, 0-255
};

void unpackOptionsWord(uint32_t word, StoredOptions& options);
// storedWord counts only when storedWordRead: its reserved bits are written back.
uint32_t packOptionsWord(const StoredOptions& options, bool storedWordRead, uint32_t storedWord);

// A stored 32-bit value from the bytes actually read (little-endian); missing bytes of a
// value shorter than 4 bytes count as zero.
uint32_t storedDword(const uint8_t* bytes, uint32_t length);

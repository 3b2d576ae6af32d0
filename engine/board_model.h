// Board conversions: what the console reads from one cartridge, given what its header
// declares (ROM size, SRAM size) beside the mapping. ROM offsets past the image's end fold
// as the console's mirroring of that size shows them; SRAM answers only when declared, in
// the windows the board decodes, folded into its size; a window the board does not decode
// is open bus. Without a board every conversion is the mapping's alone. Touches nothing.
#pragma once

#include <cstdint>

#include "engine/engine.h"
#include "engine/mapper_options.h"

// The cartridge as its header declares it.
struct BoardLayout {
    uint32_t romSize = 0;  // the image's bytes past the copier header; 0: no board
    uint32_t sramSize = 0; // declared cartridge RAM (BW-RAM on SA-1), 0 for none
};

// The board families the mappings name; savestates and the linear NoROM space have none.
enum BoardFamily : uint32_t {
    BoardLoRom,
    BoardHiRom,
    BoardExLoRom,
    BoardExHiRom,
    BoardSa1,
    BoardSuperFx,
    BoardSdd1,
    BoardSpc7110,
    BoardNone,
};

BoardFamily boardFamilyOfType(RomType type);
BoardFamily boardFamilyOfMapper(MapperType type);

// The ROM offset the console reads for offset on an image of size bytes: the largest
// power-of-two part stays where it is and the rest repeats to fill the next power of two,
// the rule that also gives the checksum of such an image.
uint32_t mirrorRomOffset(uint32_t offset, uint32_t size);

// Whether the board shows the mapping's ROM answer as it is: ROM in the upper half of a
// bank outside 70-7F/F0-FF (where no family decodes SRAM) at an offset inside the image.
// The common case, decided inline before any board rule runs.
inline bool boardKeepsRom(uint32_t s, const Conversion& out, const BoardLayout& board,
                          uint32_t header) {
    constexpr uint32_t UpperHalfBit = 0x8000;
    constexpr uint32_t SramBankBits = 0x700000; // banks 70-7F and F0-FF
    return out.region == RegionRom && (s & UpperHalfBit) != 0 &&
           (s & SramBankBits) != SramBankBits && out.pcAddress - header < board.romSize;
}

// out holds the mapping's conversion of SNES address s; it becomes the board's.
void boardSnesOutcome(uint32_t s, BoardFamily family, const BoardLayout& board,
                      bool includeCopierHeader, Conversion& out);
// out holds the mapping's conversion of PC offset p: an offset past the image's end has no
// SNES address on the board.
void boardPcOutcome(uint32_t p, BoardFamily family, const BoardLayout& board,
                    bool includeCopierHeader, Conversion& out);
// PC offset p has no SNES address on the board: where the mapping shows it, the board
// shows something else (an ExHiROM board's SRAM over the lower halves of 70-7D).
void boardPcUnshown(uint32_t p, Conversion& out);

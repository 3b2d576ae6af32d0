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

// out holds the mapping's conversion of SNES address s; it becomes the board's.
void boardSnesOutcome(uint32_t s, BoardFamily family, const BoardLayout& board,
                      bool includeCopierHeader, Conversion& out);
// out holds the mapping's conversion of PC offset p: an offset past the image's end has no
// SNES address on the board.
void boardPcOutcome(uint32_t p, BoardFamily family, const BoardLayout& board,
                    bool includeCopierHeader, Conversion& out);

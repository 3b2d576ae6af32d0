// The written forms of the SA-1 registers: the four bank registers "C,D,E,F" and the
// BW-RAM block, as --sa1-banks and --bmaps take them. Platform-free;
// touches only the values it is given.
#pragma once

#include <cstdint>

#include "engine/mapper_options.h"

// "C,D,E,F": four hexadecimal bytes of one or two digits, each a valid bank register. On
// false, banks is left as it was.
bool parseSa1Banks(const char* text, uint32_t banks[Sa1BankRegisterCount]);
// A decimal number below BwRamBlockCount. On false, bmaps is left as it was.
bool parseBmaps(const char* text, uint32_t& bmaps);

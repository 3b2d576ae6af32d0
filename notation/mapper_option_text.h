// The written forms of the chips' registers: the SA-1's four bank registers "C,D,E,F" and
// BW-RAM block, as --sa1-banks and --bmaps take them, and the bank registers of the S-DD1
// and the SPC7110, as --sdd1-banks and --spc7110-banks take them. Platform-free;
// touches only the values it is given.
#pragma once

#include <cstdint>

#include "engine/mapper_options.h"

// "C,D,E,F": four hexadecimal bytes of one or two digits, each a valid bank register. On
// false, banks is left as it was.
bool parseSa1Banks(const char* text, uint32_t banks[Sa1BankRegisterCount]);
// count hexadecimal bytes of one or two digits separated by commas, each a block below
// ChipBankBlockLimit (the S-DD1's and the SPC7110's registers). On false, banks is left
// as it was.
bool parseChipBanks(const char* text, uint32_t count, uint32_t* banks);
// A decimal number below BwRamBlockCount. On false, bmaps is left as it was.
bool parseBmaps(const char* text, uint32_t& bmaps);

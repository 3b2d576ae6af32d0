// The cartridge mappers zorvane-cli offers beside the window's seven types: SA-1 with its
// bank registers, SuperFX, the linear NoROM space, and S-DD1 and SPC7110 with theirs. They return
// the same Conversion record as the direct core, through entry points of their own, so that no
// RomType value and no stored setting can reach them. Include this header beside engine.h.
#pragma once

#include <cstdint>

#include "engine/engine.h"

enum MapperType : uint32_t {
    Sa1Mapper = 0,
    SuperFxMapper = 1,
    NoRomMapper = 2,
    Sdd1Mapper = 3,
    Spc7110Mapper = 4,
};
constexpr uint32_t MapperTypeCount = 5;

constexpr uint32_t Sa1BankRegisterCount = 4;     // CXB, DXB, EXB, FXB
constexpr uint32_t Sa1BankBlockMask = 0x07;      // bits 0-2: the 1 MiB block a window shows
constexpr uint32_t Sa1BankLoRomFollows = 0x80;   // bit 7: the LoROM window follows the register
constexpr uint32_t BwRamBlockCount = 32;         // BMAPS selects one of 32 blocks of 8 KiB
constexpr uint32_t Sdd1BankRegisterCount = 4;    // 4804-4807: the 1 MiB blocks of C0-FF
constexpr uint32_t Spc7110BankRegisterCount = 3; // 4831-4833: the data-ROM blocks of D0-FF
constexpr uint32_t ChipBankBlockLimit = 8;       // either chip's register selects block 0-7

struct MapperOptions {
    MapperType type = Sa1Mapper;
    bool includeCopierHeader = true;
    uint32_t sa1Banks[Sa1BankRegisterCount] = {0, 1, 2, 3};      // the power-on values
    uint32_t bmaps = 0;                                          // the S-CPU's BW-RAM block
    uint32_t sdd1Banks[Sdd1BankRegisterCount] = {0, 1, 2, 3};    // the power-on values
    uint32_t spc7110Banks[Spc7110BankRegisterCount] = {0, 1, 2}; // 1 MiB blocks of data ROM
};

// A bank register value with no bits set but the block and bit 7.
bool validSa1BankRegister(uint32_t value);
// An S-DD1 or SPC7110 bank register value: a block below ChipBankBlockLimit.
bool validChipBankRegister(uint32_t value);
// The type is known, every bank register valid and BMAPS below BwRamBlockCount.
bool validMapperOptions(const MapperOptions& options);

// Each returns false, leaving out as it was, when the options are not valid.
bool convertSnesAddressMapped(uint32_t snesAddress, const MapperOptions& options, Conversion& out);
bool convertPcAddressMapped(uint32_t pcAddress, const MapperOptions& options, Conversion& out);

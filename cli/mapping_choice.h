// The mapping zorvane-cli converts under: one of the window's seven types or one of the
// added mappers, with the header option and the SA-1 registers, and its name on the command
// line. Platform-free; touches only the records it is given.
#pragma once

#include <cstdint>

#include "engine/engine.h"
#include "engine/mapper_options.h"

struct MappingChoice {
    bool mapper = false; // false: romType; true: options.type
    RomType romType = LoRom;
    MapperOptions options; // its includeCopierHeader is the header option for every type
};

bool convertSnesWithChoice(uint32_t snesAddress, const MappingChoice& choice, Conversion& out);
bool convertPcWithChoice(uint32_t pcAddress, const MappingChoice& choice, Conversion& out);

// "lorom" ... "zsnes-vram", "sa1", "superfx", "norom"; null for a damaged type.
const char* mappingChoiceName(const MappingChoice& choice);
// Sets the type of choice from its name, keeping the other options; false for an unknown name.
bool findMappingChoice(const char* name, MappingChoice& choice);

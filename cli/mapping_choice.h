// The mapping zorvane-cli converts under: one of the window's seven types or one of the
// added mappers, with the header option and the SA-1 registers. Platform-free; touches
// only the records it is given.
#pragma once

#include <cstdint>

#include "cli/subcommand.h"
#include "engine/engine.h"
#include "engine/mapper_options.h"

struct MappingChoice {
    bool mapper = false; // false: romType; true: options.type
    RomType romType = LoRom;
    MapperOptions options; // its includeCopierHeader is the header option for every type
};

// The mapping the common options chose.
MappingChoice mappingOf(const CommonSettings& settings);

bool convertSnesWithChoice(uint32_t snesAddress, const MappingChoice& choice, Conversion& out);
bool convertPcWithChoice(uint32_t pcAddress, const MappingChoice& choice, Conversion& out);

// Whether its file offsets are those of an image file, which a copier header may lead: the
// added mappers and the window's ROM types, not the savestate ones.
bool choiceMapsImage(const MappingChoice& choice);

// Its -t name, or null for a damaged type.
const char* mappingChoiceName(const MappingChoice& choice);
// Sets the type of choice from its -t name, keeping the other options; false for an
// unknown name.
bool findMappingChoice(const char* name, MappingChoice& choice);

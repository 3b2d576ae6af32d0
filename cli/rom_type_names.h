// The mapping types as the command line names them (-t TYPE, detect's and info's output).
// One row per name in cli/rom_type_names.cpp; the help, the suggestions and the lookups all
// read it.
#pragma once

#include <cstddef>

#include "engine/engine.h"
#include "engine/mapper_options.h"
#include "rom/header_report.h"

struct RomTypeName {
    const char* name;
    RomType type;
    bool mapper = false; // an added mapper (zorvane-cli only): mapperType names it, not type
    MapperType mapperType = Sa1Mapper;
};

size_t romTypeNameCount();
const RomTypeName& romTypeNameAt(size_t index);
// The name of a type, or null for a type without one. Mapper rows are not types.
const char* romTypeName(RomType type);
bool findRomType(const char* name, RomType* type);
// The name of an added mapper, or null; any row by its name, or null.
const char* mapperTypeName(MapperType type);
const RomTypeName* findTypeName(const char* name);
// The -t name of the type info suggests: the mapping, or the mapper of the chip.
const char* suggestedTypeName(RomType type, SuggestedChip chip);

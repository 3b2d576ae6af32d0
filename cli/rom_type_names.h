// The mapping types as the command line names them (-t TYPE, detect's output). One row per
// name in cli/rom_type_names.cpp; the help, the suggestions and the lookups all read it.
#pragma once

#include <cstddef>

#include "engine/engine.h"

struct RomTypeName {
    const char* name;
    RomType type;
};

size_t romTypeNameCount();
const RomTypeName& romTypeNameAt(size_t index);
// The name of a type, or null for a type without one.
const char* romTypeName(RomType type);
bool findRomType(const char* name, RomType* type);

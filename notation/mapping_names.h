// The mapping types by name, as the command line writes them (-t TYPE, detect's and info's
// output). One row per name in notation/mapping_names.cpp; the help, the suggestions and the
// lookups all read it. Touches only the records it is given.
#pragma once

#include <cstddef>

#include "engine/engine.h"
#include "engine/mapper_options.h"
#include "engine/mapping_choice.h"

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
// The name of an added mapper, or null; any row by its name, or null.
const char* mapperTypeName(MapperType type);
const RomTypeName* findTypeName(const char* name);
// Sets the type of choice from a row, keeping the other options.
void setMappingType(const RomTypeName& row, MappingChoice& choice);
// The -t name of a choice, or null for a damaged type.
const char* mappingChoiceName(const MappingChoice& choice);
// Sets the type of choice from its -t name, keeping the other options; false for an
// unknown name.
bool findMappingChoice(const char* name, MappingChoice& choice);

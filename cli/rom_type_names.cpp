// The table of mapping-type names on the command line. Touches nothing. Add a type with one
// row here; the first row is the default of -t.
#include "cli/rom_type_names.h"

#include <cstring>

// The rows of the added mappers come last; their type field is unused.
static const RomTypeName romTypeNames[] = {
    {"lorom", LoRom},
    {"lorom-upper", LoRomUpper},
    {"hirom", HiRom},
    {"exlorom", ExLoRom},
    {"exhirom", ExHiRom},
    {"zsnes-ram", ZsnesRam},
    {"zsnes-vram", ZsnesVram},
    {"sa1", LoRom, true, Sa1Mapper},
    {"superfx", LoRom, true, SuperFxMapper},
    {"norom", LoRom, true, NoRomMapper},
};

size_t romTypeNameCount() {
    return sizeof romTypeNames / sizeof romTypeNames[0];
}

const RomTypeName& romTypeNameAt(size_t index) {
    return romTypeNames[index];
}

const char* romTypeName(RomType type) {
    for (const RomTypeName& row : romTypeNames) {
        if (!row.mapper && row.type == type)
            return row.name;
    }
    return nullptr;
}

bool findRomType(const char* name, RomType* type) {
    const RomTypeName* row = findTypeName(name);
    if (row == nullptr || row->mapper)
        return false;
    *type = row->type;
    return true;
}

const char* mapperTypeName(MapperType type) {
    for (const RomTypeName& row : romTypeNames) {
        if (row.mapper && row.mapperType == type)
            return row.name;
    }
    return nullptr;
}

const RomTypeName* findTypeName(const char* name) {
    for (const RomTypeName& row : romTypeNames) {
        if (strcmp(name, row.name) == 0)
            return &row;
    }
    return nullptr;
}

const char* suggestedTypeName(RomType type, SuggestedChip chip) {
    switch (chip) {
    case SuggestSa1: return mapperTypeName(Sa1Mapper);
    case SuggestSuperFx: return mapperTypeName(SuperFxMapper);
    case SuggestMapping: break;
    }
    return romTypeName(type);
}

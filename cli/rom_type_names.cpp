// The table of mapping-type names on the command line. Touches nothing. Add a type with one
// row here; the first row is the default of -t.
#include "cli/rom_type_names.h"

#include <cstring>

static const RomTypeName romTypeNames[] = {
    {"lorom", LoRom},          {"lorom-upper", LoRomUpper}, {"hirom", HiRom},
    {"exlorom", ExLoRom},      {"exhirom", ExHiRom},        {"zsnes-ram", ZsnesRam},
    {"zsnes-vram", ZsnesVram},
};

size_t romTypeNameCount() {
    return sizeof romTypeNames / sizeof romTypeNames[0];
}

const RomTypeName& romTypeNameAt(size_t index) {
    return romTypeNames[index];
}

const char* romTypeName(RomType type) {
    for (const RomTypeName& row : romTypeNames) {
        if (row.type == type)
            return row.name;
    }
    return nullptr;
}

bool findRomType(const char* name, RomType* type) {
    for (const RomTypeName& row : romTypeNames) {
        if (strcmp(name, row.name) == 0) {
            *type = row.type;
            return true;
        }
    }
    return false;
}

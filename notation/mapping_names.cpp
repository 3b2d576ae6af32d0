// The table of mapping-type names. Touches nothing. Add a type with one
// row here; the first row is the default of -t.
#include "notation/mapping_names.h"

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
    {"sdd1", LoRom, true, Sdd1Mapper},
    {"spc7110", LoRom, true, Spc7110Mapper},
};

size_t romTypeNameCount() {
    return sizeof romTypeNames / sizeof romTypeNames[0];
}

// The index is not checked: it must be below romTypeNameCount().
const RomTypeName& romTypeNameAt(size_t index) {
    return romTypeNames[index];
}

const char* romTypeName(RomType type) {
    for (const RomTypeName& row : romTypeNames) {
        // Mapper rows carry LoRom as a filler type, so they are passed over to keep their names
        // from answering for a ROM type.
        if (!row.mapper && row.type == type)
            return row.name;
    }
    return nullptr;
}

const char* mapperTypeName(MapperType type) {
    for (const RomTypeName& row : romTypeNames) {
        // Rows without a mapper hold the default Sa1Mapper, so without the first test Sa1Mapper
        // would be named "lorom".
        if (row.mapper && row.mapperType == type)
            return row.name;
    }
    return nullptr;
}

// The match is exact, case included. The row returned belongs to the static table and stays valid
// for the whole run.
const RomTypeName* findTypeName(const char* name) {
    for (const RomTypeName& row : romTypeNames) {
        if (strcmp(name, row.name) == 0)
            return &row;
    }
    return nullptr;
}

// Writes only the type field that the mapper flag selects. The other keeps its earlier value, so
// readers must test choice.mapper first, as mappingChoiceName does.
void setMappingType(const RomTypeName& row, MappingChoice& choice) {
    choice.mapper = row.mapper;
    if (row.mapper)
        choice.options.type = row.mapperType;
    else
        choice.romType = row.type;
}

const char* mappingChoiceName(const MappingChoice& choice) {
    return choice.mapper ? mapperTypeName(choice.options.type) : romTypeName(choice.romType);
}

bool findMappingChoice(const char* name, MappingChoice& choice) {
    const RomTypeName* row = findTypeName(name);
    // Leaves before anything is set, so an unknown name keeps choice as it was.
    if (row == nullptr)
        return false;
    setMappingType(*row, choice);
    return true;
}

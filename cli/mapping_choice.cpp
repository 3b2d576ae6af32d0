// The mapping zorvane-cli converts under: the window's types go to the direct core, the
// added mappers to their own entry points. Touches only the records it is given.
#include "cli/mapping_choice.h"

#include <cstring>

static const char* const romTypeNames[RomTypeCount] = {
    "lorom", "lorom-upper", "hirom", "exlorom", "exhirom", "zsnes-ram", "zsnes-vram",
};

static const char* const mapperNames[MapperTypeCount] = {"sa1", "superfx", "norom"};

bool convertSnesWithChoice(uint32_t s, const MappingChoice& choice, Conversion& out) {
    if (choice.mapper)
        return convertSnesAddressMapped(s, choice.options, out);
    return convertSnesAddress(s, choice.romType, choice.options.includeCopierHeader, out);
}

bool convertPcWithChoice(uint32_t p, const MappingChoice& choice, Conversion& out) {
    if (choice.mapper)
        return convertPcAddressMapped(p, choice.options, out);
    return convertPcAddress(p, choice.romType, choice.options.includeCopierHeader, out);
}

const char* mappingChoiceName(const MappingChoice& choice) {
    if (choice.mapper)
        return choice.options.type < MapperTypeCount ? mapperNames[choice.options.type] : nullptr;
    return choice.romType < RomTypeCount ? romTypeNames[choice.romType] : nullptr;
}

bool findMappingChoice(const char* name, MappingChoice& choice) {
    for (uint32_t i = 0; i < RomTypeCount; i++) {
        if (strcmp(name, romTypeNames[i]) == 0) {
            choice.mapper = false;
            choice.romType = static_cast<RomType>(i);
            return true;
        }
    }
    for (uint32_t i = 0; i < MapperTypeCount; i++) {
        if (strcmp(name, mapperNames[i]) == 0) {
            choice.mapper = true;
            choice.options.type = static_cast<MapperType>(i);
            return true;
        }
    }
    return false;
}

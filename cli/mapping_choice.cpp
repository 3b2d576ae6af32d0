// The mapping zorvane-cli converts under: the window's types go to the direct core, the
// added mappers to their own entry points; names come from the type-name table.
// Touches only the records it is given.
#include "cli/mapping_choice.h"

#include "cli/rom_type_names.h"

MappingChoice mappingOf(const CommonSettings& settings) {
    MappingChoice choice;
    choice.mapper = settings.mapper;
    choice.romType = settings.romType;
    choice.options = settings.mapperOptions;
    choice.options.includeCopierHeader = settings.includeCopierHeader;
    return choice;
}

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

bool choiceMapsImage(const MappingChoice& choice) {
    return choice.mapper || choice.romType <= ExHiRom;
}

const char* mappingChoiceName(const MappingChoice& choice) {
    return choice.mapper ? mapperTypeName(choice.options.type) : romTypeName(choice.romType);
}

bool findMappingChoice(const char* name, MappingChoice& choice) {
    const RomTypeName* row = findTypeName(name);
    if (row == nullptr)
        return false;
    choice.mapper = row->mapper;
    if (row->mapper)
        choice.options.type = row->mapperType;
    else
        choice.romType = row->type;
    return true;
}

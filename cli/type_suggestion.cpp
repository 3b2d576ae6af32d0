// The -t name info suggests, from the name table. Touches nothing.
#include "cli/type_suggestion.h"

#include "notation/mapping_names.h"

const char* suggestedTypeName(RomType type, SuggestedChip chip) {
    switch (chip) {
    case SuggestSa1: return mapperTypeName(Sa1Mapper);
    case SuggestSuperFx: return mapperTypeName(SuperFxMapper);
    case SuggestSdd1: return mapperTypeName(Sdd1Mapper);
    case SuggestSpc7110: return mapperTypeName(Spc7110Mapper);
    case SuggestMapping: break;
    }
    return romTypeName(type);
}

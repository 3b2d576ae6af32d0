// The table of subcommands, from the list in cli/subcommands.h, and the lookups by name.
// Touches nothing.
#include <cstring>

#include "cli/subcommands.h"
#include "cli/suggestion.h"

// Expands the list macro into an array of record addresses, so the list's order is the table's
// order and a new line there reaches the index lookup, the exact name lookup and the suggestions
// alike.
#define ZORVANE_CLI_ROW(record) &record,
static const Subcommand* const subcommandTable[] = {ZORVANE_CLI_SUBCOMMANDS(ZORVANE_CLI_ROW)};
#undef ZORVANE_CLI_ROW

// An index outside the table, negative included, gives null, so a caller can count up from 0 until
// null.
const Subcommand* subcommandAt(int index) {
    const int count = static_cast<int>(sizeof subcommandTable / sizeof subcommandTable[0]);
    return index >= 0 && index < count ? subcommandTable[index] : nullptr;
}

const Subcommand* findSubcommand(const char* name) {
    for (const Subcommand* subcommand : subcommandTable) {
        if (strcmp(name, subcommand->name) == 0)
            return subcommand;
    }
    return nullptr;
}

const char* closestSubcommandName(const char* name) {
    const char* names[sizeof subcommandTable / sizeof subcommandTable[0]];
    size_t count = 0;
    for (const Subcommand* subcommand : subcommandTable)
        names[count++] = subcommand->name;
    return closestName(name, names, count);
}

// The subcommands of zorvane-cli, in the order the help lists them: one line each, naming
// the Subcommand record its own file defines (see cli/subcommand.h). To add one, write
// cli/commands/<name>.cpp defining `const Subcommand <name>Subcommand = {...};`, add it to
// cli/CMakeLists.txt and add its line here.
#pragma once

#include "cli/subcommand.h"

#define ZORVANE_CLI_SUBCOMMANDS(SUBCOMMAND)                                                        \
    SUBCOMMAND(snesToPcSubcommand)                                                                 \
    SUBCOMMAND(pcToSnesSubcommand)                                                                 \
    SUBCOMMAND(detectSubcommand)                                                                   \
    SUBCOMMAND(patchSubcommand)                                                                    \
    SUBCOMMAND(cheatSubcommand)                                                                    \
    SUBCOMMAND(mapSubcommand)                                                                      \
    SUBCOMMAND(infoSubcommand)                                                                     \
    SUBCOMMAND(readSubcommand)                                                                     \
    SUBCOMMAND(freeSubcommand)                                                                     \
    SUBCOMMAND(checksumSubcommand)                                                                 \
    SUBCOMMAND(labelsSubcommand)                                                                   \
    SUBCOMMAND(helpSubcommand)

#define ZORVANE_CLI_DECLARE(record) extern const Subcommand record;
ZORVANE_CLI_SUBCOMMANDS(ZORVANE_CLI_DECLARE)
#undef ZORVANE_CLI_DECLARE

// The table, in order; null past the last.
const Subcommand* subcommandAt(int index);
const Subcommand* findSubcommand(const char* name);
// The subcommand name nearest to a mistyped one, or null.
const char* closestSubcommandName(const char* name);

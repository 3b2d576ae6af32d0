// zorvane-cli: the address conversion engine on the command line. Dispatches to the
// subcommand named first; everything else lives in the subcommands' own files.
#include <cstring>

#include "cli/platform_io.h"
#include "cli/subcommands.h"
#include "cli/usage.h"

struct Subcommand {
    const char* name;
    int (*run)(int argc, char** argv);
};

#define ZORVANE_CLI_ROW(name, function, help) {name, function},
static const Subcommand subcommands[] = {ZORVANE_CLI_SUBCOMMANDS(ZORVANE_CLI_ROW)};
#undef ZORVANE_CLI_ROW

int main(int argc, char** argv) {
    prepareStandardStreams();
    if (argc < 2)
        return usageError("missing subcommand");
    const char* first = argv[1];
    if (strcmp(first, "--help") == 0)
        return printHelp();
    if (strcmp(first, "--version") == 0)
        return printVersion();
    for (const Subcommand& subcommand : subcommands) {
        if (strcmp(first, subcommand.name) == 0)
            return subcommand.run(argc - 1, argv + 1);
    }
    if (first[0] == '-')
        return usageError("unknown option", first);
    return usageError("unknown subcommand", first);
}

// Help, version and error texts of zorvane-cli. Writes to standard output and error only.
#include "cli/usage.h"

#include <cstdio>

#include "cli/subcommands.h"

static const char OptionsHelp[] =
    "OPTIONS\n"
    "  -t, --type TYPE   lorom | lorom-upper | hirom | exlorom | exhirom | zsnes-ram | "
    "zsnes-vram   (default lorom)\n"
    "  --header          count the 512-byte copier header (default)\n"
    "  --no-header       do not count it\n"
    "  --raw             value text without bank:offset form (the window's \"Format Results\" "
    "off)\n"
    "  --json            one JSON object per address, one per line\n"
    "ADDRESS             as typed into that side's field of the window; \"-\" reads one address "
    "per line from standard input\n";

static const char ExamplesHelp[] = "\n"
                                   "EXAMPLES\n"
                                   "  zorvane-cli snes2pc 80:8000\n"
                                   "  zorvane-cli pc2snes --type hirom --no-header 10000\n"
                                   "  zorvane-cli snes2pc --json - < addresses.txt\n";

int printHelp() {
#define ZORVANE_CLI_HELP_LINE(name, function, help) printf("%s %s\n", CliName, help);
    ZORVANE_CLI_SUBCOMMANDS(ZORVANE_CLI_HELP_LINE)
#undef ZORVANE_CLI_HELP_LINE
    printf("%s --help | --version\n", CliName);
    fputs(OptionsHelp, stdout);
    fputs(ExamplesHelp, stdout);
    return fflush(stdout) == 0 && !ferror(stdout) ? ExitSuccess : ioError("cannot write the help");
}

int printVersion() {
    printf("%s %s\n", CliName, CliVersion);
    return fflush(stdout) == 0 && !ferror(stdout) ? ExitSuccess
                                                  : ioError("cannot write the version");
}

int usageError(const char* message, const char* subject) {
    if (subject != nullptr)
        fprintf(stderr, "%s: %s '%s' (see '%s --help')\n", CliName, message, subject, CliName);
    else
        fprintf(stderr, "%s: %s (see '%s --help')\n", CliName, message, CliName);
    return ExitUsage;
}

int ioError(const char* message) {
    fprintf(stderr, "%s: %s\n", CliName, message);
    return ExitFailure;
}

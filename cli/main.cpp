// zorvane-cli: the address conversion engine on the command line. Everything but the
// standard-stream set-up lives in the command-line parser and the subcommands' files.
#include "cli/command_line.h"
#include "cli/platform_io.h"

int main(int argc, char** argv) {
    prepareStandardStreams();
    return runCommandLine(argc, argv);
}

// zorvane-cli: the address conversion engine on the command line. Everything but the
// standard-stream set-up and, on Windows, the taking of the UTF-16 arguments lives in the
// command-line parser and the subcommands' files.
#include <cstdio>

#include "cli/command_line.h"
#include "cli/platform_io.h"
#include "cli/usage.h"

#ifdef _WIN32
// The wide entry point (linked with -municode): main() would get the arguments in the ANSI
// code page, which loses every character it lacks.
int wmain(int argc, wchar_t** argv) {
    prepareStandardStreams();
    char** arguments = takeWideArguments(argc, argv);
    if (arguments == nullptr) {
        fprintf(stderr, "%s: cannot convert the arguments\n", CliName);
        return ExitFailure;
    }
    return runCommandLine(argc, arguments);
}
#else
int main(int argc, char** argv) {
    prepareStandardStreams();
    return runCommandLine(argc, argv);
}
#endif

// The subcommands of zorvane-cli, one line each: the name typed after zorvane-cli, the
// function that runs it (given the arguments from the subcommand's name on; it returns the
// exit status) and its line in the help text.
#pragma once

#define ZORVANE_CLI_SUBCOMMANDS(SUBCOMMAND)                                                        \
    SUBCOMMAND("snes2pc", runSnesToPcCommand,                                                      \
               "snes2pc [OPTIONS] ADDRESS...      SNES addresses to PC file / savestate offsets")  \
    SUBCOMMAND("pc2snes", runPcToSnesCommand,                                                      \
               "pc2snes [OPTIONS] ADDRESS...      PC file / savestate offsets to SNES addresses")  \
    SUBCOMMAND("detect", runDetectCommand,                                                         \
               "detect [--json] FILE              mapping type and copier header of an image")

#define ZORVANE_CLI_DECLARE(name, function, help) int function(int argc, char** argv);
ZORVANE_CLI_SUBCOMMANDS(ZORVANE_CLI_DECLARE)
#undef ZORVANE_CLI_DECLARE

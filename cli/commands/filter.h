// snes2pc and pc2snes with --filter: standard input to standard output through the address
// filter, under the subcommand's type and options.
#pragma once

#include "cli/subcommand.h"

// What the command line chose for the filter: the value of --filter (null, or "annotate"),
// of --tokens and --regions (null when not given), -v (the token counts go to standard
// error) and whether --as-typed was given, which the filter's tokens refuse.
struct FilterChoice {
    const char* mode;
    const char* tokens;
    const char* regions;
    bool verbose;
    bool asTyped;
};

// Returns the exit status.
int runFilterCommand(const Invocation& call, EditedSide from, const FilterChoice& choice);

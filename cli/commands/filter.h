// snes2pc and pc2snes with --filter: standard input to standard output through the address
// filter, under the subcommand's type and options.
#pragma once

#include "cli/subcommand.h"

// mode: the value of --filter (null, or "annotate"); verbose: the token counts go to
// standard error; asTyped: --as-typed was given, which the filter's tokens refuse. Returns
// the exit status.
int runFilterCommand(const Invocation& call, EditedSide from, const char* mode, bool verbose,
                     bool asTyped);

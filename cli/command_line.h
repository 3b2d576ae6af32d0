// The command line of zorvane-cli: the top-level options, the choice of subcommand and the
// parsing of a subcommand's options from its table row, on getopt_long. Options may stand
// anywhere before "--", long ones may be shortened while unambiguous, and every mistake is
// one line on standard error with a suggestion when a real name is near.
#pragma once

#include "cli/subcommand.h"

// Runs the whole command line; returns the exit status.
int runCommandLine(int argc, char** argv);

// Parses argv (argv[0] is the subcommand's name) against the row into call; operands are
// gathered at the front of argv. Returns -1 when the subcommand is to run, else the exit
// status to end with (its help was printed, or a usage error reported).
int parseInvocation(const Subcommand& subcommand, int argc, char** argv, Invocation& call);

// A chip's register options (--sa1-banks, --bmaps, --sdd1-banks, --spc7110-banks) change only
// its own mapping: a usage error, reported, when one was given and another type is in force
// (typeFromImage: the image chose it). -1 when they agree.
int checkChipOptions(const Subcommand* subcommand, const CommonSettings& settings,
                     bool typeFromImage);

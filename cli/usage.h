// zorvane-cli's help, version and usage-error texts, and its exit statuses.
#pragma once

#include <cstddef>

#include "cli/subcommand.h"
#include "generated/version.h"

constexpr int ExitSuccess = 0;
constexpr int ExitFailure = 1; // an input was rejected, or reading or writing failed
constexpr int ExitUsage = 2;   // the command line was wrong

inline constexpr char CliName[] = "zorvane-cli";
inline constexpr char CliVersion[] = ZORVANE_VERSION_TEXT;

// The general help (subcommand null) or one subcommand's, to standard output; returns
// ExitSuccess, or ExitFailure when it could not be written.
int printHelp(const Subcommand* subcommand);
int printVersion();

// One line on standard error:
//   zorvane-cli: <message> '<subject>', did you mean '<suggestion>'? (see 'zorvane-cli <sub>
//   --help')
// with the subject and the suggestion only when given, and the subcommand's help named when
// there is one. Returns ExitUsage.
int usageError(const Subcommand* subcommand, const char* message, const char* subject = nullptr,
               const char* suggestion = nullptr);
inline int usageError(const Invocation& call, const char* message, const char* subject = nullptr) {
    return usageError(call.subcommand, message, subject);
}
// One line on standard error for a failed read or write; returns ExitFailure.
int ioError(const char* message);
// "zorvane-cli: NAME: <printf text>" on standard error, the file name escaped as every
// message has it; returns ExitFailure.
int fileError(const char* path, const char* format, ...);
// "'<text>'" on standard error with control and invalid bytes escaped.
void writeQuotedText(const char* bytes, size_t count);

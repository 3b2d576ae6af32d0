// zorvane-cli's help, version and usage-error texts, and its exit statuses.
#pragma once

#include "generated/version.h"

constexpr int ExitSuccess = 0;
constexpr int ExitFailure = 1; // reading the input or writing the output failed
constexpr int ExitUsage = 2;   // the command line was wrong

inline constexpr char CliName[] = "zorvane-cli";
inline constexpr char CliVersion[] = ZORVANE_VERSION_TEXT;

int printHelp();    // to standard output; returns ExitSuccess
int printVersion(); // to standard output; returns ExitSuccess
// One line on standard error: "zorvane-cli: <message> '<subject>'" (the subject when one is
// given) and where help is; returns ExitUsage.
int usageError(const char* message, const char* subject = nullptr);
// One line on standard error for a failed read or write; returns ExitFailure.
int ioError(const char* message);

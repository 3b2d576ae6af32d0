// One way to open a FILE operand, for every subcommand that reads images or patches: a
// regular file by its name, or "-" for standard input read whole; when it cannot be read,
// the reason in the words every subcommand reports.
#pragma once

#include <cstdio>

#include "rom/byte_source.h"

inline constexpr char StandardInputOperand[] = "-";

struct OperandFile {
    RomByteSource source;  // the bytes, once opened
    FILE* stream;          // null for standard input
    RomMemoryImage memory; // standard input's bytes
    const char* reason;    // why it did not open, or null
};

bool isStandardInputOperand(const char* path);
// False with file.reason set when the operand cannot be read; closeOperandFile either way.
bool openOperandFile(const char* path, OperandFile& file);
void closeOperandFile(OperandFile& file);

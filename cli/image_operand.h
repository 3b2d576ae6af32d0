// A FILE operand of the subcommands that read images (detect, info): a path opened as a
// regular file, or "-" for the image read whole from standard input, as a byte source, and
// the reason when it cannot be had.
#pragma once

#include <cstdio>

#include "rom/byte_source.h"

inline constexpr char StandardInputOperand[] = "-";

enum OperandStatus {
    OperandOpened,
    OperandCannotOpen, // no such file, no regular file, no permission: see reason
    OperandReadFailed, // standard input could not be read whole: see reason
};

struct ImageOperand {
    RomByteSource source; // valid when opened, until closeImageOperand
    RomMemoryImage memory;
    FILE* stream;       // null for standard input
    const char* reason; // why it failed, or null
};

OperandStatus openImageOperand(const char* operand, ImageOperand& image);
void closeImageOperand(ImageOperand& image);

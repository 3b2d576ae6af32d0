// An image read whole from standard input, for the subcommands that take "-" for a FILE: a
// pipe cannot seek, so its bytes are kept in memory, up to a bound.
#pragma once

#include <cstddef>
#include <cstdint>

constexpr size_t StandardInputImageLimit = 128u * 1024 * 1024; // 64 Mbit images many times over

enum StandardInputResult {
    StandardInputRead,
    StandardInputTooLarge, // more than StandardInputImageLimit bytes
    StandardInputFailed,   // a read error, or no memory for the bytes: see error
};

struct StandardInputImage {
    StandardInputResult result;
    int error;            // the errno value when the result is StandardInputFailed
    const uint8_t* bytes; // valid until the program ends
    size_t length;
};

// Reads standard input to its end the first time; later calls return the same image.
const StandardInputImage& standardInputImage();
// Why an image that was not read failed: the bound, or the text of its errno value.
const char* standardInputFailureReason(const StandardInputImage& image);

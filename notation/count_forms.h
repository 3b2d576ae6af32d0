// The written forms of the numbers the image subcommands take: a count or length (decimal,
// or hexadecimal after $ or 0x, as addresses are written) and a byte value (one or two
// hexadecimal digits, $ or 0x allowed). Platform-free; touches only the values it is given.
#pragma once

#include <cstdint>

// A count from minimum to maximum. On false, value is left as it was.
bool parseCount(const char* text, uint64_t minimum, uint64_t maximum, uint64_t& value);
// A byte value 00-FF. On false, value is left as it was.
bool parseByteValue(const char* text, uint32_t& value);

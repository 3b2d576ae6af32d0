// The address filter: copies a byte stream to the output unchanged except for address
// tokens, which it replaces by their conversion's value text (or, annotating, follows with
// it in brackets). Tokens: $BB:OOOO, $BBOOOO (six hex digits) and 0xBBOOOO, in any case,
// not followed by a letter or digit; a 0x token also not preceded by one. A token whose
// conversion has no value stays as it is. Streaming in constant memory: a token split
// between two pieces of input is carried over.
#pragma once

#include <cstddef>
#include <cstdint>

#include "engine/mapping_choice.h"
#include "cli/output_buffer.h"
#include "cli/platform_io.h"

constexpr size_t FilterTokenLimit = 8; // "$BB:OOOO" and "0xBBOOOO"

// The conversion the tokens go through (a mapping choice's or any other, in the direction
// of `from`) and how its values are written.
struct FilterSettings {
    BoundConversion conversion;
    EditedSide from;    // SnesSide: tokens are SNES addresses, PC values replace them
    bool formatResults; // values as $BB:OOOO, else BBOOOO
    bool annotate;
};

struct AddressFilter {
    FilterSettings settings;
    OutputBuffer* out;
    char pending[FilterTokenLimit]; // a token begun and not yet decided
    size_t pendingLength;
    bool afterAlnum; // the last byte passed on was a letter or a digit
    uint64_t replaced;
    uint64_t kept;         // tokens whose conversion has no value
    ConverterState values; // formats the value texts
};

void startAddressFilter(AddressFilter& filter, const FilterSettings& settings, OutputBuffer& out);
void filterBytes(AddressFilter& filter, const char* bytes, size_t count);
void finishFilter(AddressFilter& filter); // at the end of the input

// Filters everything the descriptor holds, flushing the output after each read so results
// stream; stops at the first failed write, since reading on could never end.
InputResult filterInput(AddressFilter& filter, int fd);

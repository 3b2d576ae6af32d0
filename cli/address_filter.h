// The address filter: copies a byte stream to the output unchanged except for address
// tokens, which it replaces by their conversion's value text (or, annotating, follows with
// it in brackets). The token forms to look for are chosen (by default $BB:OOOO, $BBOOOO and
// 0xBBOOOO; also BB:OOOO, $BB/OOOO and BB/OOOO, and six hexadecimal digits standing alone,
// as debuggers' trace logs write them), in any case and never followed by a letter or
// digit; a form that begins with a digit or 0x is also not preceded by one (nor by $). A
// token whose conversion has no value, or whose region is not chosen, stays as it is.
// Streaming in constant memory: a token split between two pieces of input is carried over.
#pragma once

#include <cstddef>
#include <cstdint>

#include "engine/mapping_choice.h"
#include "cli/output_buffer.h"
#include "cli/platform_io.h"

// The token forms, as a set.
constexpr uint32_t TokenDollar = 1u << 0; // $BB:OOOO and $BBOOOO
constexpr uint32_t TokenHex = 1u << 1;    // 0xBBOOOO
constexpr uint32_t TokenColon = 1u << 2;  // BB:OOOO
constexpr uint32_t TokenSlash = 1u << 3;  // $BB/OOOO and BB/OOOO
constexpr uint32_t TokenBare = 1u << 4;   // BBOOOO
constexpr uint32_t DefaultFilterTokens = TokenDollar | TokenHex;
// The regions whose conversions replace their tokens, as a set of 1 << AddressRegion.
constexpr uint32_t AllFilterRegions = ~0u;

constexpr size_t FilterTokenLimit = 8; // "$BB:OOOO", "0xBBOOOO"
// Undecided bytes carried between pieces: a token and the byte after it decide.
constexpr size_t FilterCarrySize = 2 * (FilterTokenLimit + 1);

// The conversion the tokens go through (a mapping choice's or any other, in the direction
// of `from`) and how its values are written.
struct FilterSettings {
    BoundConversion conversion;
    EditedSide from;    // SnesSide: tokens are SNES addresses, PC values replace them
    bool formatResults; // values as $BB:OOOO, else BBOOOO
    bool annotate;
    uint32_t tokens = DefaultFilterTokens;
    uint32_t regions = AllFilterRegions;
};

struct AddressFilter {
    FilterSettings settings;
    OutputBuffer* out;
    bool startsToken[256];       // the bytes an enabled form begins with
    char carry[FilterCarrySize]; // the undecided end of the last piece
    size_t carryLength;
    char previous; // the byte before the next one looked at
    uint64_t replaced;
    uint64_t kept;         // tokens whose conversion has no value or another region
    ConverterState values; // formats the value texts
};

void startAddressFilter(AddressFilter& filter, const FilterSettings& settings, OutputBuffer& out);
void filterBytes(AddressFilter& filter, const char* bytes, size_t count);
void finishFilter(AddressFilter& filter); // at the end of the input

// Filters everything the descriptor holds, flushing the output after each read so results
// stream; stops at the first failed write, since reading on could never end. A UTF-16
// text is not read.
InputResult filterInput(AddressFilter& filter, int fd);

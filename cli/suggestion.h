// "Did you mean": the known name closest to a mistyped one.
#pragma once

#include <cstddef>

constexpr size_t SuggestionDistance = 2; // farther names are not offered

// The first of the names nearest to typed (letter case aside; a swap of two neighbouring
// characters is one edit), or null when none lies within SuggestionDistance edits.
const char* closestName(const char* typed, const char* const* names, size_t count);

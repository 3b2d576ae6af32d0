// The edit distance behind "did you mean". Touches nothing.
#include "cli/suggestion.h"

#include <cstring>

// Finds the known name with the fewest edits from a typed one. closestName drops texts longer than
// ComparedLength before calling editDistance, whose fixed rows depend on that check.
constexpr size_t ComparedLength = 64; // longer texts are no typing slip of a short name

static char lower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// Optimal string alignment distance: insertions, deletions, substitutions and swaps of
// neighbours, each one edit.
static size_t editDistance(const char* a, size_t n, const char* b, size_t m) {
    // Three rows replace the full matrix: current is built from previous and, for swaps, before.
    // They are static, so calls share them and must not overlap.
    static size_t rows[3][ComparedLength + 1];
    size_t* before = rows[0];
    size_t* previous = rows[1];
    size_t* current = rows[2];
    for (size_t j = 0; j <= m; j++)
        previous[j] = j;
    for (size_t i = 1; i <= n; i++) {
        current[0] = i;
        for (size_t j = 1; j <= m; j++) {
            const size_t cost = lower(a[i - 1]) == lower(b[j - 1]) ? 0 : 1;
            size_t best = previous[j - 1] + cost;
            if (previous[j] + 1 < best)
                best = previous[j] + 1;
            if (current[j - 1] + 1 < best)
                best = current[j - 1] + 1;
            // A swap reaches two rows back, so it needs two characters on both sides: "hlep" to
            // "help" costs 1 here instead of 2 substitutions.
            if (i > 1 && j > 1 && lower(a[i - 1]) == lower(b[j - 2]) &&
                lower(a[i - 2]) == lower(b[j - 1]) && before[j - 2] + 1 < best)
                best = before[j - 2] + 1;
            current[j] = best;
        }
        size_t* oldest = before;
        before = previous;
        previous = current;
        current = oldest;
    }
    // The last rotation moved the finished row into previous. With an empty a, this is still the
    // first row and gives m.
    return previous[m];
}

const char* closestName(const char* typed, const char* const* names, size_t count) {
    const size_t n = strlen(typed);
    if (n > ComparedLength)
        return nullptr;
    const char* best = nullptr;
    // Starting at 3 rejects distances above 2, and the strict comparison below keeps the earlier
    // name on a tie.
    size_t bestDistance = SuggestionDistance + 1;
    for (size_t i = 0; i < count; i++) {
        const size_t m = strlen(names[i]);
        if (m > ComparedLength)
            continue;
        const size_t distance = editDistance(typed, n, names[i], m);
        if (distance < bestDistance) {
            best = names[i];
            bestDistance = distance;
        }
    }
    return best;
}

// Counts and byte values as the image subcommands read them: decimal or $/0x hex within
// their bounds, and everything else refused with the value left alone.
#include <gtest/gtest.h>

#include "notation/count_forms.h"

namespace {

// Both bounds belong to the range: 16777216 is 0x1000000 and passes, one more fails, and 0 lies
// below the minimum of 1. The longest number does not fit 64 bits and must be refused, not wrapped
// into range.
TEST(CountForms, Counts) {
    struct Case {
        const char* text;
        bool valid;
        uint64_t value;
    };
    const Case cases[] = {
        {"256", true, 256},
        {"0x100", true, 256},
        {"$100", true, 256},
        {"0X1f", true, 31},
        {"16777216", true, 0x1000000},
        {"16777217", false, 0},
        {"0", false, 0},
        {"", false, 0},
        {"0x", false, 0},
        {"12a", false, 0},
        {"-1", false, 0},
        {" 5", false, 0},
        {"99999999999999999999999", false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // No valid row expects 7, so finding it afterwards means the value was not written.
        uint64_t value = 7;
        EXPECT_EQ(parseCount(c.text, 1, 0x1000000, value), c.valid);
        EXPECT_EQ(value, c.valid ? c.value : 7);
    }
}

// Byte values are hex even without a prefix and have at most two digits, so 0FF is refused
// although its value would fit.
TEST(CountForms, ByteValues) {
    struct Case {
        const char* text;
        bool valid;
        uint32_t value;
    };
    const Case cases[] = {
        {"FF", true, 0xFF}, {"0", true, 0},    {"$0a", true, 0x0A}, {"0x7f", true, 0x7F},
        {"100", false, 0},  {"0FF", false, 0}, {"G1", false, 0},    {"", false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        uint32_t value = 7;
        EXPECT_EQ(parseByteValue(c.text, value), c.valid);
        EXPECT_EQ(value, c.valid ? c.value : 7u);
    }
}

} // namespace

// Packing and unpacking of the stored options word.
#include <gtest/gtest.h>

#include "settings/options_word.h"

namespace {

// The initial values of a first run.
StoredOptions initialOptions() {
    return StoredOptions{true, true, true, SnesSide, true, 3, LoRom};
}

TEST(OptionsWord, InitialValuesPack) {
    StoredOptions options = initialOptions();
    EXPECT_EQ(packOptionsWord(options, false, 0), 0x00300FF7u);
    options.lastEdited = PcSide; // the first window converts from the PC side
    EXPECT_EQ(packOptionsWord(options, false, 0), 0x00300FFFu);
}

TEST(OptionsWord, UnpacksEachField) {
    StoredOptions options = initialOptions();
    unpackOptionsWord(0x02100009, options);
    EXPECT_EQ(options.romType, uint32_t(HiRom));
    EXPECT_EQ(options.layout, 1u);
    EXPECT_TRUE(options.includeCopierHeader);
    EXPECT_EQ(options.lastEdited, PcSide);
    EXPECT_FALSE(options.topMost);
    EXPECT_FALSE(options.formatResults);
    EXPECT_FALSE(options.pcOnLeft);

    unpackOptionsWord(0xFFF00016, options);
    EXPECT_EQ(options.romType, 0xFFu);
    EXPECT_EQ(options.layout, 15u);
    EXPECT_FALSE(options.includeCopierHeader);
    EXPECT_TRUE(options.topMost);
    EXPECT_TRUE(options.formatResults);
    EXPECT_EQ(options.lastEdited, SnesSide);
    EXPECT_TRUE(options.pcOnLeft);
}

// Whatever a stored word holds comes back unchanged from unpack and pack, reserved bits
// included; without a stored word the reserved bits take their default.
TEST(OptionsWord, RoundTripsEveryBit) {
    const uint32_t words[] = {0x02100009, 0x00000000, 0xFFFFFFFF, 0x090ABCDE,
                              0x00300FFF, 0x5A5A5A5A, 0xA5A5A5A5, 0x000FFFE0};
    for (uint32_t word : words) {
        StoredOptions options = initialOptions();
        unpackOptionsWord(word, options);
        EXPECT_EQ(packOptionsWord(options, true, word), word) << std::hex << word;
        EXPECT_EQ(packOptionsWord(options, false, word), (word & ~ReservedOptionBits) | 0xFE0)
            << std::hex << word;
    }
}

TEST(OptionsWord, OutOfRangeFieldsKeepTheirLowBits) {
    StoredOptions options = initialOptions();
    options.layout = 0x13;   // only 4 bits are stored
    options.romType = 0x109; // only 8 bits are stored
    EXPECT_EQ(packOptionsWord(options, true, 0) & 0xFFF00000u, 0x09300000u);
}

TEST(OptionsWord, ShortValuesTakeMissingBytesAsZero) {
    const uint8_t bytes[] = {0x09, 0x00, 0x10, 0x02};
    EXPECT_EQ(storedDword(bytes, 4), 0x02100009u);
    EXPECT_EQ(storedDword(bytes, 3), 0x00100009u);
    EXPECT_EQ(storedDword(bytes, 2), 0x00000009u);
    EXPECT_EQ(storedDword(bytes, 0), 0u);
}

} // namespace

// Cheat codes: known codes both ways, round trips over random codes and addresses, and the
// malformed forms decoding refuses.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "notation/cheat_codes.h"

// Holds the decoder, the two encoders and the parser of address and value pairs to known codes, to
// each other and to malformed text. The decoder tells the two kinds apart by the form of the text,
// and its results are fed back through the encoders. A refused input must leave the caller's
// variables or buffer as they were, which the tests see by filling them beforehand. The pair
// parser is the more lenient one: it takes blanks, dollar signs and short addresses that the
// decoder refuses.
TEST(CheatCodes, KnownCodesBothWays) {
    // The first two Game Genie letters are the value: 3 stands for nibble E and C for A, which
    // gives 0xEA. The rows made mostly of D, the zero letter, set single bits of the scrambled
    // address one at a time; 6 is nibble 8, so DD6D-DDDD gives 0x008000.
    const struct {
        const char* text;
        CheatKind kind;
        uint32_t address;
        uint32_t value;
    } cases[] = {
        {"3C6D-4DDD", GameGenieCheat, 0x808000, 0xEA},
        {"3c6d-4ddd", GameGenieCheat, 0x808000, 0xEA}, // either case
        {"DDDD-DDDD", GameGenieCheat, 0x000000, 0x00}, // the first letter is nibble 0
        {"EEEE-EEEE", GameGenieCheat, 0xFFFFFF, 0xFF}, // the last is nibble F
        {"DDDD-4DDD", GameGenieCheat, 0x800000, 0x00}, // a: the third code bit after the dash
        {"DDDD-DD0D", GameGenieCheat, 0x000001, 0x00}, // x
        {"DD6D-DDDD", GameGenieCheat, 0x008000, 0x00}, // i: the high bit of the address letters
        {"DD4D-0DDD", GameGenieCheat, 0x002100, 0x00}, // k and p
        {"7E0DBE05", ProActionReplayCheat, 0x7E0DBE, 0x05},
        {"7e0dbe:ff", ProActionReplayCheat, 0x7E0DBE, 0xFF},
        {"00000000", ProActionReplayCheat, 0x000000, 0x00},
        {"FFFFFF:FF", ProActionReplayCheat, 0xFFFFFF, 0xFF},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        CheatCode code;
        ASSERT_TRUE(decodeCheatCode(c.text, code));
        EXPECT_EQ(code.kind, c.kind);
        EXPECT_EQ(code.address, c.address);
        EXPECT_EQ(code.value, c.value);
    }
    char gameGenie[GameGenieTextSize];
    char par[ProActionReplayTextSize];
    ASSERT_TRUE(encodeGameGenie(0x808000, 0xEA, gameGenie));
    EXPECT_STREQ(gameGenie, "3C6D-4DDD");
    ASSERT_TRUE(encodeProActionReplay(0x808000, 0xEA, par));
    // The encoder writes the form without a colon, although decoding accepts both.
    EXPECT_STREQ(par, "808000EA");
}

// Eight letters of 16 kinds make 2^32 texts, exactly as many as there are 24-bit addresses with
// 8-bit values. So every random text must decode, and encode to the very same letters.
TEST(CheatCodes, RoundTripsOverRandomCodes) {
    // A letter's position is its nibble, D being 0 and E being F. The random texts need only the
    // set, not the order.
    static const char letters[] = "DF4709156BC8A23E";
    // The fixed seed gives the same codes on every run, so a failure can be repeated.
    std::mt19937 random(20240611);
    for (int i = 0; i < 20000; i++) {
        // A random Game Genie text decodes and encodes back to itself...
        std::string text;
        for (int j = 0; j < 8; j++) {
            if (j == 4)
                text += '-';
            text += letters[random() % 16];
        }
        CheatCode code;
        ASSERT_TRUE(decodeCheatCode(text.c_str(), code)) << text;
        char gameGenie[GameGenieTextSize];
        ASSERT_TRUE(encodeGameGenie(code.address, code.value, gameGenie));
        ASSERT_EQ(text, gameGenie);

        // ...and a random address and value come back from both of their codes.
        const uint32_t address = random() % CheatAddressLimit;
        // The remainder stays below the limit, and the limits themselves are the first values
        // refused, as the test of malformed codes checks.
        const uint32_t value = random() % CheatValueLimit;
        char par[ProActionReplayTextSize];
        ASSERT_TRUE(encodeGameGenie(address, value, gameGenie));
        ASSERT_TRUE(encodeProActionReplay(address, value, par));
        // The two buffers may differ in size and so in type; the casts make both plain pointers,
        // which the braced list needs to have one element type.
        for (const char* encoded :
             {static_cast<const char*>(gameGenie), static_cast<const char*>(par)}) {
            CheatCode back;
            ASSERT_TRUE(decodeCheatCode(encoded, back)) << encoded;
            ASSERT_EQ(back.address, address) << encoded;
            ASSERT_EQ(back.value, value) << encoded;
        }
    }
}

TEST(CheatCodes, MalformedCodesAreRefused) {
    // Each entry breaks one rule of the two forms, such as a missing or extra digit, a misplaced
    // or wrong separator, a blank, a prefix, or G, which is neither a code letter nor a hex digit.
    const char* const malformed[] = {
        "",          "3C6D-4DD",   "3C6D-4DDDD", "3C6D_4DDD", "3C6G-4DDD", "3C-6D4DDD",
        "3C6D--DDD", " 3C6D-4DDD", "3C6D-4DD ",  "7E0DBE0",   "7E0DBE050", "7E0DBEG5",
        "7E0DBE:5",  "7E0DB:E05",  "7E0DBE-05",  "$7E0DBE05", "7E:0DBE05", "7E0DBE:0G",
        "7E0DBE::5", "0x7E0DBE05", "7E0DBE 05",
    };
    for (const char* text : malformed) {
        CheatCode code = {ProActionReplayCheat, 0x123456, 0x12};
        EXPECT_FALSE(decodeCheatCode(text, code)) << "'" << text << "'";
        EXPECT_EQ(code.address, 0x123456u) << text;
    }
    // Filled with a known word and shared by all four calls, so a write by either encoder before
    // it refuses would show at the end.
    char dest[GameGenieTextSize] = "unchanged";
    EXPECT_FALSE(encodeGameGenie(CheatAddressLimit, 0, dest));
    EXPECT_FALSE(encodeGameGenie(0, CheatValueLimit, dest));
    EXPECT_FALSE(encodeProActionReplay(CheatAddressLimit, 0, dest));
    EXPECT_FALSE(encodeProActionReplay(0, CheatValueLimit, dest));
    EXPECT_STREQ(dest, "unchanged");
}

TEST(CheatCodes, AddressValuePairs) {
    // The last colon parts the value from the address. With a bank in front, the rest must have
    // exactly four digits, so 80:800:EA is refused; without one, a short address such as 8000 or 0
    // is read as it stands.
    const struct {
        const char* text;
        bool valid;
        uint32_t address;
        uint32_t value;
    } cases[] = {
        {"80:8000:EA", true, 0x808000, 0xEA},
        {"$80:8000:$ea", true, 0x808000, 0xEA},
        {"808000:EA", true, 0x808000, 0xEA},
        {"8000:1", true, 0x008000, 0x01},
        {"0:0", true, 0, 0},
        {"FF:FFFF:FF", true, 0xFFFFFF, 0xFF},
        {"7:1234:05", true, 0x071234, 0x05},
        {"80:800:EA", false, 0, 0},
        {"80:80000:EA", false, 0, 0},
        {":EA", false, 0, 0},
        {"80:8000:", false, 0, 0},
        {"80::8000:EA", false, 0, 0},
        {"1234567:00", false, 0, 0},
        {"80:8000:EAX", false, 0, 0},
        {"80:8000:100", false, 0, 0},
        {"G0:8000:EA", false, 0, 0},
        {"808000", false, 0, 0},
        {"100:0000:00", false, 0, 0},
        // Blanks around either part, as around any ADDRESS; none inside the value.
        {"80:8000: EA", true, 0x808000, 0xEA},
        {"80:8000:EA ", true, 0x808000, 0xEA},
        {" 80:8000\t:\t$EA\t", true, 0x808000, 0xEA},
        {"80:8000:$ EA", false, 0, 0},
        {"80:8000:E A", false, 0, 0},
        {"80:8000: ", false, 0, 0},
        {"$$80:8000:EA", false, 0, 0},
    };
    for (const auto& c : cases) {
        // Neither starting value is expected from a valid row, so a refused text that changed one
        // of them would be noticed.
        uint32_t address = 0x123456;
        uint32_t value = 0x12;
        EXPECT_EQ(parseCheatPair(c.text, address, value), c.valid) << c.text;
        EXPECT_EQ(address, c.valid ? c.address : 0x123456u) << c.text;
        EXPECT_EQ(value, c.valid ? c.value : 0x12u) << c.text;
    }
}

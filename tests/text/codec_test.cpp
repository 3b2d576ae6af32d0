// The own UTF-8 codec, the release rule and the list packing: fixed byte sequences, the
// pool boundary of the codec path, and random valid text against an independent encoder
// (and, under Wine, against the platform's own code page 65001).
#include "text/utf8_text.h"
#include "text_test_support.h"

#include <gtest/gtest.h>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#ifdef _WIN32
#include "text/text_convert.h"
#endif

namespace {

// Most cases go through two small helpers that convert, copy the result into a plain string and
// release the buffer at once, so a case is one comparison of values. Tests that look at where a
// result lives call the codec directly, passing true to let it borrow a scratch buffer, and then
// check addresses and busy flags. Those flags are shared by the whole program: a test that borrows
// a buffer or sets a flag by hand has to leave them clear for the next. The random tests use fixed
// seeds, so a failing round comes back on the next run.
std::u16string Decode(const std::string& bytes, uint32_t* length = nullptr) {
    WideChar* result = DecodeUtf8(bytes.c_str(), false, length);
    EXPECT_NE(result, nullptr);
    std::u16string out = result ? U16(result) : u"<null>";
    ReleaseWide(result);
    return out;
}

// Copies the units and adds the terminator itself, because the codec is given a pointer without a
// length. A zero inside the units would therefore end the text early. A null result is recorded as
// a failure and replaced by a visible text, so the caller's comparison still runs.
std::string Encode(const std::u16string& units, uint32_t* length = nullptr) {
    std::vector<WideChar> text(units.begin(), units.end());
    text.push_back(0);
    char* result = EncodeUtf8(text.data(), false, length);
    EXPECT_NE(result, nullptr);
    std::string out = result ? result : "<null>";
    ReleaseNarrow(result);
    return out;
}

// The input is a plain C string, so a case cannot hold a zero byte; the expected side keeps its
// own length and may be empty.
struct DecodeCase {
    const char* bytes;
    std::u16string units;
};

// Worked through for C3 C3 A9: the first C3 wants a continuation byte, meets C3 and is dropped.
// The second C3 is then read as a new lead and joins A9 to (3 << 6) | 0x29 = 0xE9. A decoder that
// skipped the offending byte as well would lose this character.
TEST(Utf8Codec, DecoderDropsInvalidSequencesAndResumesAfterThem) {
    const DecodeCase cases[] = {
        {"\x41\xC3", u"A"},        // cut short by the end of the text
        {"\xE2\x82\x41", u"A"},    // the 0x41 is read again
        {"\xC0\xAF", u""},         // overlong two-byte
        {"\xE0\x80\xAF", u""},     // overlong three-byte
        {"\xED\xA0\x80", u""},     // surrogate code point
        {"\xF4\x90\x80\x80", u""}, // above U+10FFFF
        {"\xF0\x80\x80\x80", u""}, // overlong four-byte
        {"\x80", u""},             // stray continuation byte
        {"\xFF", u""},
        {"\xF8\x88\x80\x80\x80", u""}, // five-byte lead and its tail
        {"\xF0\x9F\x98\x80", u"\xD83D\xDE00"},
        {"\xC3\xA9", u"\x00E9"},
        {"\xC3\xC3\xA9", u"\x00E9"}, // a lead met as a continuation starts over
        {"\xF0\x9F\x98"
         "A",
         u"A"},
        {"\xC2\x80", u"\x0080"}, // the smallest value of each length
        {"\xE0\xA0\x80", u"\x0800"},
        {"\xF0\x90\x80\x80", u"\xD800\xDC00"},
        {"\xDF\xBF", u"\x07FF"}, // the largest value of each length
        {"\xEF\xBF\xBF", u"\xFFFF"},
        {"\xF4\x8F\xBF\xBF", u"\xDBFF\xDFFF"},
    };
    for (const DecodeCase& c : cases) {
        EXPECT_EQ(Decode(c.bytes), c.units) << "input " << ::testing::PrintToString(c.bytes);
    }
}

struct EncodeCase {
    std::u16string units;
    const char* bytes;
};

// In D800 D800 DC00 the first unit has no low half directly after it and vanishes. The next two
// make U+10000, hence F0 90 80 80. A high surrogate at the end of the text is dropped in the same
// way.
TEST(Utf8Codec, EncoderDropsUnpairedSurrogates) {
    const EncodeCase cases[] = {
        {u"\xD83D\xDE00", "\xF0\x9F\x98\x80"},
        {u"\xDC00", ""},
        {u"\xD800"
         u"A",
         "A"},
        {u"\xD800", ""},
        {u"\xD800\xD800\xDC00", "\xF0\x90\x80\x80"}, // the second high surrogate pairs
        {u"\x00E9", "\xC3\xA9"},
        {u"\x20AC", "\xE2\x82\xAC"},
        {u"\x007F", "\x7F"},
        {u"\x0080", "\xC2\x80"},
        {u"\x07FF", "\xDF\xBF"},
        {u"\x0800", "\xE0\xA0\x80"},
        {u"\xFFFF", "\xEF\xBF\xBF"},
        {u"\xDBFF\xDFFF", "\xF4\x8F\xBF\xBF"},
    };
    for (const EncodeCase& c : cases) {
        EXPECT_EQ(Encode(c.units), c.bytes);
    }
}

TEST(Utf8Codec, LengthCountsTheTerminatorAndIsWrittenOnlyOnSuccess) {
    // 77 is a value that no call here would produce, so it shows whether the length was written at
    // all.
    uint32_t length = 77;
    Decode("abc", &length);
    EXPECT_EQ(length, 4u);
    length = 77;
    Encode(u"abc", &length);
    EXPECT_EQ(length, 4u);
    length = 77;
    // The euro sign takes 3 bytes and the surrogate pair 4; with the terminator that makes 8.
    Encode(u"\x20AC\xD83D\xDE00", &length);
    EXPECT_EQ(length, 8u);
    length = 77;
    EXPECT_EQ(DecodeUtf8(nullptr, true, &length), nullptr);
    EXPECT_EQ(EncodeUtf8(nullptr, true, &length), nullptr);
    EXPECT_EQ(length, 77u);
    EXPECT_POOL_FREE();
}

// The check before every step reserves a full step and the terminator, so the pooled result
// holds 4093 units (decoder) or 4091 bytes (encoder) of text before it moves to the heap.
TEST(Utf8Codec, PoolBoundaryOfTheCodecPath) {
    // The limits follow from the reserve. A decoder step can write 2 units, so 4093 + 2 + 1 =
    // 4096; an encoder step can write 4 bytes, so 4091 + 4 + 1 = 4096. One more character of text
    // fails the check, even though the finished result would still have fitted.
    std::string fits(4093, 'a'), moves(4094, 'a');
    WideChar* inPool = DecodeUtf8(fits.c_str(), true, nullptr);
    EXPECT_EQ(inPool, WideScratch);
    EXPECT_EQ(WideScratchBusy, 1);
    ReleaseWide(inPool);
    EXPECT_EQ(WideScratchBusy, 0);

    uint32_t length = 0;
    WideChar* onHeap = DecodeUtf8(moves.c_str(), true, &length);
    ASSERT_NE(onHeap, nullptr);
    EXPECT_NE(onHeap, WideScratch);
    // The text started in the pool and outgrew it, so the loan must already be returned here,
    // before the caller releases the heap block.
    EXPECT_EQ(WideScratchBusy, 0);
    EXPECT_EQ(length, 4095u);
    EXPECT_EQ(U16(onHeap), std::u16string(4094, u'a'));
#ifdef _WIN32
    // The size is in bytes, hence the factor; 5120 units are five steps of 1024.
    EXPECT_EQ(HeapSize(onHeap), 5120 * sizeof(WideChar));
#endif
    ReleaseWide(onHeap);

    std::vector<WideChar> narrowFits(4091, 'b'), narrowMoves(4092, 'b');
    narrowFits.push_back(0);
    narrowMoves.push_back(0);
    char* bytesInPool = EncodeUtf8(narrowFits.data(), true, nullptr);
    EXPECT_EQ(bytesInPool, Utf8Scratch);
    EXPECT_EQ(Utf8ScratchBusy, 1);
    ReleaseNarrow(bytesInPool);
    char* bytesOnHeap = EncodeUtf8(narrowMoves.data(), true, &length);
    ASSERT_NE(bytesOnHeap, nullptr);
    EXPECT_NE(bytesOnHeap, Utf8Scratch);
    EXPECT_EQ(length, 4093u);
    EXPECT_EQ(std::string(bytesOnHeap), std::string(4092, 'b'));
#ifdef _WIN32
    EXPECT_EQ(HeapSize(bytesOnHeap), 5120u);
#endif
    ReleaseNarrow(bytesOnHeap);
    EXPECT_POOL_FREE();
}

// Setting the flags by hand plays another borrower. The codec then has to use the heap although
// the caller allows the pool, and releasing those heap buffers must not end the other's loan.
TEST(Utf8Codec, BusyPoolOrNoPoolGoesToTheHeapInSteps) {
    WideScratchBusy = 1;
    Utf8ScratchBusy = 1;
    WideChar* wide = DecodeUtf8("abc", true, nullptr);
    char* narrow = EncodeUtf8(wide, true, nullptr);
    EXPECT_NE(wide, WideScratch);
    EXPECT_NE(narrow, Utf8Scratch);
    EXPECT_EQ(WideScratchBusy, 1); // somebody else's loan stays
    EXPECT_EQ(Utf8ScratchBusy, 1);
    EXPECT_STREQ(narrow, "abc");
#ifdef _WIN32
    EXPECT_EQ(HeapSize(wide), 1024 * sizeof(WideChar));
    EXPECT_EQ(HeapSize(narrow), 1024u);
#endif
    ReleaseWide(wide);
    ReleaseNarrow(narrow);
    EXPECT_EQ(WideScratchBusy, 1);
    // No release call belongs to these two loans, so they are cleared by hand; otherwise the pool
    // check at the end fails and later tests find the pool taken.
    WideScratchBusy = 0;
    Utf8ScratchBusy = 0;

    // Here 1022 + 2 + 1 = 1025 exceeds the first block of 1024, so the buffer grows by one step to
    // 2048 while keeping what was already written.
    std::string twoSteps(1022, 'x'); // 1021 units still fit the first 1024
    WideChar* grown = DecodeUtf8(twoSteps.c_str(), false, nullptr);
    EXPECT_EQ(U16(grown), std::u16string(1022, u'x'));
#ifdef _WIN32
    EXPECT_EQ(HeapSize(grown), 2048 * sizeof(WideChar));
#endif
    ReleaseWide(grown);
    EXPECT_POOL_FREE();
}

TEST(Utf8Codec, ReleaseClearsOnlyTheMatchingFlag) {
    ReleaseWide(nullptr);
    ReleaseNarrow(nullptr);
    EXPECT_POOL_FREE();
    // With every flag set, each release must clear one byte of the combined value and leave the
    // rest. AnsiWideScratch clears bits 8 to 15 and Utf8Scratch bits 16 to 23, which leaves the
    // two outer bytes for the last two calls.
    WideScratchBusy = AnsiWideScratchBusy = Utf8ScratchBusy = AnsiScratchBusy = 1;
    ReleaseWide(AnsiWideScratch);
    EXPECT_EQ(BusyFlags(), 0x01010001u);
    ReleaseNarrow(Utf8Scratch);
    EXPECT_EQ(BusyFlags(), 0x01000001u);
    ReleaseNarrow(AnsiScratch);
    ReleaseWide(WideScratch);
    EXPECT_POOL_FREE();
}

TEST(StringPacking, ListsAndPairsPackAndUnpack) {
    // Packing turns the inner NULs into 0x01, so the list becomes one ordinary string that can
    // pass through the codec. The literal's own NUL closes the list: a 0 b 0 0 becomes a 1 b 1 0.
    // The results are compared by explicit length because a plain string comparison would stop at
    // the first NUL.
    char* packed = PackMultiString("a\0b\0");
    ASSERT_NE(packed, nullptr);
    EXPECT_EQ(std::string(packed, 5), std::string("a\x01"
                                                  "b\x01\0",
                                                  5));
    UnpackMultiString(packed);
    EXPECT_EQ(std::string(packed, 5), std::string("a\0b\0\0", 5));
    free(packed);

    // An empty list is two NULs; the first becomes a mark and the second stays as the terminator.
    packed = PackMultiString("\0");
    EXPECT_EQ(std::string(packed, 2), std::string("\x01\0", 2));
    free(packed);

    // A pair has one separator and ends at the terminator of its second string, so there is no
    // mark after the y, unlike in a list.
    packed = PackStringPair("x\0y");
    EXPECT_EQ(std::string(packed, 4), std::string("x\x01y\0", 4));
    UnpackMultiString(packed);
    EXPECT_EQ(std::string(packed, 4), std::string("x\0y\0", 4));
    free(packed);

    const WideChar list[] = {'a', 'b', 0, 0x20AC, 0, 0};
    WideChar* wide = PackMultiStringWide(list);
    EXPECT_EQ(std::u16string(reinterpret_cast<char16_t*>(wide), 6),
              std::u16string(u"ab\x01\x20AC\x01\0", 6));
    UnpackMultiString(wide);
    EXPECT_EQ(std::u16string(reinterpret_cast<char16_t*>(wide), 6),
              std::u16string(reinterpret_cast<const char16_t*>(list), 6));
    free(wide);
    // The second string is empty, so the mark is the last unit before the terminator.
    const WideChar pair[] = {'*', '.', 's', 0, 0};
    wide = PackStringPairWide(pair);
    EXPECT_EQ(U16(wide), u"*.s\x01");
    free(wide);

    EXPECT_EQ(PackMultiString(nullptr), nullptr);
    EXPECT_EQ(PackStringPairWide(nullptr), nullptr);
    // The function exists for both character types, so the cast is needed to select one for a null
    // pointer.
    UnpackMultiString(static_cast<char*>(nullptr));
    // Unpacking writes in place, so it is given a writable array and not a literal.
    char empty[] = "";
    UnpackMultiString(empty);
}

TEST(StringPacking, PackedListSurvivesTheCodec) {
    // The literal's own terminator ends the list: 15 bytes, all of which come back.
    static const char list[] = "ROMs \xC3\xA9\0*.smc\0";
    char* packed = PackMultiString(list);
    WideChar* wide = DecodeUtf8(packed, false, nullptr);
    // The 0x01 marks are ASCII and stay one unit and one byte through both conversions, so
    // unpacking still finds them afterwards. The packed text goes back through free, the codec's
    // results through the release calls.
    char* back = EncodeUtf8(wide, false, nullptr);
    UnpackMultiString(back);
    EXPECT_EQ(std::string(back, sizeof list), std::string(list, sizeof list));
    free(packed);
    ReleaseWide(wide);
    ReleaseNarrow(back);
}

// Random valid text: code points of every length, written by an encoder of its own.
struct RandomText {
    std::string utf8;
    std::u16string utf16;
};

// The count is in code points, so the UTF-8 form can be up to four times as long. Choosing the
// length class first gives each encoded length an equal share; a draw over the whole code range
// would give almost only four-byte characters.
RandomText MakeRandomText(std::mt19937& random, size_t count) {
    RandomText text;
    std::uniform_int_distribution<int> kind(0, 3);
    for (size_t i = 0; i < count; ++i) {
        uint32_t cp;
        switch (kind(random)) {
        // The draw starts at 1 because a zero would end the text for the codec but not for the
        // expected strings.
        case 0: cp = std::uniform_int_distribution<uint32_t>(1, 0x7F)(random); break;
        case 1: cp = std::uniform_int_distribution<uint32_t>(0x80, 0x7FF)(random); break;
        // Surrogate values are drawn again: they are not valid characters, and the codec would
        // drop them.
        case 2: do { cp = std::uniform_int_distribution<uint32_t>(0x800, 0xFFFF)(random);
            } while (cp >= 0xD800 && cp <= 0xDFFF);
            break;
        default: cp = std::uniform_int_distribution<uint32_t>(0x10000, 0x10FFFF)(random); break;
        }
        if (cp < 0x80) {
            text.utf8 += char(cp);
        } else if (cp < 0x800) {
            text.utf8 += char(0xC0 | cp >> 6);
            text.utf8 += char(0x80 | (cp & 0x3F));
        } else if (cp < 0x10000) {
            text.utf8 += char(0xE0 | cp >> 12);
            text.utf8 += char(0x80 | (cp >> 6 & 0x3F));
            text.utf8 += char(0x80 | (cp & 0x3F));
        } else {
            text.utf8 += char(0xF0 | cp >> 18);
            text.utf8 += char(0x80 | (cp >> 12 & 0x3F));
            text.utf8 += char(0x80 | (cp >> 6 & 0x3F));
            text.utf8 += char(0x80 | (cp & 0x3F));
        }
        if (cp < 0x10000) {
            text.utf16 += char16_t(cp);
        } else {
            // U+1F600 less 0x10000 is 0xF600. Its upper ten bits, 0x3D, give D83D and its lower
            // ten, 0x200, give DE00.
            text.utf16 += char16_t(0xD800 + ((cp - 0x10000) >> 10));
            text.utf16 += char16_t(0xDC00 + ((cp - 0x10000) & 0x3FF));
        }
    }
    return text;
}

TEST(Utf8Codec, RandomValidTextRoundTripsExactly) {
    std::mt19937 random(20240611);
    std::uniform_int_distribution<size_t> count(0, 3000);
    for (int round = 0; round < 300; ++round) {
        RandomText text = MakeRandomText(random, count(random));
        uint32_t units = 0, bytes = 0;
        // The two remainders take the pool permission through all four combinations within six
        // rounds, and counts up to 3000 give texts on both sides of the pool limit.
        WideChar* wide = DecodeUtf8(text.utf8.c_str(), round % 2 == 0, &units);
        ASSERT_NE(wide, nullptr);
        ASSERT_EQ(U16(wide), text.utf16) << "round " << round;
        EXPECT_EQ(units, text.utf16.size() + 1);
        char* narrow = EncodeUtf8(wide, round % 3 == 0, &bytes);
        ASSERT_NE(narrow, nullptr);
        ASSERT_EQ(std::string(narrow), text.utf8) << "round " << round;
        EXPECT_EQ(bytes, text.utf8.size() + 1);
        ReleaseNarrow(narrow);
        ReleaseWide(wide);
        ASSERT_EQ(BusyFlags(), 0u);
    }
}

// Random bytes: nothing is ever replaced, and what comes out is valid UTF-16 whose encoding
// decodes to itself.
TEST(Utf8Codec, RandomBytesNeverGiveReplacementsOrLoneSurrogates) {
    std::mt19937 random(7);
    std::uniform_int_distribution<int> byte(1, 255);
    for (int round = 0; round < 2000; ++round) {
        std::string bytes;
        for (int i = 0; i < 40; ++i) {
            bytes += char(byte(random));
        }
        // Input that really encodes U+FFFD is skipped, since finding that character in the output
        // would then prove nothing.
        if (bytes.find("\xEF\xBF\xBD") != std::string::npos) {
            continue;
        }
        std::u16string units = Decode(bytes);
        ASSERT_EQ(units.find(u'\xFFFD'), std::u16string::npos);
        for (size_t i = 0; i < units.size(); ++i) {
            char16_t u = units[i];
            if (u >= 0xD800 && u <= 0xDBFF) {
                ASSERT_TRUE(i + 1 < units.size() && units[i + 1] >= 0xDC00 &&
                            units[i + 1] <= 0xDFFF);
                // Steps over the low half just checked, which the other branch would report as
                // unpaired.
                ++i;
            } else {
                ASSERT_FALSE(u >= 0xDC00 && u <= 0xDFFF);
            }
        }
        ASSERT_EQ(Decode(Encode(units)), units);
    }
}

#ifdef _WIN32
std::u16string PlatformDecode(const std::string& bytes) {
    int n = MultiByteToWideChar(CP_UTF8, 0, bytes.c_str(), -1, nullptr, 0);
    std::vector<wchar_t> out(n);
    n = MultiByteToWideChar(CP_UTF8, 0, bytes.c_str(), -1, out.data(), n);
    // Counted, not read to a NUL: Wine swallows the terminator after a lone lead byte.
    std::u16string units(out.begin(), out.begin() + n);
    // If the terminator was swallowed, find returns npos and the whole counted text is kept.
    return units.substr(0, units.find(u'\0'));
}

std::string PlatformEncode(const std::u16string& units) {
    std::wstring text(units.begin(), units.end());
    int n = WideCharToMultiByte(CP_UTF8, 0, text.c_str(), -1, nullptr, 0, nullptr, nullptr);
    std::string out(n, '\0');
    n = WideCharToMultiByte(CP_UTF8, 0, text.c_str(), -1, &out[0], n, nullptr, nullptr);
    out.resize(n);
    return out.substr(0, out.find('\0'));
}

std::u16string WithoutReplacements(std::u16string units) {
    units.erase(std::remove(units.begin(), units.end(), u'\xFFFD'), units.end());
    return units;
}

TEST(Utf8CodecVsPlatform, AgreesExactlyOnValidText) {
    std::mt19937 random(99);
    std::uniform_int_distribution<size_t> count(0, 2000);
    for (int round = 0; round < 300; ++round) {
        RandomText text = MakeRandomText(random, count(random));
        // The platform is first held against the independent encoder, so a fault there is not
        // blamed on the codec.
        ASSERT_EQ(PlatformDecode(text.utf8), text.utf16);
        ASSERT_EQ(Decode(text.utf8), PlatformDecode(text.utf8)) << "round " << round;
        ASSERT_EQ(Encode(text.utf16), PlatformEncode(text.utf16)) << "round " << round;
    }
}

// Where the platform puts U+FFFD for a rejected sequence, the own codec puts nothing.
TEST(Utf8CodecVsPlatform, DropsWhereThePlatformReplaces) {
    std::mt19937 random(5);
    std::uniform_int_distribution<int> byte(1, 255);
    std::uniform_int_distribution<int> unit(1, 0xFFFF);
    for (int round = 0; round < 2000; ++round) {
        std::string bytes;
        std::u16string units;
        for (int i = 0; i < 24; ++i) {
            bytes += char(byte(random));
            // Odd rounds draw from all non-zero units. Even rounds stay within D7F0 to D82F, where
            // 48 of the 64 values are high surrogates, so unpaired ones are frequent.
            units += char16_t(round % 2 ? unit(random) : 0xD7F0 + unit(random) % 0x40);
        }
        // Wine gives up on a sequence that would run past the end of the text and swallows
        // what is left; a plain tail keeps that quirk out of the comparison.
        bytes += "tail";
        if (bytes.find("\xEF\xBF\xBD") == std::string::npos) {
            ASSERT_EQ(Decode(bytes), WithoutReplacements(PlatformDecode(bytes)))
                << ::testing::PrintToString(bytes);
        }
        if (units.find(u'\xFFFD') == std::u16string::npos) {
            std::string platform = PlatformEncode(units);
            // Removes the three-byte form of each replacement, leaving what the codec should have
            // written by dropping the unit.
            for (size_t at; (at = platform.find("\xEF\xBF\xBD")) != std::string::npos;) {
                platform.erase(at, 3);
            }
            ASSERT_EQ(Encode(units), platform);
        }
    }
}
#endif

} // namespace

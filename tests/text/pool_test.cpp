// The pooled and heap conversions through the platform: where each result lives, its exact
// heap size, the busy flags afterwards, nested conversions while a buffer is lent out, and
// that every test leaves the C heap with as many live blocks as it found.
#include "text/text_convert.h"
#include "text_test_support.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// Fixture for the conversion tests. The flag member is set during construction, so a test starts
// with wide calls and the platform codec on, and a local TextFlags inside a test overrides that
// only for its own scope. The block count is taken before the body and compared after it. By then
// the body's strings and vectors are gone, so a difference comes from a conversion result that was
// not released.
class TextPool : public ::testing::Test {
  protected:
    TextFlags flags{1, 1};
    long blocksBefore = 0;
    void SetUp() override { blocksBefore = HeapBlocks(); }
    void TearDown() override {
        EXPECT_POOL_FREE();
        EXPECT_EQ(HeapBlocks(), blocksBefore) << "heap blocks leaked";
    }
};

// Makes count copies of unit plus a terminator, so the vector holds count + 1 elements and its
// data() can be passed as a terminated text.
std::vector<WideChar> WideText(size_t count, WideChar unit) {
    std::vector<WideChar> text(count, unit);
    text.push_back(0);
    return text;
}

// The limit includes the terminator: 4095 characters make 4096 elements and still fit, while 4096
// characters make 4097 and go to the heap in a block of exactly that size. A heap result leaves
// the busy flag at 0, yet it goes through the same release call as a pooled one.
TEST_F(TextPool, PlatformPathFillsTheBufferUpTo4095Elements) {
    std::string fits(4095, 'a'), tooLong(4096, 'a');
    WideChar* inPool = Utf8ToWide(fits.c_str());
    EXPECT_EQ(inPool, WideScratch);
    EXPECT_EQ(WideScratchBusy, 1);
    ReleaseWide(inPool);

    WideChar* onHeap = Utf8ToWide(tooLong.c_str());
    ASSERT_NE(onHeap, nullptr);
    EXPECT_NE(onHeap, WideScratch);
    EXPECT_EQ(WideScratchBusy, 0);
    EXPECT_EQ(HeapSize(onHeap), 4097 * sizeof(WideChar));
    EXPECT_EQ(U16(onHeap), std::u16string(4096, u'a'));
    ReleaseWide(onHeap);

    std::vector<WideChar> wideFits = WideText(4095, 'b'), wideTooLong = WideText(4096, 'b');
    uint32_t length = 0;
    char* narrowInPool = WideToUtf8(wideFits.data(), &length);
    EXPECT_EQ(narrowInPool, Utf8Scratch);
    // The reported length counts the terminator: 4095 bytes of text give 4096.
    EXPECT_EQ(length, 4096u);
    EXPECT_EQ(Utf8ScratchBusy, 1);
    ReleaseNarrow(narrowInPool);
    char* narrowOnHeap = WideToUtf8(wideTooLong.data(), &length);
    EXPECT_NE(narrowOnHeap, Utf8Scratch);
    EXPECT_EQ(length, 4097u);
    EXPECT_EQ(HeapSize(narrowOnHeap), 4097u);
    EXPECT_EQ(Utf8ScratchBusy, 0);
    ReleaseNarrow(narrowOnHeap);
}

// Multi-byte text counts in elements of the result: 2048 two-byte characters need 2049
// units but 4097 bytes.
TEST_F(TextPool, CapacityCountsElementsOfTheResult) {
    std::vector<WideChar> accents = WideText(2048, 0x00E9);
    uint32_t length = 0;
    char* narrow = WideToUtf8(accents.data(), &length);
    EXPECT_NE(narrow, Utf8Scratch);
    EXPECT_EQ(length, 4097u);
    // The narrow text is the input here, so it has to stay alive until this call has read it, and
    // it is released last.
    WideChar* wide = Utf8ToWide(narrow);
    EXPECT_EQ(wide, WideScratch);
    EXPECT_EQ(U16(wide), std::u16string(2048, u'\xE9'));
    ReleaseWide(wide);
    ReleaseNarrow(narrow);
}

// With the codec the move to the heap comes before the buffer is full. 4093 characters stay in the
// pool, but 4094 move out, although their 4095 elements would still fit in 4096. Towards UTF-8 the
// last pooled text has 4091 characters.
TEST_F(TextPool, CodecPathBoundaryThroughTheConversions) {
    TextFlags codec(1, 0);
    std::string fits(4093, 'a'), moves(4094, 'a');
    WideChar* inPool = Utf8ToWide(fits.c_str());
    EXPECT_EQ(inPool, WideScratch);
    ReleaseWide(inPool);
    WideChar* onHeap = Utf8ToWide(moves.c_str());
    EXPECT_NE(onHeap, WideScratch);
    // The codec's heap block is not cut to size: 5120 elements hold a text of 4095 with its
    // terminator. The reported length, checked further down, stays exact.
    EXPECT_EQ(HeapSize(onHeap), 5120 * sizeof(WideChar));
    EXPECT_EQ(WideScratchBusy, 0);
    ReleaseWide(onHeap);

    std::vector<WideChar> narrowFits = WideText(4091, 'b'), narrowMoves = WideText(4092, 'b');
    uint32_t length = 0;
    char* bytesInPool = WideToUtf8(narrowFits.data(), &length);
    EXPECT_EQ(bytesInPool, Utf8Scratch);
    EXPECT_EQ(length, 4092u);
    ReleaseNarrow(bytesInPool);
    char* bytesOnHeap = WideToUtf8(narrowMoves.data(), &length);
    EXPECT_NE(bytesOnHeap, Utf8Scratch);
    EXPECT_EQ(HeapSize(bytesOnHeap), 5120u);
    EXPECT_EQ(length, 4093u);
    ReleaseNarrow(bytesOnHeap);
}

// The buffer is lent to one caller at a time. A second conversion must leave the first text
// untouched, and releasing the second must not clear the flag while the first is still out.
TEST_F(TextPool, SecondConversionWithoutReleaseTakesTheHeap) {
    for (uint8_t utf8 : {1, 0}) {
        TextFlags mode(1, utf8);
        WideChar* first = Utf8ToWide("first");
        WideChar* second = Utf8ToWide("second \xE2\x82\xAC");
        EXPECT_EQ(first, WideScratch);
        ASSERT_NE(second, nullptr);
        EXPECT_NE(second, WideScratch);
        EXPECT_EQ(U16(first), u"first");
        EXPECT_EQ(U16(second), u"second \x20AC");
        // Seven characters, the euro sign and the terminator make 9 units. The exact size is
        // checked for the platform path only, because the codec allocates more than it needs.
        if (utf8) {
            EXPECT_EQ(HeapSize(second), 9 * sizeof(WideChar));
        }
        ReleaseWide(second);
        EXPECT_EQ(WideScratchBusy, 1);
        ReleaseWide(first);
        EXPECT_EQ(WideScratchBusy, 0);
    }
}

TEST_F(TextPool, Utf8ToAnsiWhileWideScratchIsHeld) {
    for (uint8_t utf8 : {1, 0}) {
        TextFlags mode(1, utf8);
        WideChar* held = Utf8ToWide("held");
        long blocks = HeapBlocks();
        char* ansi = Utf8ToAnsi("plain text");
        EXPECT_EQ(ansi, AnsiScratch);
        EXPECT_STREQ(ansi, "plain text");
        // The wide text between the two steps cannot use the held buffer. Wherever it was put, it
        // must be gone by now: no extra heap block and no other wide buffer marked busy.
        EXPECT_EQ(HeapBlocks(), blocks) << "the middle step was not freed";
        EXPECT_EQ(WideScratchBusy, 1);
        EXPECT_EQ(AnsiWideScratchBusy, 0);
        EXPECT_EQ(U16(held), u"held");
        ReleaseNarrow(ansi);
        ReleaseWide(held);
    }
}

TEST_F(TextPool, AnsiToUtf8GivesItsMiddleBack) {
    uint32_t length = 0;
    char* utf8 = AnsiToUtf8("abc", &length);
    EXPECT_EQ(utf8, Utf8Scratch);
    EXPECT_EQ(length, 4u);
    EXPECT_EQ(AnsiWideScratchBusy, 0);
    EXPECT_EQ(Utf8ScratchBusy, 1);

    // Everything lent out: both steps on the heap, one block left for the caller.
    AnsiWideScratchBusy = 1;
    // The UTF-8 buffer is still lent out from the first call and the middle one is marked busy by
    // hand, so the count taken here may grow only by the block of the result.
    long blocks = HeapBlocks();
    char* nested = AnsiToUtf8("de", &length);
    EXPECT_NE(nested, Utf8Scratch);
    EXPECT_EQ(length, 3u);
    EXPECT_EQ(HeapSize(nested), 3u);
    EXPECT_EQ(HeapBlocks(), blocks + 1);
    // A conversion that did not take the buffer must not clear its flag. The next line resets it
    // by hand, since no release call will.
    EXPECT_EQ(AnsiWideScratchBusy, 1);
    AnsiWideScratchBusy = 0;
    ReleaseNarrow(nested);
    ReleaseNarrow(utf8);
}

// The ANSI code page of the test prefix is 1252, which holds U+00E9 and U+20AC.
TEST_F(TextPool, AnsiRoundTripOfNonAsciiText) {
    // The expected bytes below hold only for this code page, so the test stops here under another
    // one.
    ASSERT_EQ(GetACP(), 1252u);
    for (uint8_t utf8 : {1, 0}) {
        TextFlags mode(1, utf8);
        char* ansi = Utf8ToAnsi("caf\xC3\xA9 \xE2\x82\xAC");
        EXPECT_STREQ(ansi, "caf\xE9 \x80");
        uint32_t length = 0;
        char* back = AnsiToUtf8(ansi, &length);
        EXPECT_STREQ(back, "caf\xC3\xA9 \xE2\x82\xAC");
        // Three letters, two bytes for U+00E9, a space, three bytes for the euro sign and the
        // terminator make 10.
        EXPECT_EQ(length, 10u);
        ReleaseNarrow(back);
        ReleaseNarrow(ansi);

        uint32_t heapLength = 0;
        char* heapAnsi = Utf8ToAnsiHeap("\xC3\xA9t\xC3\xA9", &heapLength);
        EXPECT_STREQ(heapAnsi, "\xE9t\xE9");
        EXPECT_EQ(heapLength, 4u);
        char* heapBack = AnsiToUtf8Heap(heapAnsi, &heapLength);
        EXPECT_STREQ(heapBack, "\xC3\xA9t\xC3\xA9");
        EXPECT_EQ(heapLength, 6u);
        free(heapAnsi); // heap results may be freed plainly
        free(heapBack);
    }
}

TEST_F(TextPool, HeapOperationsNeverTakeABuffer) {
    for (uint8_t utf8 : {1, 0}) {
        TextFlags mode(1, utf8);
        uint32_t length = 0;
        WideChar* wide = Utf8ToWideHeap("abc", &length);
        EXPECT_EQ(length, 4u);
        // The platform allocates exactly the 4 elements of "abc" with its terminator, while the
        // codec starts with 1024.
        EXPECT_EQ(HeapSize(wide), (utf8 ? 4 : 1024) * sizeof(WideChar));
        char* narrow = WideToUtf8Heap(wide, &length);
        EXPECT_EQ(length, 4u);
        EXPECT_STREQ(narrow, "abc");
        EXPECT_EQ(HeapSize(narrow), utf8 ? 4u : 1024u);
        EXPECT_EQ(BusyFlags(), 0u);
        free(wide);
        free(narrow);
    }
}

TEST_F(TextPool, NullInputGivesNullAndLengthZero) {
    for (uint8_t utf8 : {1, 0}) {
        TextFlags mode(1, utf8);
        // A start value of 99 shows that the call writes the zero itself. It is set again before
        // each call that takes a length.
        uint32_t length = 99;
        EXPECT_EQ(Utf8ToWide(nullptr), nullptr);
        EXPECT_EQ(Utf8ToAnsi(nullptr), nullptr);
        EXPECT_EQ(WideToUtf8(nullptr, &length), nullptr);
        EXPECT_EQ(length, 0u);
        length = 99;
        EXPECT_EQ(AnsiToUtf8(nullptr, &length), nullptr);
        EXPECT_EQ(length, 0u);
        length = 99;
        EXPECT_EQ(Utf8ToWideHeap(nullptr, &length), nullptr);
        EXPECT_EQ(length, 0u);
        length = 99;
        EXPECT_EQ(WideToUtf8Heap(nullptr, &length), nullptr);
        EXPECT_EQ(length, 0u);
        length = 99;
        EXPECT_EQ(AnsiToUtf8Heap(nullptr, &length), nullptr);
        EXPECT_EQ(length, 0u);
        length = 99;
        EXPECT_EQ(Utf8ToAnsiHeap(nullptr, &length), nullptr);
        EXPECT_EQ(length, 0u);
    }
}

// A text cut inside a character (as the 18-byte field read leaves it) must still come back
// terminated from the platform path.
TEST_F(TextPool, CutCharacterStillGivesATerminatedText) {
    for (const char* cut : {"a\xE2", "a\xE2\x82", "a\xF0", "a\xC3"}) {
        WideChar* pooled = Utf8ToWide(cut);
        ASSERT_NE(pooled, nullptr);
        std::u16string units = U16(pooled);
        // The platform may drop the incomplete character or replace it with U+FFFD, and either is
        // accepted.
        EXPECT_TRUE(units == u"a" || units == u"a\xFFFD") << ::testing::PrintToString(cut);
        ReleaseWide(pooled);
        uint32_t length = 0;
        WideChar* heap = Utf8ToWideHeap(cut, &length);
        ASSERT_NE(heap, nullptr);
        // The length counts the terminator, so the last counted unit must be zero.
        EXPECT_EQ(heap[length - 1], 0);
        EXPECT_LE(U16(heap).size(), 2u);
        free(heap);
    }
}

} // namespace

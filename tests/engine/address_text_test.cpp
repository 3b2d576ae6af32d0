// Address text: which characters count when a field is parsed, the 18-byte field read,
// and the value and label forms.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "engine/engine.h"
#include "recording_view.h"

// Checks the path from typed text to an address and back to text. Parsing is tried on plain
// strings, then through readAddressField, which gets its characters from a view. The value
// formatters take an address and formatResults from a ConverterState and leave their text in that
// state, while formatLabel writes to the caller's buffer. The last test joins both directions by
// parsing what a formatter wrote.
struct ParseCase {
    const char* text;
    uint32_t value;
};

TEST(ParseAddressText, KeepsOnlyTheFirstSixHexDigits) {
    // Leading zeros use up digits: 0000001234 stops after six zeros and gives 0. The accented
    // character is split from the 12 because a hex escape takes in every hex digit that follows
    // it.
    const ParseCase cases[] = {
        {"$80:8000", 0x808000},
        {"80:8000", 0x808000},
        {"808000", 0x808000},
        {"0x8000", 0x8000},
        {"1234567", 0x123456},
        {"0000001234", 0},
        {"", 0},
        {"$:- xyz", 0},
        {"ffffff", 0xFFFFFF},
        {"aBcDeF", 0xABCDEF},
        {"G1H2", 0x12}, // letters after F are dropped
        {"\xC3\xA9"
         "12",
         0x12}, // bytes of non-ASCII characters are dropped
        {"  7e 0100 ", 0x7E0100},
    };
    for (const ParseCase& c : cases)
        EXPECT_EQ(parseAddressText(c.text), c.value) << '"' << c.text << '"';
}

TEST(ParseAddressText, ExaminesAtMost256Characters) {
    // With 255 spaces in front, the 1 is the last character examined and the 2 lies just past it,
    // so the result is 1 and not 0x12.
    std::string text(ParseScanLimit - 1, ' ');
    EXPECT_EQ(parseAddressText((text + "12").c_str()), 0x1u); // the 256th character counts
    text.push_back(' ');
    EXPECT_EQ(parseAddressText((text + "12").c_str()), 0u);
}

// A view that fills the whole buffer without a terminator, as a careless window might.
class OverfullView final : public ConverterView {
  public:
    void fieldText(EditedSide, char* dest) override { memset(dest, '1', FieldReadSize); }
    void setFieldText(EditedSide, const char*) override {}
    void setLabelText(EditedSide, const char*) override {}
    void showArrow(EditedSide) override {}
};

TEST(ReadAddressField, ReadsNothingBeyondEighteenBytes) {
    ConverterState state;
    RecordingView view(state);
    view.field[SnesSide] = std::string(18, ' ') + "8000";
    EXPECT_EQ(readAddressField(view, SnesSide), 0u);
    // 14 spaces and four digits fill the 18 bytes exactly, so the last byte is text and not a
    // terminator. With 15 spaces the final 0 falls outside and 800 is left.
    view.field[PcSide] = std::string(14, ' ') + "8000";
    EXPECT_EQ(readAddressField(view, PcSide), 0x8000u);
    view.field[PcSide] = std::string(15, ' ') + "8000";
    EXPECT_EQ(readAddressField(view, PcSide), 0x800u);

    OverfullView overfull;
    // No zero byte ends these ones, so the read has to stop by count; the parser then keeps six of
    // them.
    EXPECT_EQ(readAddressField(overfull, SnesSide), 0x111111u);
}

TEST(FormatValue, BankFormOrSixDigitsByFormatResults) {
    ConverterState state;
    state.snesAddress = 0x808000;
    state.pcAddress = 0x200;
    formatSnesValue(state);
    formatPcValue(state);
    EXPECT_STREQ(state.snesValueText, "$80:8000");
    EXPECT_STREQ(state.pcValueText, "$00:0200");

    state.formatResults = false;
    formatSnesValue(state);
    formatPcValue(state);
    EXPECT_STREQ(state.snesValueText, "808000");
    EXPECT_STREQ(state.pcValueText, "000200");
}

TEST(FormatLabel, CaptionOverBankForm) {
    char text[DisplayTextSize];
    formatLabel(text, "PC File Address", 0x200);
    EXPECT_STREQ(text, "PC File Address\r\n$00:0200");
    formatLabel(text, "SNES ExHiROM", 0xFFFFFF);
    EXPECT_STREQ(text, "SNES ExHiROM\r\n$FF:FFFF");
}

// The texts are written by hand; they must be what the printf forms give, cut where
// snprintf would cut them.
TEST(FormatValue, MatchesThePrintfForms) {
    ConverterState state;
    char expected[DisplayTextSize];
    // The widths in the printf forms are minimums, so values over 24 bits keep their extra digits:
    // 0x12345678 gives $1234:5678 or 12345678.
    for (uint32_t value : {0u, 0x9u, 0xABu, 0x8000u, 0x7E0100u, 0xFFFFFFu, 0x1000000u, 0x12345678u,
                           ForceConversion}) {
        state.snesAddress = value;
        state.formatResults = true;
        formatSnesValue(state);
        snprintf(expected, sizeof expected, "$%02X:%04X", value >> 16, value & 0xFFFF);
        EXPECT_STREQ(state.snesValueText, expected);
        state.formatResults = false;
        formatSnesValue(state);
        snprintf(expected, sizeof expected, "%06X", value);
        EXPECT_STREQ(state.snesValueText, expected);

        char text[DisplayTextSize];
        formatLabel(text, "SNES RAM", value);
        snprintf(expected, sizeof expected, "%s\r\n$%02X:%04X", "SNES RAM", value >> 16,
                 value & 0xFFFF);
        EXPECT_STREQ(text, expected);
    }
}

TEST(FormatLabel, LongCaptionIsCutToTheBuffer) {
    const std::string caption(300, 'c');
    char text[DisplayTextSize + 1];
    text[DisplayTextSize] = 'x'; // stays untouched
    formatLabel(text, caption.c_str(), 0x200);
    // One byte is kept for the terminator; the line break and the address are lost with the rest
    // of the caption.
    EXPECT_EQ(std::string(text), caption.substr(0, DisplayTextSize - 1));
    EXPECT_EQ(text[DisplayTextSize], 'x');
}

TEST(FormatValue, EveryStoredValueReadsBack) {
    ConverterState state;
    // Parsing keeps six digits, so the round trip holds only up to 0xFFFFFF. The zero padding is
    // harmless: 000001 reads back as 1.
    for (uint32_t value : {0u, 0x1u, 0x200u, 0x7E0100u, 0x8001FFu, 0xFFFFFFu}) {
        for (bool bankForm : {true, false}) {
            state.formatResults = bankForm;
            state.pcAddress = value;
            formatPcValue(state);
            EXPECT_EQ(parseAddressText(state.pcValueText), value) << state.pcValueText;
        }
    }
}

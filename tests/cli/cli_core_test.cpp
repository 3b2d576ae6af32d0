// zorvane-cli's core without a process: JSON strings, the splitting of standard input into
// lines, the result lines and their streaming order. Output is read from the buffer.
#include <gtest/gtest.h>

#include <string>

#include "cli/address_converter.h"
#include "cli/json_text.h"
#include "cli/line_input.h"
#include "cli/output_buffer.h"

// Copies by length, and empties the buffer so that the next check sees only what was written after
// this one.
static std::string taken(OutputBuffer& out) {
    std::string text(out.data, out.used);
    out.used = 0;
    return text;
}

TEST(JsonString, EscapesAndKeepsTheOutputValid) {
    const struct {
        const char* bytes;
        const char* json;
    } cases[] = {
        {"80:8000", "\"80:8000\""},
        {"a\"b\\c", "\"a\\\"b\\\\c\""},
        {"\t\r\n\b\f\x01\x1f\x7f", "\"\\t\\r\\n\\b\\f\\u0001\\u001f\x7f\""},
        {"\xC3\xA9\xE2\x82\xAC\xF0\x9F\x8E\xAE", "\"\xC3\xA9\xE2\x82\xAC\xF0\x9F\x8E\xAE\""},
        {"\xFF"
         "1",
         "\"\\ufffd1\""}, // a byte that starts nothing
        {"\xC3"
         "1",
         "\"\\ufffd1\""},                              // a character broken off
        {"\xE2\x82", "\"\\ufffd\""},                   // the text ends inside a character
        {"\xC0\xAF", "\"\\ufffd\\ufffd\""},            // overlong form
        {"\xED\xA0\x80", "\"\\ufffd\\ufffd\\ufffd\""}, // a surrogate
        {"\xF4\x90\x80\x80", "\"\\ufffd\\ufffd\\ufffd\\ufffd\""}, // above U+10FFFF
    };
    static OutputBuffer out;
    for (const auto& c : cases) {
        writeJsonString(out, c.bytes);
        EXPECT_EQ(taken(out), c.json) << c.bytes;
    }
}

TEST(JsonString, CharacterSplitBetweenPieces) {
    static OutputBuffer out;
    JsonStringWriter writer;
    beginJsonString(out, writer);
    const char euro[] = "\xE2\x82\xAC";
    for (int i = 0; i < 3; i++)
        writeJsonBytes(out, writer, euro + i, 1);
    endJsonString(out, writer);
    EXPECT_EQ(taken(out), "\"\xE2\x82\xAC\"");
}

// The buffer and the converter are static and shared by the tests, so each test calls start before
// it converts and takes its output before it ends.
class ConverterOutput : public ::testing::Test {
  protected:
    void start(EditedSide from, bool json = false) {
        ConvertSettings settings;
        settings.from = from;
        settings.json = json;
        startAddressConverter(converter, settings, out);
        // A new splitter forgets any unfinished line, which would otherwise run into the next
        // input.
        splitter = LineSplitter();
    }
    void feed(const std::string& bytes) {
        feedLines(converter, splitter, bytes.data(), bytes.size());
    }
    static OutputBuffer out;
    static AddressConverter converter;
    LineSplitter splitter;
};
// Static members of a class need this definition outside it.
OutputBuffer ConverterOutput::out;
AddressConverter ConverterOutput::converter;

TEST_F(ConverterOutput, PlainLinesPutTheEditedSideFirst) {
    start(SnesSide);
    convertAddressText(converter, "80:8000");
    convertAddressText(converter, "80:8000"); // a repeated address converts again
    EXPECT_EQ(taken(out), "SNES LoROM $80:8000 -> PC File Address $00:0200\n"
                          "SNES LoROM $80:8000 -> PC File Address $00:0200\n");
    start(PcSide);
    convertAddressText(converter, "200");
    // With the header counted, the ROM begins at file offset 0x200, so 1FF is the last header byte
    // and has no SNES address.
    convertAddressText(converter, "1FF");
    EXPECT_EQ(taken(out), "PC File Address $00:0200 -> SNES LoROM $00:8000\n"
                          "PC Invalid $00:01FF -> SNES N/A $00:0000\n");
}

TEST_F(ConverterOutput, LinesEndAtLfOrCrLfWhereverThePiecesBreak) {
    // The second line is empty and converts as $7E:0000. In the third only the CR next to the LF
    // belongs to the line end; the other stays in the line without changing the address. The last
    // line has no LF and waits for finishLines.
    const std::string input = "8000\r\n\n80:8000\r\r\n7e:0000\n$01:8000";
    const std::string expected = "SNES LoROM $00:8000 -> PC File Address $00:0200\n"
                                 "SNES RAM $7E:0000 -> ZSNES ZST $00:0C13\n"
                                 "SNES LoROM $80:8000 -> PC File Address $00:0200\n"
                                 "SNES RAM $7E:0000 -> ZSNES ZST $00:0C13\n"
                                 "SNES LoROM $01:8000 -> PC File Address $00:8200\n";
    // Tries each piece size from single bytes to the whole input, so that the breaks also fall
    // between CR and LF.
    for (size_t piece = 1; piece <= input.size(); piece++) {
        start(SnesSide);
        for (size_t at = 0; at < input.size(); at += piece)
            feed(input.substr(at, piece));
        finishLines(converter, splitter);
        EXPECT_EQ(taken(out), expected) << "pieces of " << piece;
    }
}

TEST_F(ConverterOutput, JsonEchoesTheLineWithoutItsEnd) {
    start(SnesSide, true);
    // The second line ends without LF, so its CR is text and is echoed as \r. It holds no hex
    // digit, which gives the same address as an empty line: 8257536 is 0x7E0000.
    feed("80:8000\r\n\"x\r");
    finishLines(converter, splitter);
    EXPECT_EQ(taken(out),
              "{\"input\":\"80:8000\",\"from\":\"snes\",\"type\":\"lorom\",\"header\":true,"
              "\"snes\":8421376,\"pc\":512,\"value\":\"$00:0200\",\"snesCaption\":\"SNES LoROM\","
              "\"pcCaption\":\"PC File Address\"}\n"
              "{\"input\":\"\\\"x\\r\",\"from\":\"snes\",\"type\":\"lorom\",\"header\":true,"
              "\"snes\":8257536,\"pc\":3091,\"value\":\"$00:0C13\",\"snesCaption\":\"SNES RAM\","
              "\"pcCaption\":\"ZSNES ZST\"}\n");
}

TEST_F(ConverterOutput, LongLineKeepsItsStartForTheField) {
    start(PcSide);
    feed("200" + std::string(15, ' ')); // fills the 18 bytes of the field
    // Were any of these digits counted, they would change the address 200.
    for (int i = 0; i < 1000; i++)
        feed(std::string(1000, '7')); // a megabyte more of the same line, all beyond the field
    feed("\n");
    EXPECT_EQ(taken(out), "PC File Address $00:0200 -> SNES LoROM $00:8000\n");
    // The field holds 18 bytes: digits from the 19th on do not count.
    feed(std::string(15, ' ') + "12345\n");
    // 15 spaces and "123" fill the field, so "45" is lost. 0x123 lies below 0x200, inside the
    // header, hence invalid.
    EXPECT_EQ(taken(out), "PC Invalid $00:0123 -> SNES N/A $00:0000\n");
}

// zorvane-cli's library without a process: JSON strings, numbers and bank forms, the strict
// address forms, the
// splitting of standard input into lines, the result lines and their streaming order, and
// --as-typed against the window's own conversion path, and that every type info suggests is
// a -t name. Output is read from the buffer.
#include <gtest/gtest.h>

#include <cstring>
#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "cli/address_converter.h"
#include "notation/address_forms.h"
#include "cli/json_text.h"
#include "cli/line_input.h"
#include "cli/output_buffer.h"
#include "cli/text_writers.h"
#include "cli/type_suggestion.h"
#include "notation/mapping_names.h"
#include "rom/rom_detect.h"

// Calls the text writers, the strict address reader and the converter directly and compares what
// they leave in an OutputBuffer. taken copies the used bytes and sets the count back to zero, so
// each check sees just the text written since the last one. The converter tests go through start,
// then feed with the input in pieces, then finishLines if the last line has no end, then taken.
// Their buffer and converter are static and pass from test to test, so start has to come first.
// The broadest check computes the same lines a second way, through windowPathLine, and the last
// one matches the suggested type names with the table of names.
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

// Numbers past 32 bits (a patch's declared sizes, a piece of 4 GiB) keep every digit in
// both trees, and the bank form keeps a bank past FF.
TEST(OutputWords, NumbersAndBankForms) {
    static OutputBuffer out;
    outputDecimal(out, 0);
    outputChar(out, ' ');
    // 0x100000000 is 4294967296, one past the 32-bit range; cut to 32 bits it would print as 0.
    outputDecimal(out, 0x100000000ull);
    outputChar(out, ' ');
    outputDecimal(out, UINT64_MAX);
    // With the flag false the field is null and the 7 must not show. The fields bring their own
    // leading comma.
    writeJsonNumberField(out, "size", false, 7);
    writeJsonNumberField(out, "length", true, 0x100000000ull);
    EXPECT_EQ(taken(out), "0 4294967296 18446744073709551615,\"size\":null,\"length\":4294967296");
    const struct {
        uint32_t value;
        const char* text;
    } forms[] = {{0, "$00:0000"},
                 {0xC0FFEE, "$C0:FFEE"},
                 {0x1000000, "$100:0000"},
                 {0xFFFFFFFF, "$FFFF:FFFF"}};
    // The bank is the value shifted right by 16, padded to two digits but free to grow: 0x1000000
    // gives $100:0000. The longest form, $FFFF:FFFF, is 10 characters, and the result of
    // putBankForm bounds the string, so no terminator is needed.
    for (const auto& c : forms) {
        char text[16];
        EXPECT_EQ(std::string(text, putBankForm(text, c.value)), c.text);
    }
}

// asLine is the reading where blank and comment lines are allowed; the reading as an argument is
// derived from it in the test. value counts for ReadAddress rows alone.
struct FormCase {
    std::string text;
    AddressReading asLine;
    uint32_t value;
};

// Strict forms, read whole and in pieces of every size; arguments are never skipped.
TEST(StrictForms, AcceptedRejectedAndSkipped) {
    // Without a colon up to six hex digits are taken, after an optional $ or 0x. With a colon
    // there are one or two bank digits and exactly four offset digits, and $ is the one prefix
    // allowed: $7e:0100 reads as 0x7E0100, while 0x80:8000 is rejected.
    const FormCase cases[] = {
        {"0", ReadAddress, 0},
        {"808000", ReadAddress, 0x808000},
        {"fFfFfF", ReadAddress, 0xFFFFFF},
        {"$80", ReadAddress, 0x80},
        {"0x808000", ReadAddress, 0x808000},
        {"0X7e", ReadAddress, 0x7E},
        {"80:8000", ReadAddress, 0x808000},
        {"$7e:0100", ReadAddress, 0x7E0100},
        {"0:2100", ReadAddress, 0x2100},
        {" \t$C0:FFFF\t ", ReadAddress, 0xC0FFFF},
        {"1234567", ReadRejected, 0}, // seven digits
        {"1234567890", ReadRejected, 0},
        {"0x1234567", ReadRejected, 0},
        {"zzzz", ReadRejected, 0},
        {"0x", ReadRejected, 0},
        {"$", ReadRejected, 0},
        {"0x$80", ReadRejected, 0},
        {"$0x80", ReadRejected, 0},
        {"80:800", ReadRejected, 0}, // the offset has exactly four digits
        {"80:80000", ReadRejected, 0},
        {"800:8000", ReadRejected, 0},
        {":8000", ReadRejected, 0},
        {"0x80:8000", ReadRejected, 0},
        {"80:8000:", ReadRejected, 0},
        {"80 8000", ReadRejected, 0},
        {"808000h", ReadRejected, 0},
        {"-808000", ReadRejected, 0},
        {"80\r", ReadRejected, 0}, // a lone CR is no blank
        {std::string("8\0", 2), ReadRejected, 0},
        {"", ReadSkipped, 0},
        {" \t ", ReadSkipped, 0},
        {"# 808000", ReadSkipped, 0},
        {"  ;808000", ReadSkipped, 0},
        {"808000 # note", ReadRejected, 0}, // a comment fills the line or nothing
    };
    for (const FormCase& c : cases) {
        const std::string& bytes = c.text;
        SCOPED_TRACE(bytes);
        // A preset that no row expects, so a reader that reports an address without storing it is
        // caught.
        uint32_t value = 0xDEADu;
        ASSERT_EQ(readStrictAddress(bytes.data(), bytes.size(), true, value), c.asLine);
        if (c.asLine == ReadAddress) {
            EXPECT_EQ(value, c.value);
        }
        // An argument that is blank or a comment is an error, since the user gave it on purpose in
        // place of an address.
        const AddressReading asArgument = c.asLine == ReadSkipped ? ReadRejected : c.asLine;
        EXPECT_EQ(readStrictAddress(bytes.data(), bytes.size(), false, value), asArgument);
        // Going to size + 1 makes the loop run once for the empty text too, where the scan is
        // finished without having seen a byte. A piece of the full size covers the whole text in
        // one call.
        for (size_t piece = 1; piece <= bytes.size() + 1; piece++) {
            StrictScan scan;
            startStrictScan(scan);
            for (size_t at = 0; at < bytes.size(); at += piece)
                scanStrictBytes(scan, bytes.data() + at, std::min(piece, bytes.size() - at));
            uint32_t scanned = 0xDEADu;
            // The same scan is finished twice, once under each rule, so finishing must leave its
            // state intact; scanned is compared after the second call.
            EXPECT_EQ(finishStrictScan(scan, true, scanned), c.asLine) << "pieces of " << piece;
            EXPECT_EQ(finishStrictScan(scan, false, scanned), asArgument);
            if (c.asLine == ReadAddress) {
                EXPECT_EQ(scanned, c.value);
            }
        }
    }
}

class ConverterOutput : public ::testing::Test {
  protected:
    // Leaves the mapping at the defaults of ConvertSettings, which the expected lines show as
    // LoROM with a copier header. A new splitter drops any line the previous use left unfinished.
    // out is not emptied here, so a caller has to take its text before starting again.
    void start(EditedSide from, bool json = false, bool asTyped = true) {
        ConvertSettings settings;
        settings.from = from;
        settings.json = json;
        settings.asTyped = asTyped;
        startAddressConverter(converter, settings, out);
        splitter = LineSplitter();
    }
    // A line without its end stays pending after this; it gives a result when a later piece ends
    // it or finishLines is called.
    void feed(const std::string& bytes) {
        feedLines(converter, splitter, bytes.data(), bytes.size());
    }
    static OutputBuffer out;
    static AddressConverter converter;
    LineSplitter splitter;
};
OutputBuffer ConverterOutput::out;
AddressConverter ConverterOutput::converter;

TEST_F(ConverterOutput, PlainLinesPutTheEditedSideFirst) {
    start(SnesSide);
    convertAddressText(converter, "80:8000");
    convertAddressText(converter, "80:8000"); // a repeated address converts again
    EXPECT_EQ(taken(out), "SNES LoROM $80:8000 -> PC File Address $00:0200\n"
                          "SNES LoROM $80:8000 -> PC File Address $00:0200\n");
    // The header is taken off first: 0x200 - 0x200 is offset 0, which is $00:8000. 0x1FF still
    // lies inside the header, so it has no SNES address.
    start(PcSide);
    convertAddressText(converter, "200");
    convertAddressText(converter, "1FF");
    EXPECT_EQ(taken(out), "PC File Address $00:0200 -> SNES LoROM $00:8000\n"
                          "PC Invalid $00:01FF -> SNES N/A $00:0000\n");
}

TEST_F(ConverterOutput, LinesEndAtLfOrCrLfWhereverThePiecesBreak) {
    // The empty second line converts as address 0, which is shown as the RAM at $7E:0000. In the
    // third line one CR belongs to the line end and the other stays in the text, where the
    // as-typed reading passes over it. The last line has no end and needs finishLines.
    const std::string input = "8000\r\n\n80:8000\r\r\n7e:0000\n$01:8000";
    const std::string expected = "SNES LoROM $00:8000 -> PC File Address $00:0200\n"
                                 "SNES RAM $7E:0000 -> ZSNES ZST $00:0C13\n"
                                 "SNES LoROM $80:8000 -> PC File Address $00:0200\n"
                                 "SNES RAM $7E:0000 -> ZSNES ZST $00:0C13\n"
                                 "SNES LoROM $01:8000 -> PC File Address $00:8200\n";
    // Pieces of one byte put CR and LF into different calls, so the splitter has to hold a CR back
    // until it knows what follows.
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
    // The CR after x is followed by no LF, so it is text and is echoed as \r. The text has no hex
    // digit and reads as 0, giving 8257536 (0x7E0000) and 3091 (0xC13), as an empty line would.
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
    for (int i = 0; i < 1000; i++)
        feed(std::string(1000, '7')); // a megabyte more of the same line, all beyond the field
    feed("\n");
    EXPECT_EQ(taken(out), "PC File Address $00:0200 -> SNES LoROM $00:8000\n");
    // The field holds 18 bytes: digits from the 19th on do not count.
    feed(std::string(15, ' ') + "12345\n");
    // No new start comes before this line, so it also shows that the held text of the long line is
    // gone. 15 blanks leave room for 3 digits, and 0x123 is below the 0x200 bytes of the header,
    // hence no SNES address.
    EXPECT_EQ(taken(out), "PC Invalid $00:0123 -> SNES N/A $00:0000\n");
}

TEST_F(ConverterOutput, StrictLinesLongerThanTheHeldStart) {
    const std::string blanks(3 * HeldAddressSize, ' ');
    // The held start looks like a good address followed by blanks; the x that spoils it comes far
    // beyond, so the whole line must be scanned before the verdict.
    const std::string junk = "80:8000" + blanks + "x";
    start(SnesSide, true, false);
    for (const std::string& line : {blanks + "$80:8000" + blanks, "#" + blanks, junk}) {
        for (size_t at = 0; at < line.size(); at += 1000)
            feed(line.substr(at, 1000));
        feed("\n");
    }
    // The comment line is skipped without being counted; the junk line is the one rejection.
    EXPECT_EQ(converter.rejected, 1u);
    const std::string got = taken(out);
    const std::string first =
        "{\"input\":\"" + blanks + "$80:8000" + blanks +
        "\",\"from\":\"snes\",\"type\":\"lorom\",\"header\":true,\"snes\":8421376,\"pc\":512,"
        "\"value\":\"$00:0200\",\"snesCaption\":\"SNES LoROM\",\"pcCaption\":\"PC File "
        "Address\",\"region\":\"rom\"}\n";
    EXPECT_EQ(got, first + "{\"input\":\"" + junk + "\",\"error\":\"not an address\"}\n");
}

// Has a buffer of its own, so building an expected text does not disturb the output under test. It
// takes the length from the string, so NUL bytes are written too. Expected lines made with it use
// the same writer as the converter; the fixed texts of the JsonString tests are what pin the
// escaping itself.
static std::string jsonText(const std::string& bytes) {
    static OutputBuffer buffer;
    JsonStringWriter writer;
    beginJsonString(buffer, writer);
    writeJsonBytes(buffer, writer, bytes.data(), bytes.size());
    endJsonString(buffer, writer);
    return taken(buffer);
}

// A line that is blank, or a comment, beyond the held start is skipped in both modes, as it
// is whole; one whose blanks run past the held start before text is echoed byte for byte.
TEST_F(ConverterOutput, BlanksBeyondTheHeldStartGiveOneAnswerInBothModes) {
    // Runs of 1 to 7 spaces alternate with 0 to 2 tabs, beginning with one space, then two spaces
    // and a tab. The uneven pattern shows up blanks that are lost, swapped or replaced by a mere
    // count when they are echoed.
    std::string blanks;
    for (size_t i = 0; blanks.size() < 2 * HeldAddressSize + 1000; i++)
        blanks += std::string(i % 7 + 1, ' ') + std::string(i % 3, '\t');
    const struct {
        std::string line;
        const char* plain; // the result, "" for none
        // nullptr marks a line that gives no JSON either. A rejected line differs: plain output
        // stays empty, but JSON gets an object with the error.
        const char* jsonTail;
        uint64_t rejected;
    } cases[] = {
        {blanks, "", nullptr, 0},
        {blanks + "#x", "", nullptr, 0},
        {blanks + ";" + blanks, "", nullptr, 0},
        {blanks + "$80:8000\t", "SNES LoROM $80:8000 -> PC File Address $00:0200\n",
         ",\"from\":\"snes\",\"type\":\"lorom\",\"header\":true,\"snes\":8421376,\"pc\":512,"
         "\"value\":\"$00:0200\",\"snesCaption\":\"SNES LoROM\",\"pcCaption\":\"PC File "
         "Address\",\"region\":\"rom\"}\n",
         0},
        {blanks + "zz", "", ",\"error\":\"not an address\"}\n", 1},
    };
    for (const auto& c : cases) {
        for (const bool json : {false, true}) {
            SCOPED_TRACE(std::string(json ? "json " : "plain ") + c.line.substr(blanks.size(), 8));
            // The second size holds the line and its LF in a single call, the first spreads them
            // over many.
            for (const size_t piece : {size_t(1000), c.line.size() + 1}) {
                start(SnesSide, json, false);
                const std::string input = c.line + "\n";
                for (size_t at = 0; at < input.size(); at += piece)
                    feed(input.substr(at, piece));
                EXPECT_EQ(converter.rejected, c.rejected) << "pieces of " << piece;
                const std::string expected = !json ? c.plain
                                             : c.jsonTail == nullptr
                                                 ? ""
                                                 : "{\"input\":" + jsonText(c.line) + c.jsonTail;
                EXPECT_EQ(taken(out), expected) << "pieces of " << piece;
            }
        }
    }
}

// The window's path for one address, as zorvane-cli took it before it called the core:
// the text typed into a view's field, the forced conversion with its re-entry, and the
// result line made from the labels and the other field.
class WindowPathView final : public ConverterView {
  public:
    // Keeps a reference, so the state has to outlive the view.
    explicit WindowPathView(ConverterState& state) : state_(state) {}
    // Both arrays are indexed by EditedSide, so its two values have to be 0 and 1.
    std::string field[2];
    std::string label[2];
    // The text ends at the first NUL, as in a real text field, and is cut to FieldReadSize - 1
    // bytes, so dest needs FieldReadSize bytes with the terminator.
    void fieldText(EditedSide side, char* dest) override {
        const std::string& text = field[side];
        const size_t length = std::min(strlen(text.c_str()), size_t(FieldReadSize - 1));
        memcpy(dest, text.data(), length);
        dest[length] = '\0';
    }
    // Writing a field starts a conversion from that side, as a change in the window would. Nothing
    // here breaks the cycle between the two fields, so the conversion functions have to end it
    // themselves.
    void setFieldText(EditedSide side, const char* text) override {
        field[side] = text;
        if (side == SnesSide)
            convertFromSnes(state_, *this);
        else
            convertFromPc(state_, *this);
    }
    void setLabelText(EditedSide side, const char* text) override { label[side] = text; }
    void showArrow(EditedSide) override {}

  private:
    ConverterState& state_;
};

static std::string captionOf(const std::string& label) {
    return label.substr(0, label.find("\r\n"));
}

// A label is a caption, CR LF and an address: "SNES LoROM\r\n$80:8000" becomes "SNES LoROM
// $80:8000". The label must contain the break, as the part after it is found by its position.
static std::string labelLine(const std::string& label) {
    const size_t lineBreak = label.find("\r\n");
    return label.substr(0, lineBreak) + " " + label.substr(lineBreak + 2);
}

// Indexed by RomType, so the order has to follow that enum and there has to be a name for each
// value below RomTypeCount.
static const char* const TypeNames[] = {"lorom",   "lorom-upper", "hirom",     "exlorom",
                                        "exhirom", "zsnes-ram",   "zsnes-vram"};

static std::string windowPathLine(const ConvertSettings& settings, const std::string& text) {
    // State and view live on between calls, so what the last line left is still there; the source
    // field, its address and the settings are therefore set anew for each line.
    static ConverterState state;
    static WindowPathView view(state);
    state.romType = settings.mapping.romType;
    state.includeCopierHeader = settings.mapping.options.includeCopierHeader;
    state.formatResults = settings.formatResults;
    const EditedSide from = settings.from;
    const EditedSide to = from == SnesSide ? PcSide : SnesSide;
    view.field[from] = text.substr(0, DisplayTextSize - 1);
    if (from == SnesSide) {
        // Overwrites the address remembered from the last line, so that a line repeating it is
        // converted again and not taken as unchanged.
        state.snesAddress = ForceConversion;
        convertFromSnes(state, view);
    } else {
        state.pcAddress = ForceConversion;
        convertFromPc(state, view);
    }
    if (!settings.json)
        return labelLine(view.label[from]) + " -> " + labelLine(view.label[to]) + "\n";
    // The echo uses the whole text, though the field got just its first DisplayTextSize - 1 bytes.
    // As-typed JSON has no region field, unlike the strict form.
    return "{\"input\":" + jsonText(text) + ",\"from\":\"" + (from == SnesSide ? "snes" : "pc") +
           "\",\"type\":\"" + TypeNames[settings.mapping.romType] +
           "\",\"header\":" + (settings.mapping.options.includeCopierHeader ? "true" : "false") +
           ",\"snes\":" + std::to_string(state.snesAddress) +
           ",\"pc\":" + std::to_string(state.pcAddress) + ",\"value\":" + jsonText(view.field[to]) +
           ",\"snesCaption\":" + jsonText(captionOf(view.label[SnesSide])) +
           ",\"pcCaption\":" + jsonText(captionOf(view.label[PcSide])) + "}\n";
}

// Lines as scripts and careless files hold them: addresses in every spelling, junk, blanks,
// comments, NUL and UTF-8 bytes, lines past the 18 bytes a field reads and past the held
// start, ending in LF or CR LF.
static std::string sampleLines(std::mt19937& random, std::vector<std::string>& lines) {
    // There is no LF here, so a generated line can't split in two. The length used below is sizeof
    // less one, which drops the terminator but keeps the NUL inside. C3 and A9 are drawn as single
    // bytes, so broken UTF-8 turns up as well as whole characters.
    static const char alphabet[] = "0123456789abcdefABCDEF$:xX #;\tzG\r\0\xC3\xA9";
    std::string input;
    for (int i = 0; i < 3000; i++) {
        std::string line;
        const uint32_t kind = random() % 10;
        char text[32];
        const uint32_t address = random() & 0xFFFFFF;
        if (kind < 3) {
            // For 0x002100 the three spellings are 002100, $00:2100 and 0:2100. The first format
            // reads one value, so it gets the whole address and leaves the second unused.
            snprintf(text, sizeof text,
                     kind == 0   ? "%06X"
                     : kind == 1 ? "$%02X:%04X"
                                 : "%X:%04X",
                     kind == 0 ? address : address >> 16, address & 0xFFFF);
            line = text;
        } else {
            // Kind 9 goes up to nearly twice the held start, the others up to 39 bytes; a length
            // of 0 gives an empty line.
            const size_t length = kind == 9 ? random() % (2 * HeldAddressSize) : random() % 40;
            for (size_t j = 0; j < length; j++)
                line += alphabet[random() % (sizeof alphabet - 1)];
        }
        while (!line.empty() && line.back() == '\r')
            line.pop_back(); // it would join the line end
        lines.push_back(line);
        input += line + (random() % 2 ? "\n" : "\r\n");
    }
    return input;
}

TEST_F(ConverterOutput, AsTypedGivesTheWindowPathsLinesForEverySetting) {
    // A fixed seed, so lines and piece sizes are the same in each run and a failure can be
    // repeated.
    std::mt19937 random(8);
    std::vector<std::string> lines;
    const std::string input = sampleLines(random, lines);
    for (EditedSide from : {SnesSide, PcSide}) {
        for (uint32_t type = 0; type < RomTypeCount; type++) {
            // The three bits stand for header, formatted results and JSON; flags 5, for instance,
            // is JSON with a header and unformatted results.
            for (int flags = 0; flags < 8; flags++) {
                ConvertSettings settings;
                settings.from = from;
                settings.mapping.romType = static_cast<RomType>(type);
                settings.mapping.options.includeCopierHeader = flags & 1;
                settings.formatResults = flags & 2;
                settings.json = flags & 4;
                settings.asTyped = true;
                SCOPED_TRACE(testing::Message()
                             << "from " << from << " type " << type << " flags " << flags);
                std::string expected;
                for (const std::string& line : lines)
                    expected += windowPathLine(settings, line);
                startAddressConverter(converter, settings, out);
                splitter = LineSplitter();
                const size_t piece = 1 + random() % 9000;
                std::string got;
                for (size_t at = 0; at < input.size(); at += piece) {
                    feed(input.substr(at, piece));
                    // Emptying the buffer after each piece means the output for the whole input
                    // need not fit in it at once.
                    got += taken(out);
                }
                finishLines(converter, splitter);
                got += taken(out);
                ASSERT_EQ(got, expected);
            }
        }
    }
}

// info suggests the detection's type for any map mode, cartridge type and size, an extended
// place's type, or a chip's mapper: each must be a name -t takes, for that same mapping.
TEST(TypeNames, EverySuggestionOfInfoIsATypeName) {
    constexpr uint32_t ByteValues = 256;
    const uint64_t sizes[] = {0x100000, 0x600000}; // below and above the extended threshold
    bool suggested[RomTypeCount] = {};
    // Set by hand because these also come from an extended place, not just from the decision tried
    // below.
    suggested[ExLoRom] = suggested[ExHiRom] = true;
    for (uint64_t size : sizes) {
        for (uint32_t mapMode = 0; mapMode < ByteValues; mapMode++) {
            for (uint32_t cartType = 0; cartType < ByteValues; cartType++) {
                RomType type = LoRom;
                RomNotice notice = NoNotice;
                decideRomType(static_cast<uint8_t>(mapMode), static_cast<uint8_t>(cartType), size,
                              type, notice);
                // The bound has to hold before type is used as an index into suggested. The check
                // after it relies on the savestate types coming last in the enum, from ZsnesRam
                // on.
                ASSERT_LT(type, RomTypeCount) << mapMode << " " << cartType;
                ASSERT_LT(type, ZsnesRam) << "a savestate type for an image";
                suggested[type] = true;
            }
        }
    }
    for (uint32_t type = 0; type < RomTypeCount; type++) {
        if (!suggested[type])
            continue;
        // The name goes out through the suggestion and back through the lookup of -t; the row
        // found must carry the type it started from and must not be a mapper row.
        const char* name = suggestedTypeName(static_cast<RomType>(type), SuggestMapping);
        ASSERT_NE(name, nullptr) << type;
        const RomTypeName* row = findTypeName(name);
        ASSERT_NE(row, nullptr) << name;
        EXPECT_FALSE(row->mapper) << name;
        EXPECT_EQ(row->type, static_cast<RomType>(type)) << name;
    }
    const struct {
        SuggestedChip chip;
        MapperType mapper;
    } chips[] = {{SuggestSa1, Sa1Mapper},
                 {SuggestSuperFx, SuperFxMapper},
                 {SuggestSdd1, Sdd1Mapper},
                 {SuggestSpc7110, Spc7110Mapper}};
    for (const auto& c : chips) {
        // HiRom is passed for all four chips, so the chip alone has to pick the name, and the row
        // is judged by its mapper.
        const char* name = suggestedTypeName(HiRom, c.chip);
        ASSERT_NE(name, nullptr) << c.chip;
        const RomTypeName* row = findTypeName(name);
        ASSERT_NE(row, nullptr) << name;
        EXPECT_TRUE(row->mapper) << name;
        EXPECT_EQ(row->mapperType, c.mapper) << name;
    }
}

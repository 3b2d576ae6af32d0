// What zorvane-cli does with the bytes around its input (native tree): a UTF-8 byte-order
// mark is skipped (the filter copies it), UTF-16 text is refused with one message, and
// rejected text and file names reach the terminal with their control and invalid bytes
// escaped.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/cli_runner.h"
#include "tests/support/scratch_folder.h"

namespace {

// Runs the command-line tool on awkward input and compares exit status, standard output and
// standard error with exact expected bytes. The checks on standard input and arguments are rows of
// a table that expectCases goes through with run. The file-name test works in a scratch folder
// through runIn, first on names that do not exist and then on one it has written.
const std::string Mark = "\xEF\xBB\xBF";
// The default settings count a copier header of 0x200 bytes, so $80:8000, the start of the ROM,
// lands at 0x200 in the file.
const std::string RomLine = "SNES LoROM $80:8000 -> PC File Address $00:0200\n";
const std::string Utf16Message =
    "zorvane-cli: standard input is UTF-16 text; convert it to UTF-8 first (iconv -f UTF-16 "
    "-t UTF-8, or in PowerShell: Out-File -Encoding utf8)\n";

struct Case {
    std::vector<std::string> args;
    std::string input;
    int status;
    std::string out;
    std::string err;
};

std::string joined(const std::vector<std::string>& args) {
    std::string shown;
    for (const std::string& a : args)
        shown += a + " ";
    return shown;
}

// EXPECT goes on after a mismatch, so one run reports the failing rows together; joined names the
// arguments of the row that failed.
void expectCases(const std::vector<Case>& cases) {
    for (const Case& c : cases) {
        const RunResult r = run(c.args, c.input);
        EXPECT_EQ(r.status, c.status) << joined(c.args);
        EXPECT_EQ(r.out, c.out) << joined(c.args);
        EXPECT_EQ(r.err, c.err) << joined(c.args);
    }
}

// A stream that holds nothing but a mark counts as empty: no output and status 0. In the JSON row
// 8421376 is 0x808000 and 512 is 0x200, the same pair as in RomLine.
TEST(CliInputHygiene, ByteOrderMarks) {
    expectCases({
        {{"snes2pc", "-"}, Mark + "80:8000\r\n# note\n", 0, RomLine, ""},
        {{"snes2pc", "--json", "-"},
         Mark + "80:8000\n",
         0,
         "{\"input\":\"80:8000\",\"from\":\"snes\",\"type\":\"lorom\",\"header\":true,"
         "\"snes\":8421376,\"pc\":512,\"value\":\"$00:0200\",\"snesCaption\":\"SNES LoROM\","
         "\"pcCaption\":\"PC File Address\",\"region\":\"rom\"}\n",
         ""},
        {{"snes2pc", "-"}, Mark, 0, "", ""},
        // Only the first mark of the stream is one; a later one is text.
        {{"snes2pc", "-"},
         Mark + Mark + "8000\n",
         1,
         "",
         "zorvane-cli: line 1: not an address: '\xEF\xBB\xBF"
         "8000'\n"},
        // The start of a mark that goes on as something else is text too.
        {{"snes2pc", "-"},
         "\xEF\xBB"
         "8000\n",
         1,
         "",
         "zorvane-cli: line 1: not an address: '\\xEF\\xBB8000'\n"},
        {{"snes2pc", "--filter"}, Mark + "lda $808000\n", 0, Mark + "lda $00:0200\n", ""},
    });
}

TEST(CliInputHygiene, Utf16IsRefused) {
    // The length is passed because the text holds NULs, which would end a plain C string. The
    // literals are split because \xFE would take a following 8 as one more hex digit, and \0 a
    // following 0 as one more octal digit.
    const std::string little = std::string("\xFF\xFE"
                                           "8\0"
                                           "0\0"
                                           "\n\0",
                                           8);
    const std::string big = std::string("\xFE\xFF\0"
                                        "8\0"
                                        "0\0\n",
                                        8);
    for (const std::string& input : {little, big, std::string("\xFF\xFE")}) {
        // The argument before "-" is still converted and printed, so the refusal loses just what
        // standard input would have given.
        expectCases({
            {{"snes2pc", "-"}, input, 1, "", Utf16Message},
            {{"pc2snes", "--json", "80:8000", "-"},
             input,
             1,
             "{\"input\":\"80:8000\",\"from\":\"pc\",\"type\":\"lorom\",\"header\":true,"
             "\"snes\":null,\"pc\":null,\"value\":\"$00:0000\",\"snesCaption\":\"SNES N/A\","
             "\"pcCaption\":\"PC Invalid\",\"region\":\"invalid\"}\n",
             Utf16Message},
            {{"snes2pc", "--filter"}, input, 1, "", Utf16Message},
        });
    }
}

// C2 9B is well-formed UTF-8 but encodes the control U+009B, so both its bytes are escaped, while
// C3 A9 is a printable letter. A bad option value ends with status 2, rejected data with 1.
TEST(CliInputHygiene, RejectedTextIsEscaped) {
    expectCases({
        // A terminal title sequence, invalid bytes and a C1 control; valid UTF-8 stays.
        {{"snes2pc", "-"},
         "\x1B]0;title\x07\n\xFF\xC0\xAF\n\xC2\x9B"
         "2J\n\xC3\xA9\x7F\n",
         1,
         "",
         "zorvane-cli: line 1: not an address: '\\x1B]0;title\\x07'\n"
         "zorvane-cli: line 2: not an address: '\\xFF\\xC0\\xAF'\n"
         "zorvane-cli: line 3: not an address: '\\xC2\\x9B2J'\n"
         "zorvane-cli: line 4: not an address: '\xC3\xA9\\x7F'\n"},
        {{"snes2pc", "\x1B[2J"}, "", 1, "", "zorvane-cli: not an address: '\\x1B[2J'\n"},
        {{"cheat", "\x1B[2J"}, "", 1, "", "zorvane-cli: not a cheat code: '\\x1B[2J'\n"},
        {{"snes2pc", "-t", "\x1B[2J", "8000"},
         "",
         2,
         "",
         "zorvane-cli: unknown type '\\x1B[2J' (see 'zorvane-cli snes2pc --help')\n"},
    });
}

class CliFileNames : public ScratchFolder {};

// The table has to run before write creates the odd file, since its rows expect the open to fail.
TEST_F(CliFileNames, NamesInMessagesAreEscapedWhenTheyNeedIt) {
    const std::string odd = "a\x1B[2Jb\xFF.sfc";
    // The quotes belong to the escaped form; a name that needs no escape is printed without them.
    const std::string shown = "'a\\x1B[2Jb\\xFF.sfc'";
    const std::string plain = "\xC3\xA9 game.sfc"; // nothing to escape: as it is
    const struct {
        std::vector<std::string> args;
        std::string err;
    } cases[] = {
        {{"detect", odd},
         "zorvane-cli: " + shown + ": Could not access ROM! (No such file or directory)\n"},
        {{"info", odd}, "zorvane-cli: " + shown + ": No such file or directory\n"},
        {{"patch", odd},
         "zorvane-cli: " + shown + ": cannot open the patch (No such file or directory)\n"},
        {{"patch", "--source", odd, "x.ips"},
         "zorvane-cli: " + shown + ": cannot open the source (No such file or directory)\n"},
        {{"detect", plain},
         "zorvane-cli: " + plain + ": Could not access ROM! (No such file or directory)\n"},
    };
    for (const auto& c : cases) {
        const RunResult r = runIn(dir, c.args);
        EXPECT_EQ(r.status, 1) << joined(c.args);
        EXPECT_EQ(r.err, c.err) << joined(c.args);
    }
    // info's file: line, and patch's heading over each of several patches.
    write(odd, std::vector<uint8_t>(0x8000, 0));
    // rfind from position 0 can match at the start alone, so this is a starts-with test; the rest
    // of the output is left unchecked.
    const RunResult info = runIn(dir, {"info", odd});
    EXPECT_EQ(info.out.rfind("file:           " + shown + "\n", 0), 0u) << info.out;
    const RunResult patch = runIn(dir, {"patch", odd, odd});
    EXPECT_EQ(patch.out.rfind(shown + ":\n", 0), 0u) << patch.out;
}

} // namespace

// zorvane-cli's plain output as people read and pipe it (native tree): the address as read
// beside a label that names another, captions without a number, --raw and --values.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/cli_runner.h"

static std::string joined(const std::vector<std::string>& args) {
    std::string shown;
    for (const std::string& a : args)
        shown += a + " ";
    return shown;
}

struct OutputCase {
    std::vector<std::string> args;
    std::string input; // standard input
    std::string out;
};

static void expectOutputs(const std::vector<OutputCase>& cases) {
    for (const OutputCase& c : cases) {
        const RunResult r = run(c.args, c.input);
        EXPECT_EQ(r.status, 0) << joined(c.args) << r.err;
        EXPECT_EQ(r.out, c.out) << joined(c.args);
        EXPECT_EQ(r.err, "") << joined(c.args);
    }
}

static const std::string RomLine = "SNES LoROM $80:8000 -> PC File Address $00:0200\n";

TEST(CliPresentation, PlainLinesKeepTheAddressAsRead) {
    expectOutputs({
        // Every strict form of one ROM address: the label names it, so nothing is added.
        {{"snes2pc", "80:8000", "$80:8000", "808000", "$808000", "0x808000", "-"},
         " 80:8000\r\n",
         RomLine + RomLine + RomLine + RomLine + RomLine + RomLine},
        // Mirrors, registers below 8000 and reserved banks name another address.
        {{"snes2pc", "80:0123", "-t", "hirom", "25:6123", "2100", "80:2100"},
         "",
         "SNES RAM $7E:0123 (read $80:0123) -> ZSNES ZST $00:0D36\n"
         "SNES Reserved $00:6123 (read $25:6123) -> PC N/A\n"
         "SNES INIDISP $00:2100 -> PC N/A\n"
         "SNES INIDISP $00:2100 (read $80:2100) -> PC N/A\n"},
        {{"snes2pc", "--raw", "80:0123", "C0:1234"},
         "",
         "SNES RAM 7E0123 (read 800123) -> ZSNES ZST 000D36\n"
         "SNES LoROM C01234 -> PC File Address 201434\n"},
        {{"pc2snes", "-t", "hirom", "200", "400200"},
         "",
         "PC File Address $00:0200 -> SNES HiROM $C0:0000\n"
         "PC Invalid $40:0200 -> SNES N/A\n"},
        {{"cheat", "8021000F", "3C6D-4DDD"},
         "",
         "Pro Action Replay 8021000F: $0F at SNES INIDISP $00:2100 (read $80:2100) -> PC N/A\n"
         "Game Genie 3C6D-4DDD: $EA at " +
             RomLine},
        // --as-typed keeps the earlier lines exactly.
        {{"snes2pc", "--as-typed", "--raw", "80:0123", "2100"},
         "",
         "SNES RAM $7E:0123 -> ZSNES ZST $00:0D36\n"
         "SNES INIDISP $00:2100 -> PC N/A $00:0000\n"},
    });
}

TEST(CliPresentation, ValuesOnlyGivesOneLinePerAddress) {
    expectOutputs({
        {{"snes2pc", "--values", "80:8000", "2100", "80:0123", "-"},
         "# a comment\n$C0:1234\n",
         "$00:0200\n\n$00:0D36\n$20:1434\n"},
        {{"pc2snes", "--values", "--raw", "-t", "hirom", "200", "400200"}, "", "C00000\n\n"},
        {{"snes2pc", "--values", "--as-typed", "2100"}, "", "$00:0000\n"},
    });
}

TEST(CliPresentation, ValuesOnlyMistakes) {
    const struct {
        std::vector<std::string> args;
        int status;
        const char* err;
    } cases[] = {
        {{"snes2pc", "--values", "--json", "8000"},
         2,
         "zorvane-cli: --values writes text, not --json (see 'zorvane-cli snes2pc --help')\n"},
        {{"pc2snes", "--values", "--filter"},
         2,
         "zorvane-cli: --filter writes the text, not --values (see 'zorvane-cli pc2snes "
         "--help')\n"},
        // A rejected address gives no line, as in plain output.
        {{"snes2pc", "--values", "zz", "8000"}, 1, "zorvane-cli: not an address: 'zz'\n"},
    };
    for (const auto& c : cases) {
        const RunResult r = run(c.args);
        EXPECT_EQ(r.status, c.status) << joined(c.args);
        EXPECT_EQ(r.err, c.err) << joined(c.args);
    }
}

// zorvane-cli as a program (native tree) with the added mappers, cheat and map: results and
// record shapes, the SA-1 options and their usage errors, malformed codes skipped with exit
// status 1, and the map's runs checked against snes2pc of their first addresses.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/cli_runner.h"

// Checks conversions, cheat codes and memory maps by running the command-line program and
// comparing its exit status and both output streams with exact text. Rows of arguments, status and
// expected output go through expectRuns, which also wants standard error empty after status 0; the
// tests of rejected input keep tables or loops of their own, because there the error stream is
// part of the result. The map comparison has no fixed text: it takes fields out of the map's JSON
// records with jsonNumber and jsonText, builds addresses from them and hands those to a second
// command, so the two subcommands check each other.
struct ProgramCase {
    std::vector<std::string> args;
    int status;
    const char* out;
};

// Failures here are EXPECTs, so one wrong row does not hide the rows after it. The standard error
// text is printed with a wrong status, which usually tells why the program refused the arguments.
static void expectRuns(const std::vector<ProgramCase>& cases) {
    for (const ProgramCase& c : cases) {
        std::string line;
        for (const std::string& a : c.args)
            line += a + " ";
        // Ties the argument list to whatever fails in this iteration, so the output checks need no
        // message of their own; the trace ends with the iteration.
        SCOPED_TRACE(line);
        const RunResult r = run(c.args);
        EXPECT_EQ(r.status, c.status) << r.err;
        EXPECT_EQ(r.out, c.out);
        if (c.status == 0) {
            EXPECT_EQ(r.err, "");
        }
    }
}

// The SA-1 rows show that a bank value selects a 1 MB block but moves the LoROM windows only when
// its bit 7 is set. With 04,05,06,07, C0:0000 gives block 4, PC $40:0000, while 00:8000 and
// 80:8000 stay at blocks 0 and 2. With 82,83,80,81 the third value holds block 0, so PC 0 comes
// back as $80:8000, and PC $40:0000 is invalid because no value names block 4. For BW-RAM,
// --bmaps=3 puts 00:6000 at 3 * $2000 = $6000.
TEST(CliMappers, ConversionsUnderTheAddedTypes) {
    // Rows without --no-header count a $200 byte header: DF:FFFF under superfx becomes $1FFFFF +
    // $200 = 2097663, and norom has no address for PC $1FF, the last header byte. The S-DD1 row
    // reads D0:1234 through the second bank value, 5, giving $50:1234. In the SPC7110 row the
    // values 2,0,7 leave out block 1, so PC $20:0000 is invalid although $10:0000, in block 0, is
    // found at $E0:0000.
    expectRuns({
        {{"snes2pc", "-t", "sa1", "--sa1-banks=04,05,06,07", "--no-header", "00:8000", "80:8000",
          "C0:0000"},
         0,
         "SNES SA-1 $00:8000 -> PC File Address $00:0000\n"
         "SNES SA-1 $80:8000 -> PC File Address $20:0000\n"
         "SNES SA-1 $C0:0000 -> PC File Address $40:0000\n"},
        {{"pc2snes", "--sa1-banks", "82,83,80,81", "-tsa1", "--no-header", "0", "400000"},
         0,
         "PC File Address $00:0000 -> SNES SA-1 $80:8000\n"
         "PC Invalid $40:0000 -> SNES N/A $00:0000\n"},
        {{"snes2pc", "--bmaps=3", "-t", "sa1", "00:6000", "00:2224", "80:3010"},
         0,
         "SNES BW-RAM $00:6000 -> PC SRAM Offset $00:6000\n"
         "SA-1 BMAPS $00:2224 -> PC N/A $00:0000\n"
         "SNES I-RAM $80:3010 -> I-RAM Offset $00:0010\n"},
        {{"snes2pc", "-t", "superfx", "--json", "--raw", "00:3030", "DF:FFFF"},
         0,
         "{\"input\":\"00:3030\",\"from\":\"snes\",\"type\":\"superfx\",\"header\":true,"
         "\"snes\":12336,\"pc\":null,\"value\":\"000000\",\"snesCaption\":\"GSU SFRL\","
         "\"pcCaption\":\"PC N/A\",\"region\":\"register\"}\n"
         "{\"input\":\"DF:FFFF\",\"from\":\"snes\",\"type\":\"superfx\",\"header\":true,"
         "\"snes\":14680063,\"pc\":2097663,\"value\":\"2001FF\",\"snesCaption\":\"SNES SuperFX\","
         "\"pcCaption\":\"PC File Address\",\"region\":\"rom\"}\n"},
        {{"pc2snes", "-t", "superfx", "--no-header", "1FFFFF", "200000"},
         0,
         "PC File Address $1F:FFFF -> SNES SuperFX $3F:FFFF\n"
         "PC Invalid $20:0000 -> SNES N/A $00:0000\n"},
        {{"pc2snes", "-t", "norom", "1FF", "200", "7E0200"},
         0,
         "PC Invalid $00:01FF -> SNES N/A $00:0000\n"
         "PC File Address $00:0200 -> SNES NoROM $00:0000\n"
         "PC File Address $7E:0200 -> SNES NoROM $7E:0000\n"},
        {{"snes2pc", "-t", "sdd1", "--sdd1-banks=4,5,06,7", "--no-header", "80:8000", "D0:1234",
          "00:4805"},
         0,
         "SNES S-DD1 $80:8000 -> PC File Address $00:0000\n"
         "SNES S-DD1 $D0:1234 -> PC File Address $50:1234\n"
         "S-DD1 Bank D0-DF $00:4805 -> PC N/A $00:0000\n"},
        {{"pc2snes", "-t", "spc7110", "--spc7110-banks=2,0,7", "--no-header", "0FFFFF", "100000",
          "200000"},
         0,
         "PC File Address $0F:FFFF -> SNES SPC7110 $CF:FFFF\n"
         "PC File Address $10:0000 -> SNES SPC7110 $E0:0000\n"
         "PC Invalid $20:0000 -> SNES N/A $00:0000\n"},
        // A later -t replaces an added mapper, and the seven types answer as before.
        {{"snes2pc", "-t", "sa1", "-t", "hirom", "C0:0000"},
         0,
         "SNES HiROM $C0:0000 -> PC File Address $00:0200\n"},
    });
}

// The accepted row at the end marks the limits the mistakes go past. Bank value 87 has bit 7 set
// and block 7, so 00:8000 moves to $70:0000; --bmaps=31 puts 00:7FFF at 31 * $2000 + $1FFF =
// $3FFFF.
TEST(CliMappers, Sa1OptionsAreCheckedAsUsage) {
    // An option of an added mapper is valid only with that mapper as the final type, which is why
    // -t sa1 followed by -t lorom still refuses --bmaps. Bank lists need the exact number of
    // values, separated by commas and without gaps. Bank values are hexadecimal but --bmaps is
    // decimal: 1F is refused although 31 is allowed.
    const std::vector<std::vector<std::string>> mistakes = {
        {"snes2pc", "--sa1-banks=00,01,02,03", "8000"}, // no -t sa1
        {"snes2pc", "-t", "superfx", "--bmaps=1", "8000"},
        {"snes2pc", "-t", "sa1", "-t", "lorom", "--bmaps=1", "8000"},
        {"snes2pc", "-t", "sa1", "--sa1-banks=00,01,02", "8000"},
        {"snes2pc", "-t", "sa1", "--sa1-banks=00,01,02,03,04", "8000"},
        {"snes2pc", "-t", "sa1", "--sa1-banks=00,01,02,08", "8000"}, // bit 3
        {"snes2pc", "-t", "sa1", "--sa1-banks=00,01,02,C0", "8000"}, // bit 6
        {"snes2pc", "-t", "sa1", "--sa1-banks=00,01,,03", "8000"},
        {"snes2pc", "-t", "sa1", "--sa1-banks=000,01,02,03", "8000"},
        {"snes2pc", "-t", "sa1", "--sa1-banks=00 01 02 03", "8000"},
        {"snes2pc", "-t", "sa1", "--bmaps=32", "8000"},
        {"snes2pc", "-t", "sa1", "--bmaps=-1", "8000"},
        {"snes2pc", "-t", "sa1", "--bmaps=1F", "8000"},
        {"snes2pc", "-t", "sa1", "--bmaps="},
        {"snes2pc", "--sdd1-banks=0,1,2,3", "8000"}, // no -t sdd1
        {"snes2pc", "-t", "spc7110", "--sdd1-banks=0,1,2,3", "8000"},
        {"snes2pc", "-t", "sdd1", "--sdd1-banks=0,1,2,8", "8000"}, // blocks 0-7
        {"snes2pc", "-t", "sdd1", "--sdd1-banks=0,1,2", "8000"},
        {"snes2pc", "-t", "spc7110", "--spc7110-banks=0,1,2,3", "8000"},
        {"snes2pc", "-t", "sa1", "--spc7110-banks=0,1,2", "8000"},
        {"map", "-t", "sa1", "8000"},
        {"cheat", "-t", "sa1"},
        {"cheat", "--encode"},
    };
    // Status 2 stands for a command line that cannot be run at all, unlike status 1 for a single
    // bad operand. Output must be empty because the options are checked before the first address
    // is converted.
    for (const std::vector<std::string>& args : mistakes) {
        const RunResult r = run(args);
        std::string line;
        for (const std::string& a : args)
            line += a + " ";
        EXPECT_EQ(r.status, 2) << line;
        EXPECT_EQ(r.out, "") << line;
        // Exactly one newline means one message: a second complaint or a printed help text would
        // raise the count.
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << line << r.err;
    }
    // Bit 7 and both ends of the range are accepted.
    expectRuns({{{"snes2pc", "-t", "sa1", "--sa1-banks=87,80,0,7", "--bmaps=31", "--no-header",
                  "00:8000", "00:7FFF"},
                 0,
                 "SNES SA-1 $00:8000 -> PC File Address $70:0000\n"
                 "SNES BW-RAM $00:7FFF -> PC SRAM Offset $03:FFFF\n"}});
}

// A decoded address goes through the selected mapper like a typed one, so 3C6D-4DDD, which is $EA
// at $80:8000, lands at PC $00:0200 under LoROM with a header and at $20:0000 under SA-1 without
// one. The JSON numbers are the same values in decimal: 8421376 is $808000 and 234 is $EA.
// Encoding accepts several spellings, even a one-digit value such as $5, and prints them in one
// normal form.
TEST(CliCheat, CodesAndPairsPlainAndJson) {
    expectRuns({
        {{"cheat", "3C6D-4DDD", "7e0dbe:05"},
         0,
         "Game Genie 3C6D-4DDD: $EA at SNES LoROM $80:8000 -> PC File Address $00:0200\n"
         "Pro Action Replay 7e0dbe:05: $05 at SNES RAM $7E:0DBE -> ZSNES ZST $00:19D1\n"},
        {{"cheat", "-t", "sa1", "--sa1-banks=04,05,06,07", "--no-header", "3C6D-4DDD"},
         0,
         "Game Genie 3C6D-4DDD: $EA at SNES SA-1 $80:8000 -> PC File Address $20:0000\n"},
        {{"cheat", "--json", "3C6D-4DDD", "7E0DBE05", "DD4D-0DDD"},
         0,
         "{\"input\":\"3C6D-4DDD\",\"kind\":\"game-genie\",\"address\":8421376,\"value\":234,"
         "\"from\":\"snes\",\"type\":\"lorom\",\"header\":true,\"snes\":8421376,\"pc\":512,"
         "\"snesCaption\":\"SNES LoROM\",\"pcCaption\":\"PC File Address\",\"region\":\"rom\"}\n"
         "{\"input\":\"7E0DBE05\",\"kind\":\"par\",\"address\":8261054,\"value\":5,"
         "\"from\":\"snes\",\"type\":\"lorom\",\"header\":true,\"snes\":8261054,\"pc\":6609,"
         "\"snesCaption\":\"SNES RAM\",\"pcCaption\":\"ZSNES ZST\",\"region\":\"wram\"}\n"
         "{\"input\":\"DD4D-0DDD\",\"kind\":\"game-genie\",\"address\":8448,\"value\":0,"
         "\"from\":\"snes\",\"type\":\"lorom\",\"header\":true,\"snes\":8448,\"pc\":null,"
         "\"snesCaption\":\"SNES INIDISP\",\"pcCaption\":\"PC N/A\",\"region\":\"register\"}\n"},
        {{"cheat", "--encode", "80:8000:EA", "$7E0DBE:$5", "0x7e0dbe:0x05"},
         0,
         "$80:8000 = $EA: Game Genie 3C6D-4DDD, Pro Action Replay 808000EA\n"
         "$7E:0DBE = $05: Game Genie D9D8-9E88, Pro Action Replay 7E0DBE05\n"
         "$7E:0DBE = $05: Game Genie D9D8-9E88, Pro Action Replay 7E0DBE05\n"},
        {{"cheat", "--encode", "--json", "808000:EA"},
         0,
         "{\"input\":\"808000:EA\",\"address\":8421376,\"value\":234,\"gameGenie\":\"3C6D-4DDD\","
         "\"par\":\"808000EA\"}\n"},
    });
}

// As snes2pc rejects an address: a line on standard error, or an error record in JSON.
TEST(CliCheat, MalformedOperandsAreReportedWithStatusOne) {
    // A bad operand does not stop the ones after it, so valid results stand beside the errors.
    // Plain output splits them over two streams, while JSON puts an error record in the operand's
    // own place and leaves standard error empty. For cheat a lone "-" is not standard input but a
    // malformed code, and after "--" even --encode is read as a code. In the pairs, 100 does not
    // fit a byte and 1000000 does not fit a 24-bit address.
    struct {
        std::vector<std::string> args;
        const char* out;
        const char* err;
    } cases[] = {
        {{"cheat", "3C6D-4DDD", "3C6D4DDD0", "7E0DBE05"},
         "Game Genie 3C6D-4DDD: $EA at SNES LoROM $80:8000 -> PC File Address $00:0200\n"
         "Pro Action Replay 7E0DBE05: $05 at SNES RAM $7E:0DBE -> ZSNES ZST $00:19D1\n",
         "zorvane-cli: not a cheat code: '3C6D4DDD0'\n"},
        {{"cheat", "-", "3C6D-4DDX"},
         "",
         "zorvane-cli: not a cheat code: '-'\nzorvane-cli: not a cheat code: '3C6D-4DDX'\n"},
        {{"cheat", "--json", "3C6D-4DDX", "7E0DBE05", "--", "--encode"},
         "{\"input\":\"3C6D-4DDX\",\"error\":\"not a cheat code\"}\n"
         "{\"input\":\"7E0DBE05\",\"kind\":\"par\",\"address\":8261054,\"value\":5,"
         "\"from\":\"snes\",\"type\":\"lorom\",\"header\":true,\"snes\":8261054,\"pc\":6609,"
         "\"snesCaption\":\"SNES RAM\",\"pcCaption\":\"ZSNES ZST\",\"region\":\"wram\"}\n"
         "{\"input\":\"--encode\",\"error\":\"not a cheat code\"}\n",
         ""},
        {{"cheat", "--encode", "808000", "80:8000:100", "80:8000:EA", "1000000:00"},
         "$80:8000 = $EA: Game Genie 3C6D-4DDD, Pro Action Replay 808000EA\n",
         "zorvane-cli: not an ADDRESS:VALUE pair: '808000'\n"
         "zorvane-cli: not an ADDRESS:VALUE pair: '80:8000:100'\n"
         "zorvane-cli: not an ADDRESS:VALUE pair: '1000000:00'\n"},
        {{"cheat", "--encode", "--json", "80:8000"},
         "{\"input\":\"80:8000\",\"error\":\"not an ADDRESS:VALUE pair\"}\n",
         ""},
    };
    for (const auto& c : cases) {
        const RunResult r = run(c.args);
        // The first argument after the subcommand labels the row, so a row needs at least two
        // arguments.
        EXPECT_EQ(r.status, 1) << c.args[1];
        EXPECT_EQ(r.out, c.out);
        EXPECT_EQ(r.err, c.err);
    }
}

// The number after "key": in a JSON record.
static uint32_t jsonNumber(const std::string& record, const char* key) {
    // The closing quote and colon belong to the search text, so "pc" cannot match inside
    // "pcCaption".
    const size_t at = record.find(std::string("\"") + key + "\":");
    // Skips the two quotes and the colon, 3 characters beyond the key; atol then stops at the
    // comma or brace after the digits. A missing key gives 0xFFFFFFFF, far outside banks and
    // offsets, and a null would read as 0.
    return at == std::string::npos
               ? 0xFFFFFFFFu
               : static_cast<uint32_t>(atol(record.c_str() + at + strlen(key) + 3));
}

// The search text includes the opening quote of the value, so only a string value matches; a
// number, a null or a missing key gives an empty string. The value ends at the next quote, so this
// suits captions and regions, not text with escaped quotes.
static std::string jsonText(const std::string& record, const char* key) {
    const std::string start = std::string("\"") + key + "\":\"";
    const size_t at = record.find(start);
    if (at == std::string::npos)
        return "";
    const size_t from = at + start.size();
    return record.substr(from, record.find('"', from) - from);
}

// getline drops the newline, and a newline at the very end adds no empty element, so the size
// equals the number of records. The map comparison relies on that when it pairs results with runs.
static std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> result;
    std::istringstream stream(text);
    for (std::string line; std::getline(stream, line);)
        result.push_back(line);
    return result;
}

// Both corners of every run, converted by snes2pc in one run of the program, show the run's
// captions; registers show their first and last name.
TEST(CliMap, RunsAgreeWithSnes2pc) {
    // The same options go to both commands; with different bank values the two would describe
    // different memory. In the SA-1 row bit 7 is set in the first and third values only, so both
    // kinds of LoROM window occur in one map.
    const std::vector<std::vector<std::string>> types = {
        {"-t", "lorom"},
        {"-t", "sa1", "--sa1-banks=84,05,86,07", "--bmaps=2"},
        {"-t", "sdd1", "--sdd1-banks=7,6,5,4"},
        {"-t", "spc7110"},
    };
    for (const std::vector<std::string>& type : types) {
        std::vector<std::string> mapArgs = {"map", "--json"};
        mapArgs.insert(mapArgs.end(), type.begin(), type.end());
        const RunResult map = run(mapArgs);
        ASSERT_EQ(map.status, 0) << map.err;
        const std::vector<std::string> runs = lines(map.out);
        // Guards against an empty pass: with no runs the loops below would check nothing and still
        // succeed.
        ASSERT_GT(runs.size(), 10u);

        std::vector<std::string> convertArgs = {"snes2pc", "--json"};
        convertArgs.insert(convertArgs.end(), type.begin(), type.end());
        for (const std::string& record : runs) {
            char first[16], last[16];
            // Joins bank and offset into the six-digit form: bank 63 and offset 12319 become
            // "3F301F". If both keys were missing the text would need 16 digits, and snprintf cuts
            // it to fit the buffer.
            snprintf(first, sizeof first, "%02X%04X", jsonNumber(record, "firstBank"),
                     jsonNumber(record, "firstOffset"));
            snprintf(last, sizeof last, "%02X%04X", jsonNumber(record, "lastBank"),
                     jsonNumber(record, "lastOffset"));
            // First and last corner are added as a pair for each run, which fixes the results of
            // run i at positions 2i and 2i + 1.
            convertArgs.push_back(first);
            convertArgs.push_back(last);
        }
        const RunResult converted = run(convertArgs);
        ASSERT_EQ(converted.status, 0) << converted.err;
        const std::vector<std::string> results = lines(converted.out);
        // Has to stop the test when it fails, since the loop below indexes the results without
        // another check.
        ASSERT_EQ(results.size(), 2 * runs.size());
        for (size_t i = 0; i < runs.size(); i++) {
            SCOPED_TRACE(runs[i]);
            // A run of registers may start and end on different names, such as GSU R0L and GSU
            // R15H, so the SNES caption is compared per corner. The PC caption and the region must
            // be the same at both.
            EXPECT_EQ(jsonText(results[2 * i], "snesCaption"), jsonText(runs[i], "snesCaption"));
            EXPECT_EQ(jsonText(results[2 * i + 1], "snesCaption"),
                      jsonText(runs[i], "lastSnesCaption"));
            EXPECT_EQ(jsonText(results[2 * i], "pcCaption"), jsonText(runs[i], "pcCaption"));
            EXPECT_EQ(jsonText(results[2 * i + 1], "pcCaption"), jsonText(runs[i], "pcCaption"));
            EXPECT_EQ(jsonText(results[2 * i], "region"), jsonText(runs[i], "region"));
            EXPECT_EQ(jsonText(results[2 * i + 1], "region"), jsonText(runs[i], "region"));
        }
    }
}

TEST(CliMap, PlainLines) {
    const RunResult r = run({"map", "-t", "superfx"});
    ASSERT_EQ(r.status, 0);
    // Looks for chosen lines instead of comparing the whole map. The text includes the column
    // padding and the newline, so a change of alignment or anything added at the end of a line
    // fails too.
    for (const char* line : {
             "00-3F:3000-301F  register  GSU R0L .. GSU R15H -> PC N/A\n",
             "00-3F:3100-32FF  register  GSU Cache -> PC N/A\n",
             "00-3F:6000-7FFF  SRAM      SNES SRAM -> PC SRAM Offset\n",
             "00-3F:8000-FFFF  ROM       SNES SuperFX -> PC File Address\n",
             "40-5F:0000-FFFF  ROM       SNES SuperFX -> PC File Address\n",
             "7E-7F:0000-FFFF  work RAM  SNES RAM -> ZSNES ZST\n",
             "F2-FF:0000-FFFF  reserved  SNES Reserved -> PC N/A\n",
         })
        EXPECT_NE(r.out.find(line), std::string::npos) << line;
    // Without a memory layout the map is one run over all banks, so here the complete output can
    // be compared.
    EXPECT_EQ(run({"map", "-t", "norom"}).out,
              "00-FF:0000-FFFF  ROM       SNES NoROM -> PC File Address\n");
}

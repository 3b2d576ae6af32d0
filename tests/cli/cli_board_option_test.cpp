// zorvane-cli --board as a program (native tree): conversions of every kind that follow the
// board a generated image's header declares (ROM mirrored to the image, SRAM only as
// declared, open bus), the same through cheat, patch and map, the chips' register options
// against the image's type, and the mistakes. The board model itself is checked against an
// emulator in tests/board.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/rom/header_test_images.h"
#include "tests/support/cli_runner.h"
#include "tests/support/scratch_folder.h"

namespace {

// A headerless image of size bytes whose header at place declares sramCode.
std::vector<uint8_t> image(size_t size, uint64_t place, uint8_t mapMode, uint8_t cartType,
                           uint8_t romCode, uint8_t sramCode) {
    std::vector<uint8_t> file(size, 0);
    putFields(file, place,
              {"ZORVANE TEST", mapMode, cartType, romCode, sramCode, 1, 0, 0, 0x8000, 0x8000});
    return file;
}

class CliBoardOption : public ScratchFolder {};

TEST_F(CliBoardOption, ConversionsFollowTheImagesBoard) {
    const std::string lorom = write("lorom.sfc", image(2 * MiB, Lo, 0x20, 0x02, 0x0B, 0x03));
    const std::string hirom = write("hirom.sfc", image(3 * MiB, Hi, 0x21, 0x00, 0x0C, 0x00));
    const std::string sdd1 = write("sdd1.sfc", image(4 * MiB, Lo, 0x32, 0x43, 0x0C, 0x00));
    struct Case {
        std::vector<std::string> args;
        std::string out;
    };
    const Case cases[] = {
        {{"snes2pc", "--rom", lorom, "--board", "6F:FFFF", "F0:0000", "71:1234", "40:0000"},
         "SNES LoROM $6F:FFFF -> PC File Address $17:FFFF\n"
         "SNES SRAM $F0:0000 -> PC SRAM Offset $00:0000\n"
         "SNES SRAM $71:1234 -> PC SRAM Offset $00:1234\n"
         "SNES Open Bus $40:0000 -> PC N/A $00:0000\n"},
        {{"snes2pc", "--rom", lorom, "--board", "--json", "40:0000"},
         "{\"input\":\"40:0000\",\"from\":\"snes\",\"type\":\"lorom\",\"header\":false,"
         "\"snes\":4194304,\"pc\":null,\"value\":\"$00:0000\",\"snesCaption\":\"SNES Open Bus\","
         "\"pcCaption\":\"PC N/A\",\"region\":\"open\",\"inImage\":null}\n"},
        {{"pc2snes", "--rom", hirom, "--board", "2FFFFF", "300000"},
         "PC File Address $2F:FFFF -> SNES HiROM $EF:FFFF\n"
         "PC Invalid $30:0000 -> SNES N/A $00:0000 (outside the image)\n"},
        {{"snes2pc", "--rom", hirom, "--board", "F0:0000", "30:6000"},
         "SNES HiROM $F0:0000 -> PC File Address $20:0000\n"
         "SNES Open Bus $30:6000 -> PC N/A $00:0000\n"},
        // The image chooses sdd1, and its registers then apply.
        {{"snes2pc", "--rom", sdd1, "--board", "--sdd1-banks=3,2,1,0", "C0:0000", "70:0000"},
         "SNES S-DD1 $C0:0000 -> PC File Address $30:0000\n"
         "SNES Open Bus $70:0000 -> PC N/A $00:0000\n"},
        {{"cheat", "--rom", lorom, "--board", "7E1234AB", "40000012"},
         "Pro Action Replay 7E1234AB: $AB at SNES RAM $7E:1234 -> ZSNES ZST $00:1E47\n"
         "Pro Action Replay 40000012: $12 at SNES Open Bus $40:0000 -> PC N/A $00:0000\n"},
    };
    for (const Case& c : cases) {
        std::string line;
        for (const std::string& a : c.args)
            line += a + " ";
        SCOPED_TRACE(line);
        const RunResult r = run(c.args);
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(r.out, c.out);
        EXPECT_EQ(r.err, "");
    }
    // The map of the board: the lower halves of 40-6F are open bus, SRAM fills 70-7D.
    const RunResult map = run({"map", "--rom", lorom, "--board"});
    EXPECT_EQ(map.status, 0) << map.err;
    EXPECT_NE(map.out.find("40-6F:0000-7FFF  open bus  SNES Open Bus -> PC N/A\n"),
              std::string::npos);
    EXPECT_NE(map.out.find("70-7D:0000-FFFF  SRAM      SNES SRAM -> PC SRAM Offset\n"),
              std::string::npos);
}

TEST_F(CliBoardOption, Mistakes) {
    const std::string lorom = write("lorom.sfc", image(MiB, Lo, 0x20, 0x00, 0x0A, 0x00));
    const std::string blank = write("blank.sfc", std::vector<uint8_t>(MiB, 0));
    struct Case {
        std::vector<std::string> args;
        int status;
        std::string err; // after "zorvane-cli: "
    };
    const Case cases[] = {
        {{"snes2pc", "--board", "8000"},
         2,
         "--board needs --rom FILE (see 'zorvane-cli snes2pc --help')"},
        {{"snes2pc", "--rom", lorom, "--board", "-t", "norom", "8000"},
         2,
         "--board needs a cartridge mapping, not 'norom' (see 'zorvane-cli snes2pc --help')"},
        {{"snes2pc", "--rom", blank, "--board", "-t", "lorom", "8000"},
         1,
         blank + ": --board needs the image's header, and none can be chosen"},
        {{"snes2pc", "--rom", lorom, "--sdd1-banks=0,1,2,3", "8000"},
         2,
         "--sdd1-banks needs an S-DD1 image or '-t sdd1' (see 'zorvane-cli snes2pc --help')"},
    };
    for (const Case& c : cases) {
        std::string line;
        for (const std::string& a : c.args)
            line += a + " ";
        SCOPED_TRACE(line);
        const RunResult r = run(c.args);
        EXPECT_EQ(r.status, c.status);
        EXPECT_EQ(r.out, "");
        EXPECT_NE(r.err.find("zorvane-cli: " + c.err + "\n"), std::string::npos) << r.err;
    }
}

} // namespace

// zorvane-cli info as a program (native tree): the plain and JSON reports of generated image
// files and of standard input, several files in one run, failures and exit statuses.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "tests/rom/header_test_images.h"
#include "tests/support/cli_runner.h"
#include "tests/support/scratch_folder.h"

namespace {

// Runs the info command as a child program on images built byte by byte in a scratch folder, and
// compares its output, error text and exit status with expected values. Each test writes its
// files, passes their paths (or "-" with a file as standard input) through the fixture's runner,
// then checks the captured result. Expected checksums come from the test helpers' reference sum,
// not from the program under test. Statuses follow one scheme: 0 when every file gives a header, 1
// when a file fails, 2 for a wrong command line.
class CliInfo : public ScratchFolder {
  protected:
    // "zorvane-cli info ARGS" with standard input from the file inputPath.
    RunResult run(const std::vector<std::string>& args,
                  const std::string& inputPath = "/dev/null") {
        std::vector<std::string> line{"info"};
        line.insert(line.end(), args.begin(), args.end());
        // With the default /dev/null, a test that names no input gives the program an immediate
        // end of file, so "-" cannot wait on the terminal of whoever runs the tests.
        return runFrom(inputPath, line);
    }
};

// A 3 MiB HiROM image behind an SWC header: katakana and an invalid byte in the title, an
// SPC7110 with RTC named by the extended header, a checksum over the mirrored last part.
std::vector<uint8_t> fullImage() {
    std::vector<uint8_t> file(3 * MiB + Copier, 0);
    // Bytes 0-1 are a little-endian block count: 80 01 is 0x0180 = 384, and 384 blocks of 8 KiB
    // are the 3 MiB that follow. Changing the image size without these bytes would turn the
    // expected match into a mismatch.
    const uint8_t swc[] = {0x80, 0x01, 0, 0, 0, 0, 0, 0, 0xAA, 0xBB, 0x04};
    std::copy(swc, swc + sizeof swc, file.begin());
    // Offsets in the file are image offsets plus the 512-byte copier header, so the header at FFC0
    // lies at 101C0, the file offset the plain report prints.
    const uint64_t at = Copier + Hi;
    // Size codes are powers of two in KiB: 0C is 1 KiB << 12 = 4 MiB, more than the 3 MiB image,
    // and 03 is 8 KiB. Maker 33 makes the report take maker and game code from the extended header
    // below. The last two values are the reset and NMI vectors.
    putFields(file, at, {"", 0x31, 0xF9, 0x0C, 0x03, 0x00, 0x33, 0x02, 0x8000, 0x8104});
    // Single-byte half-width katakana, BF being ｿ and DE the voicing mark ﾞ. 80 has no character,
    // so the reports must show U+FFFD (EF BF BD) in its place.
    const uint8_t title[] = {0xBF, 0xDE, 0xD9, 0xB3, 0xDE, 0xAA, 0xB2, 0xDD, ' ', 'X', 0x80, '2'};
    std::copy(title, title + sizeof title, file.begin() + at);
    // These 16 bytes end right where the header begins: maker 8Z in bytes 0-1, game AZRJ in 2-5,
    // expansion RAM code 03 (8 KiB) in byte 13, and the chip sub-type 00 in the last one.
    const uint8_t extended[16] = {'8', 'Z', 'A', 'Z', 'R', 'J', 0, 0, 0, 0, 0, 0, 0, 0x03, 0, 0};
    std::copy(extended, extended + 16, file.begin() + at - 16);
    file[Copier + 0x8000] = 0x78;   // SEI at the reset vector
    // 3 MiB is summed as 2 MiB plus a last MiB counted twice. This is the only nonzero byte from
    // 200000 up, so it adds 22 rather than 11; a sum that forgets the mirroring comes out 11 too
    // low.
    file[Copier + 0x2C0000] = 0x11; // in the mirrored last MiB
    // Has to stay last, since a byte changed after it would make the stored checksum wrong and the
    // reports would no longer say OK.
    fixChecksum(file, at, Copier);
    return file;
}

std::string hex4(uint16_t value) {
    char text[8];
    snprintf(text, sizeof text, "%04X", value);
    return text;
}

TEST_F(CliInfo, PlainReport) {
    std::vector<uint8_t> image = fullImage();
    std::string path = write("full.smc", image);
    uint16_t sum = referenceSum(image, Copier);
    RunResult r = run({path});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, "");
    // The title literal is split after \xBD because a hex escape takes every hex digit that
    // follows: "\xBD2" would be read as one escape, not as the byte BD and the character 2. The
    // whole text is compared, so spacing and line order count too.
    EXPECT_EQ(r.out,
              "file:           " + path +
                  "\n"
                  "size:           3146240 bytes: a 512-byte copier header and 3145728 bytes (3 "
                  "MiB)\n"
                  "copierHeader:   swc; bytes 0-1 give 384 blocks of 8 KiB, as the image holds\n"
                  "place:          FFC0 (file offset 101C0), by complement\n"
                  "reason:         complement and checksum agree at FFC0\n"
                  "scores:         7FC0 0 (not eligible); FFC0 22 [complement checksum mapMode "
                  "resetVector likelyStart romSize]\n"
                  "title:          ｿﾞﾙｳﾞｪｲﾝ X\xEF\xBF\xBD"
                  "2\n"
                  "mapMode:        31: HiROM, fast\n"
                  "cartType:       F9: ROM + SPC7110 (sub-type 00) + RAM + battery + RTC\n"
                  "romSize:        0C: 4 MiB (image 3 MiB)\n"
                  "sramSize:       03: 8 KiB\n"
                  "region:         00: Japan, NTSC\n"
                  "maker:          33: extended header, maker 8Z, game AZRJ, expansion RAM 8 "
                  "KiB\n"
                  "version:        1.2\n"
                  "checksum:       stored " +
                  hex4(sum) + ", computed " + hex4(sum) + ": OK; complement " +
                  hex4(static_cast<uint16_t>(~sum)) +
                  "\n"
                  "vectors:        reset 8000, NMI 8104\n"
                  "suggestedType:  spc7110\n");
}

TEST_F(CliInfo, JsonReportAndStandardInput) {
    std::vector<uint8_t> image = fullImage();
    std::string path = write("full.smc", image);
    uint16_t sum = referenceSum(image, Copier);
    // One template serves both runs, because only the "file" value may differ between a path and
    // standard input. Numbers are decimal here: 65472 is FFC0, 32704 is 7FC0, 249 is F9, 120 is
    // the opcode 78 at the reset vector and 33028 is 8104.
    auto expected = [&](const std::string& file) {
        return "{\"file\":\"" + file +
               "\",\"size\":3146240,\"imageSize\":3145728,\"copierHeader\":true,"
               "\"copierKind\":\"swc\",\"copierBlocks\":384,\"copierBlocksMatch\":true,"
               "\"place\":65472,\"chosenBy\":\"complement\",\"reason\":\"complement and "
               "checksum agree at FFC0\",\"scores\":[{\"place\":32704,\"score\":0,\"eligible\":"
               "false,\"firstOpcode\":null,\"points\":[]},{\"place\":65472,\"score\":22,"
               "\"eligible\":true,\"firstOpcode\":120,\"points\":"
               "[\"complement\",\"checksum\",\"mapMode\",\"resetVector\",\"likelyStart\","
               "\"romSize\"]}],\"title\":\"ｿﾞﾙｳﾞｪｲﾝ X\xEF\xBF\xBD"
               "2\",\"mapMode\":49,\"speed\":\"fast\",\"mapping\":\"HiROM\",\"cartType\":249,"
               "\"ram\":true,\"battery\":true,\"rtc\":true,\"coprocessor\":\"SPC7110\","
               "\"chipSubType\":0,\"romSize\":4194304,\"sramSize\":8192,\"regionCode\":0,"
               "\"region\":\"Japan\",\"video\":\"NTSC\",\"maker\":51,\"makerCode\":\"8Z\","
               "\"gameCode\":\"AZRJ\",\"expansionRam\":8192,\"version\":\"1.2\",\"complement\":" +
               std::to_string(static_cast<uint16_t>(~sum)) +
               ",\"checksum\":" + std::to_string(sum) +
               ",\"resetVector\":32768,\"nmiVector\":33028,\"computedChecksum\":" +
               std::to_string(sum) +
               ",\"checksumOk\":true,\"suggestedType\":\"spc7110\",\"notice\":null,\"error\":"
               "null}\n";
    };
    RunResult fromFile = run({"--json", path});
    EXPECT_EQ(fromFile.status, 0);
    EXPECT_EQ(fromFile.out, expected(path));
    // The option comes after the operand here, so this also checks that their order does not
    // matter.
    RunResult fromStdin = run({"-", "--json"}, path);
    EXPECT_EQ(fromStdin.status, 0);
    EXPECT_EQ(fromStdin.out, expected("-"));
}

// Several files in one run: a report for each, in order; any failure makes the status 1.
TEST_F(CliInfo, SeveralFilesAndFailures) {
    std::vector<uint8_t> good(512 * KiB, 0);
    putFields(good, Lo, {"GOOD", 0x20, 0x00, 0x09, 0x00, 0x01, 0x01, 0x00, 0x8000, 0x8000});
    std::string goodPath = write("good.sfc", good);
    // All zeros sum to 0000, which equals the stored 0000, so both places earn the checksum's 4
    // points. Neither is eligible, as 0000 and 0000 are no complement pair and the reset vector is
    // below 8000.
    std::string zeros = write("zeros.sfc", std::vector<uint8_t>(64 * KiB, 0));
    // One byte short of 32 KiB, where a header at 7FC0 would end. The file is still read, so it
    // gets a report with its size as well as the error, unlike the missing file and the folder.
    std::string tiny = write("tiny.sfc", std::vector<uint8_t>(0x7FFF, 0));
    std::string missing = dir + "/missing.sfc";

    // The good image stands first and last, so the last report proves that the failures in between
    // did not stop the run. The folder itself is passed as a file too.
    RunResult plain = run({goodPath, missing, zeros, dir, tiny, goodPath});
    EXPECT_EQ(plain.status, 1);
    EXPECT_EQ(plain.err, "zorvane-cli: " + missing + ": No such file or directory\nzorvane-cli: " +
                             zeros + ": no internal header found\nzorvane-cli: " + dir +
                             ": not a regular file\nzorvane-cli: " + tiny +
                             ": image too small for any header place\n");
    // The files that were read have their reports, one blank line between two.
    const std::string zerosReport = "file:           " + zeros +
                                    "\n"
                                    "size:           65536 bytes (64 KiB)\n"
                                    "copierHeader:   none\n"
                                    "place:          none: no internal header found\n"
                                    "reason:         no place passes the complement test or has "
                                    "a reset vector of 8000 or more\n"
                                    "scores:         7FC0 4 (not eligible) [checksum]; FFC0 4 "
                                    "(not eligible) [checksum]\n"
                                    "checksum:       computed 0000\n";
    // The zeros report must follow a blank line and be followed at once by tiny's, although the
    // folder was refused between them: a file without a report leaves no extra blank line.
    EXPECT_NE(plain.out.find("\n\n" + zerosReport + "\nfile:           " + tiny +
                             "\nsize:           32767 bytes: a 512-byte copier header and "
                             "32255 bytes\n"),
              std::string::npos)
        << plain.out;
    EXPECT_EQ(plain.out.rfind("file:           " + goodPath + "\n", 0), 0u);
    // The report at the very start has no blank line before it, so this can match only the second
    // one.
    EXPECT_NE(plain.out.find("\n\nfile:           " + goodPath + "\n"), std::string::npos);

    // A FIFO is refused at once, before anything could wait on a writer.
    std::string fifo = dir + "/fifo.sfc";
    // Opening a FIFO for reading normally blocks until a writer appears, and none does here. A
    // program that opened it that way would hang this test instead of failing it.
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    RunResult pipe = run({fifo});
    EXPECT_EQ(pipe.status, 1);
    EXPECT_EQ(pipe.err, "zorvane-cli: " + fifo + ": not a regular file\n");

    RunResult json = run({"--json", missing, tiny});
    EXPECT_EQ(json.status, 1);
    // With --json a failure goes into the object's "error" field, so standard error stays empty
    // while the status is still 1.
    EXPECT_EQ(json.err, "");
    const std::string placeNulls = "\"place\":null,\"chosenBy\":null,\"reason\":null,";
    const std::string fieldNulls =
        "\"title\":null,\"mapMode\":null,\"speed\":null,\"mapping\":null,\"cartType\":null,"
        "\"ram\":null,\"battery\":null,\"rtc\":null,\"coprocessor\":null,\"chipSubType\":null,"
        "\"romSize\":null,\"sramSize\":null,\"regionCode\":null,\"region\":null,\"video\":"
        "null,\"maker\":null,\"makerCode\":null,\"gameCode\":null,\"expansionRam\":null,"
        "\"version\":null,\"complement\":null,\"checksum\":null,\"resetVector\":null,"
        "\"nmiVector\":null,";
    // The two objects show how far each file got. The missing one has null even for its size and
    // scores; the tiny one was read, so it has sizes, an empty score list and a computed checksum
    // of 0, but null for each header field.
    EXPECT_EQ(json.out, "{\"file\":\"" + missing +
                            "\",\"size\":null,\"imageSize\":null,\"copierHeader\":null,"
                            "\"copierKind\":null,\"copierBlocks\":null,\"copierBlocksMatch\":"
                            "null," +
                            placeNulls + "\"scores\":null," + fieldNulls +
                            "\"computedChecksum\":null,\"checksumOk\":null,\"suggestedType\":"
                            "null,\"notice\":null,\"error\":\"No such file or directory\"}\n"
                            "{\"file\":\"" +
                            tiny +
                            "\",\"size\":32767,\"imageSize\":32255,\"copierHeader\":true,"
                            "\"copierKind\":\"unknown\",\"copierBlocks\":0,"
                            "\"copierBlocksMatch\":false," +
                            placeNulls + "\"scores\":[]," + fieldNulls +
                            "\"computedChecksum\":0,\"checksumOk\":null,\"suggestedType\":null,"
                            "\"notice\":null,\"error\":\"image too small for any header "
                            "place\"}\n");
}

// Standard input: binary bytes whole (CR LF and Ctrl-Z are data), an empty one, and the same
// image for a second "-".
TEST_F(CliInfo, StandardInputEdges) {
    std::vector<uint8_t> image(64 * KiB, 0x1A);
    // Even offsets alternate LF and CR and odd ones keep 1A, giving 0A 1A 0D 1A and so on.
    // Line-end translation or a stop at 1A would change the size or the checksum, which are both
    // checked below.
    for (size_t i = 0; i < image.size(); i += 2) {
        image[i] = (i / 2) % 2 ? '\r' : '\n';
    }
    putFields(image, Lo, {"PIPE", 0x20, 0x00, 0x06, 0x00, 0x01, 0x01, 0x00, 0x8000, 0x8000});
    fixChecksum(image, Lo, 0);
    std::string path = write("pipe.sfc", image);
    // The first "-" uses up the stream, so reading it again would find nothing; equal lines show
    // that the bytes are reused.
    RunResult twice = run({"--json", "-", "-"}, path);
    EXPECT_EQ(twice.status, 0);
    // Without a newline in the output, npos + 1 wraps to 0 and the line is empty, so the searches
    // below fail rather than pass by accident.
    std::string line = twice.out.substr(0, twice.out.find('\n') + 1);
    EXPECT_EQ(twice.out, line + line);
    EXPECT_NE(line.find("\"size\":65536,"), std::string::npos);
    EXPECT_NE(line.find("\"checksumOk\":true,"), std::string::npos);

    RunResult empty = run({"-"});
    EXPECT_EQ(empty.status, 1);
    EXPECT_EQ(empty.err, "zorvane-cli: -: image too small for any header place\n");
}

// A file larger than standard input may be (128 MiB, no disk used) is refused with the
// reason before its checksum would read it, however large; one of exactly the bound reads.
TEST_F(CliInfo, FilesOverTheBoundAreRefusedUnread) {
    constexpr uint64_t Bound = 128 * MiB;
    constexpr uint64_t OneTiB = 1024ull * 1024 * MiB;
    const std::string reason = "the file holds more than 128 MiB";
    // The bound itself is allowed and one byte more is not, which pins the comparison down. The 1
    // TiB case would take far too long if the program read the file before refusing it.
    const struct {
        uint64_t size;
        int status;
    } cases[] = {{Bound, 0}, {Bound + 1, 1}, {OneTiB, 1}};
    for (const auto& c : cases) {
        std::vector<uint8_t> image(64 * KiB, 0);
        putFields(image, Lo, {"BIG", 0x20, 0x00, 0x09, 0x00, 0x01, 0x01, 0x00, 0x8000, 0x8000});
        const std::string path = write("big.sfc", image);
        // Growing the file this way leaves a hole that reads as zeros, with the header still in
        // the first 64 KiB. Its size code 09 says 512 KiB, yet the 128 MiB case expects status 0:
        // a size that disagrees is no failure.
        ASSERT_EQ(truncate(path.c_str(), static_cast<off_t>(c.size)), 0);
        SCOPED_TRACE(c.size);
        const RunResult plain = run({path});
        EXPECT_EQ(plain.status, c.status);
        EXPECT_EQ(plain.err, c.status == 0 ? "" : "zorvane-cli: " + path + ": " + reason + "\n");
        const RunResult json = run({"--json", path});
        EXPECT_EQ(json.status, c.status);
        // Comparing two truth values checks both directions: the reason must be there when the
        // file is refused and absent when it is accepted.
        EXPECT_EQ(json.out.find("\"error\":\"" + reason + "\"}\n") != std::string::npos,
                  c.status != 0)
            << json.out;
    }
}

TEST_F(CliInfo, UsageErrorsExitWithTwo) {
    std::string path = write("a.sfc", std::vector<uint8_t>(32 * KiB, 0));
    // Three cases name no file; the one with --raw names a readable one, so there the option must
    // be what is refused. That file is all zeros and would end with status 1 if it were examined,
    // so 2 also shows that the command line is judged first.
    const std::vector<std::string> cases[] = {{}, {"--json"}, {"--raw", path}, {"-t", "hirom"}};
    for (const std::vector<std::string>& args : cases) {
        RunResult result = run(args);
        EXPECT_EQ(result.status, 2);
        EXPECT_EQ(result.out, "");
        // rfind from position 0 can match only at the start, so this is a prefix test that leaves
        // the rest of the wording free.
        EXPECT_EQ(result.err.rfind("zorvane-cli: ", 0), 0u) << result.err;
    }
}

} // namespace

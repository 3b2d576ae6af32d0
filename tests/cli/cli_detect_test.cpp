// zorvane-cli detect as a program (native tree): output, JSON records, errors and exit
// statuses on generated image files.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "tests/rom/rom_test_images.h"
#include "tests/support/cli_runner.h"
#include "tests/support/scratch_folder.h"

namespace {

// Each test writes its images into the scratch folder, runs the program on them and compares exit
// status, standard output and standard error.
class CliDetect : public ScratchFolder {
  protected:
    // "zorvane-cli detect ARGS", standard input given as text or as the file inputPath.
    RunResult detect(const std::vector<std::string>& args, const std::string& input = "",
                     const std::string& inputPath = "") {
        std::vector<std::string> line{"detect"};
        line.insert(line.end(), args.begin(), args.end());
        // A given inputPath wins and input is then ignored.
        return inputPath.empty() ? run(line, input) : runFrom(inputPath, line);
    }
};

// In plain output the notice follows the type line as a line of its own, so the text carries its
// line end. The JSON record names only the chip.
const char Sa1Line[] = "SA-1 ROM Detected! This game uses the SA-1 MMC chip, which can use bank "
                       "switching to change which parts of the ROM are accessed for a given bank. "
                       "Address conversion may not always be accurate.\n";
// Not quite the wording of the SA-1 notice: "may not be accurate" here, "may not always be
// accurate" there. Both are compared exactly, so they cannot share one text.
const char Sdd1Line[] = "S-DD1 ROM Detected! This game uses the S-DD1 MMC chip, which can use "
                        "bank switching to change which parts of the ROM are accessed for a given "
                        "bank. Address conversion may not be accurate.\n";

// The window's type stays; info's suggestion joins it, and the plain line names it when it
// differs.
TEST_F(CliDetect, PrintsTypeHeaderAndNotice) {
    // type is the window's answer and suggested is info's. notice is finished JSON text with its
    // quotes, or nullptr where the record says null.
    struct Case {
        const char* name;
        uint32_t size;
        HeaderSpec header;
        std::string plain;
        const char* type;
        const char* suggested;
        const char* notice;
    };
    // The .smc sizes include a 512-byte copier header, which moves the internal header by 0x200:
    // 0x7FD5 becomes 0x81D5, and 0xFFD5 becomes 0x101D5. lorom.smc and exlorom.sfc both use the
    // value 0x20, and the larger image makes the second exlorom. superfx.sfc has 0x15 as well,
    // which changes the suggestion but not the type.
    const Case cases[] = {
        {"lorom.smc", 0x80200, passingHeader(0x81D5, 0x20), "lorom header\n", "lorom", "lorom",
         nullptr},
        {"upper.sfc", 0x100000, passingHeader(0x7FD5, 0x30), "lorom-upper no-header\n",
         "lorom-upper", "lorom-upper", nullptr},
        {"hirom.sfc", 0x400000, passingHeader(0xFFD5, 0x31), "hirom no-header\n", "hirom", "hirom",
         nullptr},
        {"exlorom.sfc", 0x600000, passingHeader(0x7FD5, 0x20), "exlorom no-header\n", "exlorom",
         "exlorom", nullptr},
        {"exhirom.smc", 0x600200, passingHeader(0x101D5, 0x25), "exhirom header\n", "exhirom",
         "exhirom", nullptr},
        {"sa1.sfc", 0x200000, passingHeader(0x7FD5, 0x23),
         std::string("hirom no-header (for zorvane-cli: -t sa1)\n") + Sa1Line, "hirom", "sa1",
         "\"SA-1\""},
        {"superfx.sfc", 0x100000, passingHeader(0x7FD5, 0x20, 0x15),
         "lorom no-header (for zorvane-cli: -t superfx)\n", "lorom", "superfx", nullptr},
        {"sdd1.sfc", 0x400000, passingHeader(0x7FD5, 0x32),
         std::string("hirom no-header (for zorvane-cli: -t sdd1)\n") + Sdd1Line, "hirom", "sdd1",
         "\"S-DD1\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string path = write(c.name, makeImage(c.size, c.header));
        RunResult plain = detect({path});
        EXPECT_EQ(plain.status, 0);
        EXPECT_EQ(plain.out, c.plain);
        // The notices are part of standard output, so even the SA-1 and S-DD1 images leave
        // standard error empty.
        EXPECT_EQ(plain.err, "");

        RunResult json = detect({"--json", path});
        EXPECT_EQ(json.status, 0);
        // Bit 9 of the size tells of a copier header: it is set in 0x80200 and clear in 0x100000.
        bool header = c.size & 0x200;
        EXPECT_EQ(json.out, "{\"file\":\"" + path + "\",\"header\":" + (header ? "true" : "false") +
                                ",\"type\":\"" + c.type + "\",\"suggestedType\":\"" + c.suggested +
                                "\",\"notice\":" + (c.notice ? c.notice : "null") +
                                ",\"error\":null,\"reason\":null}\n");
    }
}

// A header at the 40xxxx places only info finds: the window's answer stays "Cannot
// determine", with info's suggestion beside it.
TEST_F(CliDetect, ExtendedPlacesOnlyInfoFinds) {
    struct Case {
        const char* name;
        uint32_t size;
        HeaderSpec header;
        const char* place;
        const char* suggested;
    };
    // The place in the message is where the internal header starts, 0x15 below the address given
    // here, and it leaves out the copier header: 0x4081D5 less 0x200 is 0x407FD5, and less 0x15 is
    // 0x407FC0.
    const Case cases[] = {
        {"exhirom.sfc", 0x600000, passingHeader(0x40FFD5, 0x35), "40FFC0", "exhirom"},
        {"exlorom.smc", 0x600200, passingHeader(0x4081D5, 0x30), "407FC0", "exlorom"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string path = write(c.name, makeImage(c.size, c.header));
        RunResult plain = detect({path});
        // A suggestion alone does not count as success: the status is 1 and the plain form prints
        // nothing to standard output.
        EXPECT_EQ(plain.status, 1);
        EXPECT_EQ(plain.out, "");
        EXPECT_EQ(plain.err, "zorvane-cli: " + path +
                                 ": Cannot determine ROM memory map type. (no internal header "
                                 "found; info finds one at " +
                                 c.place + ": -t " + c.suggested + ")\n");
        RunResult json = detect({"--json", path});
        EXPECT_EQ(json.status, 1);
        // Compares only the part that matters here: the type stays null while the suggestion is
        // filled in.
        EXPECT_NE(
            json.out.find(std::string(",\"type\":null,\"suggestedType\":\"") + c.suggested + "\","),
            std::string::npos)
            << json.out;
    }
}

TEST_F(CliDetect, FailuresExitWithOneAndSayWhy) {
    const char Unknown[] = "Cannot determine ROM memory map type.";
    const char CannotOpen[] = "Could not access ROM!";
    const char NoHeader[] = "no internal header found";
    const char NotRegular[] = "not a regular file";
    const std::string fifo = dir + "/pipe.sfc";
    // Must succeed, or the pipe's case below would meet a missing file and get another reason.
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    // header is the JSON word expected in the record, not a truth value.
    struct Case {
        std::string path;
        const char* header;
        const char* error;
        const char* reason;
    };
    // The header flag comes from the size alone, even when no type is found. The empty file has
    // bit 9 clear, while 0x7FFFF, one byte short of 512 KiB, has it set and so counts as having a
    // copier header. A path that cannot be opened as an image reports false.
    const Case cases[] = {
        {write("empty.smc", {}), "false", Unknown, NoHeader},
        // Bit 9 of the size says "copier header", but the header sits unshifted.
        {write("shifted.smc", makeImage(0x80200, passingHeader(0x7FD5, 0x20))), "true", Unknown,
         NoHeader},
        {write("short.smc", makeImage(0x7FFFF, passingHeader(0x7FD5, 0x20))), "true", Unknown,
         NoHeader},
        {dir + "/missing.smc", "false", CannotOpen, "No such file or directory"},
        {dir, "false", CannotOpen, NotRegular},  // a directory is no image
        {fifo, "false", CannotOpen, NotRegular}, // refused at once: nobody writes to it
        {"/dev/null", "false", CannotOpen, NotRegular},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        RunResult plain = detect({c.path});
        EXPECT_EQ(plain.status, 1);
        EXPECT_EQ(plain.out, "");
        EXPECT_EQ(plain.err, "zorvane-cli: " + c.path + ": " + c.error + " (" + c.reason + ")\n");

        // The option stands after the file name here and before it in other tests; both orders
        // must work.
        RunResult json = detect({c.path, "--json"});
        EXPECT_EQ(json.status, 1);
        // With --json the failure is told in the record alone; only the exit status shows it
        // outside.
        EXPECT_EQ(json.err, "");
        EXPECT_EQ(json.out,
                  "{\"file\":\"" + c.path + "\",\"header\":" + c.header +
                      ",\"type\":null,\"suggestedType\":null,\"notice\":null,\"error\":\"" +
                      c.error + "\",\"reason\":\"" + c.reason + "\"}\n");
    }
}

TEST_F(CliDetect, SeveralFilesInOrderAndStandardInput) {
    const std::vector<uint8_t> hiRom = makeImage(0x400000, passingHeader(0xFFD5, 0x31));
    const std::string lo = write("lo.smc", makeImage(0x80200, passingHeader(0x81D5, 0x20)));
    const std::string hi = write("hi.sfc", hiRom);
    const std::string missing = dir + "/missing.smc";

    // The string is built from iterators, as the image is full of zero bytes that would end a C
    // string. Answers come in the order of the arguments, with standard input in the place of its
    // "-".
    RunResult all = detect({lo, "-", hi}, std::string(hiRom.begin(), hiRom.end()));
    EXPECT_EQ(all.status, 0);
    EXPECT_EQ(all.out, "lorom header\nhirom no-header\nhirom no-header\n");
    EXPECT_EQ(all.err, "");

    // The missing file comes first to show that a failure does not stop the files after it, though
    // it still decides the exit status.
    RunResult some = detect({"--json", missing, lo}, "");
    EXPECT_EQ(some.status, 1); // one file failed
    EXPECT_EQ(
        some.out,
        "{\"file\":\"" + missing +
            "\",\"header\":false,\"type\":null,\"suggestedType\":null,\"notice\":null,\"error\":"
            "\"Could not access ROM!\",\"reason\":\"No such file or directory\"}\n"
            "{\"file\":\"" +
            lo +
            "\",\"header\":true,\"type\":\"lorom\",\"suggestedType\":\"lorom\",\"notice\":null,"
            "\"error\":"
            "null,\"reason\":null}\n");

    // Standard input holds 128 MiB at most; one byte more is refused with the reason.
    const std::string large = dir + "/large.bin";
    for (const size_t size : {size_t(128) << 20, (size_t(128) << 20) + 1}) {
        // Opening with "wb" empties the file of the round before, so each size starts from
        // nothing.
        FILE* file = fopen(large.c_str(), "wb");
        ASSERT_NE(file, nullptr);
        // Sets the length without writing the bytes; they read as zeros, and a file system with
        // sparse files stores next to nothing for them.
        ASSERT_EQ(ftruncate(fileno(file), static_cast<off_t>(size)), 0);
        fclose(file);
        // Passed as a file, so that the test need not hold 128 MiB in a string.
        RunResult r = detect({"-"}, "", large);
        EXPECT_EQ(r.status, 1);
        // Both sizes exit with 1, so only the message tells them apart. At exactly 134217728 bytes
        // the input is accepted and fails for want of an internal header, being all zeros; one
        // byte more is refused for its size.
        EXPECT_EQ(r.err, size == size_t(128) << 20
                             ? "zorvane-cli: -: Cannot determine ROM memory map type. (no "
                               "internal header found)\n"
                             : "zorvane-cli: -: Could not access ROM! (standard input holds more "
                               "than 128 MiB)\n");
    }
}

// Standard input is read once, as info reads it: a second "-" is the same image again.
TEST_F(CliDetect, StandardInputTwiceIsOneImage) {
    const std::vector<uint8_t> loRom = makeImage(0x80000, passingHeader(0x7FD5, 0x20));
    // A second reading would find standard input at its end and report a failure. The --json
    // between the two also governs the "-" before it, as both records are JSON.
    RunResult twice = detect({"-", "--json", "-"}, std::string(loRom.begin(), loRom.end()));
    EXPECT_EQ(twice.status, 0);
    const std::string line = "{\"file\":\"-\",\"header\":false,\"type\":\"lorom\","
                             "\"suggestedType\":\"lorom\",\"notice\":"
                             "null,\"error\":null,\"reason\":null}\n";
    EXPECT_EQ(twice.out, line + line);
}

TEST_F(CliDetect, FileNamesAreEscapedAndMayFollowDoubleDash) {
    // The name holds a quote and a backslash, the two printable characters that JSON requires to
    // be escaped.
    std::string path = write("-we\"ird\\.smc", makeImage(0x80000, passingHeader(0x7FD5, 0x20)));
    RunResult json = detect({"--json", "--", path});
    EXPECT_EQ(json.status, 0);
    // Only the file name is written in its escaped form, so the test relies on a scratch folder
    // path that needs no escaping.
    std::string escaped = dir + "/-we\\\"ird\\\\.smc";
    EXPECT_EQ(json.out, "{\"file\":\"" + escaped +
                            "\",\"header\":false,\"type\":\"lorom\",\"suggestedType\":\"lorom\","
                            "\"notice\":null,\"error\":"
                            "null,\"reason\":null}\n");

    std::string dashed = dir + "/-x.smc";
    std::rename(path.c_str(), dashed.c_str());
    char previous[4096];
    // Only a relative name can begin with a dash, so the program has to be started inside the
    // scratch folder. The working folder belongs to the whole test process and must be restored
    // for the tests that follow.
    ASSERT_NE(getcwd(previous, sizeof previous), nullptr);
    ASSERT_EQ(chdir(dir.c_str()), 0);
    // No "for zorvane-cli" remark follows, as the suggested type is the same as the type.
    EXPECT_EQ(detect({"--", "-x.smc"}).out, "lorom no-header\n");
    EXPECT_EQ(detect({"-x.smc"}).status, 2); // without "--" it is an option
    ASSERT_EQ(chdir(previous), 0);
}

TEST_F(CliDetect, UsageErrorsExitWithTwo) {
    std::string path = write("a.smc", makeImage(0x80000, passingHeader(0x7FD5, 0x20)));
    // No file at all, an option without a file, and an option detect does not know. The last comes
    // with a valid image, so that the option is the only mistake.
    const std::vector<std::string> cases[] = {{}, {"--json"}, {"--raw", path}};
    for (const std::vector<std::string>& args : cases) {
        RunResult result = detect(args);
        EXPECT_EQ(result.status, 2);
        EXPECT_EQ(result.out, "");
        // Checks only the program's prefix, which leaves the wording of the usage messages free to
        // change.
        EXPECT_NE(result.err.find("zorvane-cli: "), std::string::npos);
    }
}

} // namespace

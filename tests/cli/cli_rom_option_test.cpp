// zorvane-cli --rom FILE as a program (native tree): the type and copier header each kind
// of generated image settles for the conversions, explicit options winning with one note,
// an image without a header, and whether a result's file offset lies inside the image.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/rom/header_test_images.h"
#include "tests/support/cli_runner.h"
#include "tests/support/scratch_folder.h"

namespace {

// A headerless image of size bytes with a header whose complement agrees at place.
std::vector<uint8_t> image(size_t size, uint64_t place, uint8_t mapMode, uint8_t cartType = 0,
                           bool copier = false) {
    // The copier bytes are added on top of size, so an image built with size MiB still holds a
    // full MiB after them. Bytes that putFields leaves alone stay zero.
    std::vector<uint8_t> file(size + (copier ? Copier : 0), 0);
    // place counts from the start of the image proper, so it moves by the same amount as the
    // contents when copier bytes come first.
    const uint64_t at = place + (copier ? Copier : 0);
    putFields(file, at, {"ZORVANE TEST", mapMode, cartType, 0x0B, 0, 1, 0, 0, 0x8000, 0x8000});
    return file;
}

// Adds nothing to ScratchFolder; TEST_F takes the suite's name from the fixture class, so the
// tests need one of their own.
class CliRomOption : public ScratchFolder {};

TEST_F(CliRomOption, TypeAndHeaderFromTheImage) {
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
        std::vector<std::string> args; // after "--rom PATH"
        // The whole expected standard output. Leaving it empty also marks the case as a failing
        // run, since the expected exit status is derived from it.
        std::string out;
        std::string err; // after "zorvane-cli: ", with PATH for the file
    };
    // The address in each case is picked so that its result shows the settled type and header.
    // LoROM $80:8000 is offset 0, so "lorom" prints $00:0000 and "copier" prints $00:0200, the 512
    // bytes in front. The "contradicted" case converts two addresses to show that the note still
    // comes once.
    const Case cases[] = {
        {"lorom",
         image(MiB, Lo, 0x20),
         {"80:8000"},
         "SNES LoROM $80:8000 -> PC File Address $00:0000\n",
         ""},
        {"copier",
         image(MiB, Lo, 0x20, 0, true),
         {"80:8000"},
         "SNES LoROM $80:8000 -> PC File Address $00:0200\n",
         ""},
        {"hirom",
         image(2 * MiB, Hi, 0x21),
         {"C0:1234"},
         "SNES HiROM $C0:1234 -> PC File Address $00:1234\n",
         ""},
        {"sa1",
         image(2 * MiB, Lo, 0x23, 0x35),
         {"C0:0000"},
         "SNES SA-1 $C0:0000 -> PC File Address $00:0000\n",
         ""},
        {"superfx",
         image(MiB, Lo, 0x20, 0x15),
         {"00:3030"},
         "GSU SFRL $00:3030 -> PC N/A $00:0000\n",
         ""},
        {"exhirom",
         image(6 * MiB, ExHi, 0x35),
         {"40:0000"},
         "SNES ExHiROM $40:0000 -> PC File Address $40:0000\n",
         ""},
        {"exlorom",
         image(6 * MiB, ExLo, 0x30),
         {"00:8000"},
         "SNES ExLoROM $00:8000 -> PC File Address $40:0000\n",
         ""},
        // Explicit options win; a contradiction is noted once, whatever else is given.
        {"contradicted",
         image(2 * MiB, Hi, 0x21),
         {"-t", "lorom", "--header", "80:8000", "8000"},
         "SNES LoROM $80:8000 -> PC File Address $00:0200\n"
         "SNES LoROM $00:8000 -> PC File Address $00:0200\n",
         "note: PATH looks like hirom without a copier header\n"},
        {"agreeing",
         image(2 * MiB, Hi, 0x21),
         {"-t", "hirom", "--no-header", "C0:0000"},
         "SNES HiROM $C0:0000 -> PC File Address $00:0000\n",
         ""},
        // No header to choose: an error with info's reason, unless -t is given.
        {"blank",
         std::vector<uint8_t>(MiB + Copier, 0),
         {"80:8000"},
         "",
         "PATH: no internal header found; give -t TYPE to use it anyway\n"},
        {"blank-typed",
         std::vector<uint8_t>(MiB + Copier, 0),
         {"-t", "hirom", "C0:0000"},
         "SNES HiROM $C0:0000 -> PC File Address $00:0200\n",
         ""},
        {"too-small",
         std::vector<uint8_t>(0x100, 0),
         {"80:8000"},
         "",
         "PATH: image too small for any header place; give -t TYPE to use it anyway\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The case name becomes the file name, so names have to differ for each case to keep its
        // own image.
        const std::string path = write(std::string(c.name) + ".sfc", c.bytes);
        std::vector<std::string> args{"snes2pc", "--rom", path};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const RunResult r = run(args);
        std::string err = c.err;
        // An empty expectation stays empty, without the program's prefix, so that any unexpected
        // note fails the comparison.
        if (!err.empty()) {
            err = "zorvane-cli: " + err;
            // The path is known only at run time, so the table holds the 4-letter placeholder; the
            // search starts over after each replacement and ends when none is left.
            for (size_t at; (at = err.find("PATH")) != std::string::npos;)
                err.replace(at, 4, path);
        }
        EXPECT_EQ(r.out, c.out);
        EXPECT_EQ(r.err, err);
        // A note on standard error alone is no failure: "contradicted" has one and still exits
        // with 0, while "blank" prints no result and exits with 1.
        EXPECT_EQ(r.status, c.out.empty() ? 1 : 0);
    }
}

// Every subcommand that converts takes the image's settings and says when a file offset
// lies past the image's end.
TEST_F(CliRomOption, OffsetsOutsideTheImage) {
    // With 1 MiB and no copier bytes, the offsets inside the image run from 0 to 0xFFFFF.
    const std::string path = write("lo.sfc", image(MiB, Lo, 0x20));
    struct Case {
        // The subcommand comes first and at least one argument has to follow, because the trace
        // below reads args[1].
        std::vector<std::string> args;
        std::string out;
    };
    // The cases sit on both sides of the end. A LoROM bank holds 0x8000 bytes, so $A0 is 0x20
    // banks after $80 and gives 0x20 * 0x8000 = 0x100000, the first offset outside; pc2snes takes
    // that offset and the one before it. A RAM address has no place in the image, so its inImage
    // is null rather than false.
    const Case cases[] = {
        {{"snes2pc", "90:8000", "A0:8000"},
         "SNES LoROM $90:8000 -> PC File Address $08:0000\n"
         "SNES LoROM $A0:8000 -> PC File Address $10:0000 (outside the image)\n"},
        {{"pc2snes", "FFFFF", "100000"},
         "PC File Address $0F:FFFF -> SNES LoROM $1F:FFFF\n"
         "PC File Address $10:0000 -> SNES LoROM $20:8000 (outside the image)\n"},
        {{"snes2pc", "--json", "80:8000", "A0:8000", "7E:0000"},
         "{\"input\":\"80:8000\",\"from\":\"snes\",\"type\":\"lorom\",\"header\":false,"
         "\"snes\":8421376,\"pc\":0,\"value\":\"$00:0000\",\"snesCaption\":\"SNES LoROM\","
         "\"pcCaption\":\"PC File Address\",\"region\":\"rom\",\"inImage\":true}\n"
         "{\"input\":\"A0:8000\",\"from\":\"snes\",\"type\":\"lorom\",\"header\":false,"
         "\"snes\":10518528,\"pc\":1048576,\"value\":\"$10:0000\",\"snesCaption\":\"SNES "
         "LoROM\",\"pcCaption\":\"PC File Address\",\"region\":\"rom\",\"inImage\":false}\n"
         "{\"input\":\"7E:0000\",\"from\":\"snes\",\"type\":\"lorom\",\"header\":false,"
         "\"snes\":8257536,\"pc\":3091,\"value\":\"$00:0C13\",\"snesCaption\":\"SNES RAM\","
         "\"pcCaption\":\"ZSNES ZST\",\"region\":\"wram\",\"inImage\":null}\n"},
        {{"cheat", "3C6D-4DDD"},
         "Game Genie 3C6D-4DDD: $EA at SNES LoROM $80:8000 -> PC File Address $00:0000\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args[0] + " " + c.args[1]);
        std::vector<std::string> args{c.args[0], "--rom", path};
        // Skips the subcommand, which is already in front of --rom.
        args.insert(args.end(), c.args.begin() + 1, c.args.end());
        const RunResult r = run(args);
        EXPECT_EQ(r.out, c.out);
        // An offset outside the image is only marked in the output; it neither writes to standard
        // error nor changes the exit status.
        EXPECT_EQ(r.err, "");
        EXPECT_EQ(r.status, 0);
    }
}

TEST_F(CliRomOption, PatchFilterAndMapFollowTheImage) {
    const std::string rom = write("hi.sfc", image(2 * MiB, Hi, 0x21));
    // An IPS writing 4 bytes at 00:8000 and 4 past the image's end.
    const std::vector<uint8_t> ips = {'P',  'A', 'T', 'C', 'H', 0x00, 0x80, 0x00, 0x00,
                                      0x04, 1,   2,   3,   4,   0x20, 0x00, 0x00, 0x00,
                                      0x04, 1,   2,   3,   4,   'E',  'O',  'F'};
    // Each record is a 3-byte offset, a 2-byte length and the data, high byte first. The second
    // offset, 0x200000, equals the 2 MiB size and so is the first byte past the end.
    const std::string patch = write("fix.ips", ips);
    RunResult r = run({"patch", "--rom", rom, patch});
    // HiROM keeps offset 0x8000 at $C0:8000, where LoROM would give $01:8000, so the listing also
    // proves which type was settled.
    EXPECT_EQ(r.out,
              "PC $00:8000-$00:8003 (4 bytes) -> SNES HiROM $C0:8000-$C0:8003\n"
              "PC $20:0000-$20:0003 (4 bytes) -> SNES HiROM $E0:0000-$E0:0003 (outside the image)\n"
              "2 records, 2 ranges, 8 bytes written\n");
    EXPECT_EQ(r.status, 0);
    r = run({"patch", "--json", "--rom", rom, patch});
    // The newline in the searched text pins inImage as the last key of its record.
    EXPECT_NE(r.out.find("\"kind\":\"data\",\"inImage\":true}\n"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("\"kind\":\"data\",\"inImage\":false}\n"), std::string::npos) << r.out;

    // The filter takes its text from standard input while the image comes from a file. Counting a
    // copier header would give $00:1434 here.
    r = run({"snes2pc", "--filter", "--rom", rom}, "jsr $C0:1234\n");
    EXPECT_EQ(r.out, "jsr $00:1234\n");
    EXPECT_EQ(r.status, 0);
    const std::vector<uint8_t> bytes = image(2 * MiB, Hi, 0x21);
    // The string is built from both iterators because the image is full of zero bytes, which would
    // end a C string at once. Read through "-", the image has to give the same type and header as
    // from a file.
    r = run({"snes2pc", "--rom", "-", "C0:1234"}, std::string(bytes.begin(), bytes.end()));
    EXPECT_EQ(r.out, "SNES HiROM $C0:1234 -> PC File Address $00:1234\n");
    // Here the filter's text and the image would both need standard input, so the run is refused
    // with status 2, not the 1 of an unusable image.
    r = run({"snes2pc", "--filter", "--rom", "-"}, "");
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find("standard input cannot hold both"), std::string::npos) << r.err;

    // The expected map comes from a run with the type and header spelled out, so this test checks
    // that the image selects the same settings, not what the map itself says.
    const RunResult typed = run({"map", "-t", "hirom", "--no-header"});
    r = run({"map", "--rom", rom});
    EXPECT_EQ(r.out, typed.out);
    EXPECT_EQ(r.status, 0);
}

} // namespace

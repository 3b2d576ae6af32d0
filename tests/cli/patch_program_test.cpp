// zorvane-cli patch and --filter as a program (native tree): the exact lines and summaries
// of generated patches under LoROM and HiROM, with and without the header, JSON records,
// --source, broken patches and their exit status; the filter on CR LF and binary input with
// its counts, the snes2pc-then-pc2snes round trip through two runs, and the added mappers
// with their options in both.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/patch/patch_writers.h"
#include "tests/support/cli_runner.h"
#include "tests/support/scratch_folder.h"

class PatchProgram : public ScratchFolder {
  protected:
    // Runs the program in the folder (so file names show short), input on standard input.
    RunResult run(const std::vector<std::string>& args, const std::string& input = "") {
        return runIn(dir, args, input);
    }
};

TEST_F(PatchProgram, IpsRangesAsSnesAddresses) {
    write("fix.ips", IpsWriter()
                         .record(0x8200, 16)   // the first byte of LoROM bank 01, header counted
                         .record(0x100, 0x110) // from inside the header into bank 00
                         .run(0x81F8, 8, 0xFF) // right before the first record: joined
                         .record(0x400200, 4)  // past what LoROM covers
                         .end());
    const RunResult r = run({"patch", "fix.ips"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.out, "PC $00:0100-$00:01FF (256 bytes) -> copier header\n"
                     "PC $00:0200-$00:020F (16 bytes) -> SNES LoROM $00:8000-$00:800F\n"
                     "PC $00:81F8-$00:81FF (8 bytes) -> SNES LoROM $00:FFF8-$00:FFFF\n"
                     "PC $00:8200-$00:820F (16 bytes) -> SNES LoROM $01:8000-$01:800F\n"
                     "PC $40:0200-$40:0203 (4 bytes) -> SNES N/A\n"
                     "4 records, 5 ranges, 300 bytes written\n");

    // Without the header the same offsets are other addresses; HiROM banks run on.
    EXPECT_EQ(run({"patch", "--no-header", "-t", "hirom", "fix.ips"}).out,
              "PC $00:0100-$00:020F (272 bytes) -> SNES HiROM $C0:0100-$C0:020F\n"
              "PC $00:81F8-$00:820F (24 bytes) -> SNES HiROM $C0:81F8-$C0:820F\n"
              "PC $40:0200-$40:0203 (4 bytes) -> SNES N/A\n"
              "4 records, 3 ranges, 300 bytes written\n");

    // The source gives the target's size; a truncation alone says where it is cut.
    write("game.sfc", Bytes(0x200000 + 0x200, 0));
    const std::string withSource = run({"patch", "--source", "game.sfc", "fix.ips"}).out;
    EXPECT_EQ(withSource.substr(withSource.rfind('\n', withSource.size() - 2) + 1),
              "4 records, 5 ranges, 300 bytes written, 300 changed; target grows from 2,097,664 "
              "bytes to "
              "4,194,820 bytes\n");
    write("cut.ips", IpsWriter().record(0x1000, 0x100).end(0x100000));
    EXPECT_EQ(run({"patch", "cut.ips", "--no-header"}).out,
              "PC $00:1000-$00:10FF (256 bytes) -> SNES LoROM $00:9000-$00:90FF\n"
              "1 record, 1 range, 256 bytes written; target cut to 1 MiB\n");
}

TEST_F(PatchProgram, BpsRangesSummaryAndJson) {
    // A 32 KiB HiROM image grown to 64 KiB: rewritten across the end of the first half.
    write("grow.bps", BpsWriter(0x8000, 0x10000)
                          .sourceRead(0x7FF0)
                          .targetRead(0x10)
                          .targetCopy(0x8000, 0x7FF0)
                          .end());
    const RunResult plain = run({"patch", "-t", "hirom", "--no-header", "grow.bps"});
    EXPECT_EQ(plain.status, 0) << plain.err;
    EXPECT_EQ(plain.out, "PC $00:7FF0-$00:FFFF (32,784 bytes) -> SNES HiROM $C0:7FF0-$C0:FFFF\n"
                         "3 actions, 1 range, 32,784 bytes written; target grows from 32 KiB to "
                         "64 KiB\n");

    const RunResult json = run({"patch", "--json", "grow.bps"});
    EXPECT_EQ(json.status, 0) << json.err;
    EXPECT_EQ(json.out,
              "{\"patch\":\"grow.bps\",\"pcStart\":32752,\"pcEnd\":33279,\"length\":528,"
              "\"snesStart\":65008,\"snesEnd\":65535,\"snesCaption\":\"SNES LoROM\",\"kind\":"
              "\"mixed\"}\n"
              "{\"patch\":\"grow.bps\",\"pcStart\":33280,\"pcEnd\":65535,\"length\":32256,"
              "\"snesStart\":98304,\"snesEnd\":130559,\"snesCaption\":\"SNES LoROM\",\"kind\":"
              "\"copy\"}\n"
              "{\"patch\":\"grow.bps\",\"format\":\"bps\",\"records\":3,\"ranges\":2,\"bytes\":"
              "32784,\"changed\":null,\"sourceSize\":32768,\"targetSize\":65536,\"crcOk\":true}\n");
}

TEST_F(PatchProgram, SourceChecksAndBrokenPatches) {
    Bytes source(0x1000);
    for (size_t i = 0; i < source.size(); i++)
        source[i] = static_cast<uint8_t>(i * 13);
    write("game.sfc", source);
    write("other.sfc", Bytes(0x1000, 1));
    write("good.bps", BpsWriter(0x1000, 0x1000)
                          .sourceRead(0x800)
                          .targetRead(0x800)
                          .end(referenceCrc32(source), 0));
    // What a byte the patch writes changes is known from the matching source only.
    const std::string summary = "{\"patch\":\"good.bps\",\"format\":\"bps\",\"records\":2,"
                                "\"ranges\":1,\"bytes\":2048,\"changed\":";
    const std::string sizes = ",\"sourceSize\":4096,\"targetSize\":4096,\"crcOk\":";
    RunResult r = run({"patch", "--json", "--source=game.sfc", "good.bps"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find(summary + "2040" + sizes + "true}\n"), std::string::npos) << r.out;

    // The wrong source: the listing still shows, the check fails.
    r = run({"patch", "--json", "--source=other.sfc", "good.bps"});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.out.find(summary + "null" + sizes + "false}\n"), std::string::npos) << r.out;
    EXPECT_EQ(r.err.rfind("zorvane-cli: good.bps: the source has 4096 bytes and CRC32 ", 0), 0u)
        << r.err;

    // A damaged patch lists nothing and names the offset; the next patch still lists.
    Bytes damaged = BpsWriter(0x1000, 0x1000).sourceRead(0x800).targetRead(0x800).end();
    damaged[20] ^= 1;
    write("damaged.bps", damaged);
    Bytes cut = IpsWriter().record(0x10, 8).end();
    cut.resize(cut.size() - 5);
    write("cut.ips", cut);
    write("notes.txt", Bytes{'h', 'i', '\n'});
    r = run(
        {"patch", "--no-header", "damaged.bps", "cut.ips", "notes.txt", "missing.ips", "good.bps"});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "zorvane-cli: damaged.bps: patch CRC32 does not match at byte 2069 (0x815)\n"
                     "zorvane-cli: cut.ips: truncated record at byte 5 (0x5)\n"
                     "zorvane-cli: notes.txt: not an IPS or BPS patch at byte 0 (0x0)\n"
                     "zorvane-cli: missing.ips: cannot open the patch\n");
    EXPECT_EQ(r.out, "damaged.bps:\n\ncut.ips:\n\nnotes.txt:\n\nmissing.ips:\n\ngood.bps:\n"
                     "PC $00:0800-$00:0FFF (2,048 bytes) -> SNES LoROM $00:8800-$00:8FFF\n"
                     "2 actions, 1 range, 2,048 bytes written\n");

    EXPECT_EQ(run({"patch"}).status, 2);
    r = run({"patch", "--source", "absent.sfc", "good.bps"});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "zorvane-cli: absent.sfc: cannot open the source\n");
}

// With --source the summary also counts the written bytes that change the source's: a byte
// written with its own value is no change, the last of overlapping records decides, a byte
// past the source's end is one; the same for each BPS action that writes.
TEST_F(PatchProgram, SourceTellsWrittenBytesFromChangedOnes) {
    Bytes source(0x1000);
    for (size_t i = 0; i < source.size(); i++)
        source[i] = static_cast<uint8_t>(i * 13); // equal bytes 256 apart, and only there
    write("game.sfc", source);
    write("zeros.sfc", Bytes(0x1000, 0));
    write("zeros.ips", IpsWriter().record(0x10, Bytes(4, 0)).end());
    write("mixed.ips", IpsWriter()
                           .record(0x10, {source[0x10], 0xFF, source[0x12], 0xFF})
                           .run(0x40, 4, source[0x40])
                           .record(0x80, Bytes{0, 0})
                           .record(0x80, {source[0x80], source[0x81]})
                           .record(0x1000, Bytes{0})
                           .end());
    write("mixed.bps", BpsWriter(0x1000, 0x1000)
                           .sourceRead(0x800)
                           .targetRead({source[0x800], 0xFF})
                           .sourceCopy(0x10, 0x902) // the same bytes from 256 further on
                           .targetCopy(0x10, 0x702)
                           .sourceRead(0x7DE)
                           .end(referenceCrc32(source), 0));
    const struct {
        std::vector<std::string> args;
        const char* summary;
    } cases[] = {
        {{"--source", "zeros.sfc", "zeros.ips"}, "1 record, 1 range, 4 bytes written, 0 changed\n"},
        {{"zeros.ips"}, "1 record, 1 range, 4 bytes written\n"},
        {{"--source", "game.sfc", "mixed.ips"},
         "5 records, 4 ranges, 11 bytes written, 6 changed; target grows from 4 KiB to 4,097 "
         "bytes\n"},
        {{"--source", "game.sfc", "mixed.bps"},
         "5 actions, 1 range, 34 bytes written, 17 changed\n"},
        {{"--source", "zeros.sfc", "mixed.bps"}, "5 actions, 1 range, 34 bytes written\n"},
    };
    for (const auto& c : cases) {
        std::vector<std::string> args = {"patch", "--no-header"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const RunResult r = run(args);
        EXPECT_EQ(r.out.substr(r.out.rfind('\n', r.out.size() - 2) + 1), c.summary)
            << c.args.back() << r.err;
    }
}

TEST_F(PatchProgram, FilterKeepsEveryOtherByteAndCounts) {
    const std::string text = "lda $808000\r\n\xFF\xFE sta $00:2100,x ; 0x80FFFF\r\nlast $80:8000";
    RunResult r = run({"snes2pc", "--filter", "-v"}, text);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "lda $00:0200\r\n\xFF\xFE sta $00:2100,x ; $00:81FF\r\nlast $00:0200");
    EXPECT_EQ(r.err, "zorvane-cli: 3 tokens replaced, 1 kept\n");
    EXPECT_EQ(run({"snes2pc", "--filter=annotate", "--raw"}, "jsl $808000\n").out,
              "jsl $808000 [PC 000200]\n");
    EXPECT_EQ(run({"snes2pc", "--filter", "8000"}).status, 2);
    EXPECT_EQ(run({"snes2pc", "--filter", "--json"}).status, 2);
    EXPECT_EQ(run({"pc2snes", "--filter=notes"}).status, 2);

    // snes2pc then pc2snes gives the ROM addresses back in the $BB:OOOO form.
    const std::string table = "dw $80:8000, $81:9ABC\r\ndl $BF:FFFF ; $7E:0000 keeps\n";
    const RunResult pc = run({"snes2pc", "--filter", "-t", "lorom-upper"}, table);
    EXPECT_EQ(pc.out, "dw $00:0200, $00:9CBC\r\ndl $20:01FF ; $00:0C13 keeps\n");
    const RunResult back = run({"pc2snes", "--filter", "-t", "lorom-upper"}, pc.out);
    EXPECT_EQ(back.out, "dw $80:8000, $81:9ABC\r\ndl $BF:FFFF ; $80:8A13 keeps\n");
}

TEST_F(PatchProgram, EveryTypeAndItsOptionsReachPatchAndFilter) {
    write("sa1.ips", IpsWriter().record(0x3FFFF0, 0x20).record(0x7FFFF8, 0x10).end());
    RunResult r =
        run({"patch", "-t", "sa1", "--sa1-banks=04,05,06,07", "--no-header", "--json", "sa1.ips"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out,
              "{\"patch\":\"sa1.ips\",\"pcStart\":4194288,\"pcEnd\":4194319,\"length\":32,"
              "\"snesStart\":12582896,\"snesEnd\":12582927,\"snesCaption\":\"SNES SA-1\","
              "\"kind\":\"data\"}\n"
              "{\"patch\":\"sa1.ips\",\"pcStart\":8388600,\"pcEnd\":8388607,\"length\":8,"
              "\"snesStart\":16777208,\"snesEnd\":16777215,\"snesCaption\":\"SNES SA-1\","
              "\"kind\":\"data\"}\n"
              "{\"patch\":\"sa1.ips\",\"pcStart\":8388608,\"pcEnd\":8388615,\"length\":8,"
              "\"snesStart\":null,\"snesEnd\":null,\"snesCaption\":\"SNES N/A\",\"kind\":"
              "\"data\"}\n"
              "{\"patch\":\"sa1.ips\",\"format\":\"ips\",\"records\":2,\"ranges\":3,\"bytes\":48,"
              "\"changed\":null,\"sourceSize\":null,\"targetSize\":null,\"crcOk\":null}\n");
    // The header counts for the added mappers as for the window's ROM types.
    write("fx.ips", IpsWriter().record(0x81F8, 0x10).end());
    EXPECT_EQ(run({"patch", "-t", "superfx", "fx.ips"}).out,
              "PC $00:81F8-$00:81FF (8 bytes) -> SNES SuperFX $00:FFF8-$00:FFFF\n"
              "PC $00:8200-$00:8207 (8 bytes) -> SNES SuperFX $01:8000-$01:8007\n"
              "1 record, 2 ranges, 16 bytes written\n");
    EXPECT_EQ(run({"patch", "-t", "norom", "fx.ips"}).out,
              "PC $00:81F8-$00:8207 (16 bytes) -> SNES NoROM $00:7FF8-$00:8007\n"
              "1 record, 1 range, 16 bytes written\n");
    r = run({"patch", "--bmaps=1", "fx.ips"});
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.out, "");

    r = run({"snes2pc", "--filter", "-t", "sa1", "--sa1-banks", "04,05,06,07", "-v"},
            "jml $C0:0000 ; $00:2200\r\n");
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "jml $40:0200 ; $00:2200\r\n");
    EXPECT_EQ(r.err, "zorvane-cli: 1 token replaced, 1 kept\n");
    EXPECT_EQ(run({"pc2snes", "--filter=annotate", "-t", "superfx", "--no-header"}, "$12:3456").out,
              "$12:3456 [SNES SuperFX $24:B456]");
}

// zorvane-cli read, free and checksum as a program (native tree), on generated images: the
// dump across a LoROM bank's end and past the image's end, pointer tables into ROM, RAM and
// nowhere, free runs cut at a bank's end and ending with the image, the checksum of uneven
// sizes and the IPS patch that makes it right, applied two ways.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdio>
#include <string>
#include <vector>

#include "tests/rom/header_test_images.h"
#include "tests/support/cli_runner.h"
#include "tests/support/scratch_folder.h"

namespace {

// A headerless 1 MiB LoROM image: a header at 7FC0, counting bytes at 7FF0-800F, a pointer
// table at 9000, FF from C000 to 101FF (over a bank's end) and FF in the last 512 bytes.
std::vector<uint8_t> loromImage() {
    std::vector<uint8_t> file(MiB, 0x11);
    putFields(file, Lo, {"ZORVANE TEST", 0x20, 0, 0x0A, 0, 1, 0, 0, 0x8000, 0x8000});
    for (uint32_t i = 0; i < 0x20; i++)
        file[0x7FF0 + i] = static_cast<uint8_t>('A' + i);
    const uint8_t table[] = {0x23, 0x91, 0x00, 0x01, 0x00, 0x21,
                             0x00, 0x80, 0x12, 0x12, 0x80, 0xA0};
    std::copy(table, table + sizeof table, file.begin() + 0x9000);
    std::fill(file.begin() + 0xC000, file.begin() + 0x10200, 0xFF);
    std::fill(file.begin() + 0x10200, file.begin() + 0x10280, 0x00); // too short to list
    std::fill(file.end() - 0x200, file.end(), 0xFF);
    return file;
}

class CliImageCommands : public ScratchFolder {
  protected:
    void SetUp() override {
        ScratchFolder::SetUp();
        rom = write("demo.sfc", loromImage());
    }
    // Runs ARGS with PATH replaced by the image, and the expected texts with it too.
    void expect(const std::vector<std::string>& args, int status, const std::string& out,
                const std::string& err = "") {
        std::vector<std::string> line;
        for (const std::string& arg : args)
            line.push_back(arg == "PATH" ? rom : arg);
        SCOPED_TRACE(line[0] + " " + line[line.size() - 1]);
        const RunResult r = run(line);
        EXPECT_EQ(r.out, out);
        EXPECT_EQ(r.err, err);
        EXPECT_EQ(r.status, status);
    }
    std::string rom;
};

TEST_F(CliImageCommands, ReadDumps) {
    struct Case {
        std::vector<std::string> args;
        int status;
        std::string out;
        std::string err;
    };
    const Case cases[] = {
        {{"80:FFF0", "20"},
         0,
         "$80:FFF0  007FF0  41 42 43 44 45 46 47 48 49 4A 4B 4C 4D 4E 4F 50  ABCDEFGHIJKLMNOP\n"
         "$81:8000  008000  51 52 53 54                                      QRST\n",
         ""},
        // A line breaks where the SNES side jumps over the bank's lower half.
        {{"80:FFFC", "8"},
         0,
         "$80:FFFC  007FFC  4D 4E 4F 50                                      MNOP\n"
         "$81:8000  008000  51 52 53 54                                      QRST\n",
         ""},
        {{"--pc", "7FFE", "4"},
         0,
         "$00:FFFE  007FFE  4F 50                                            OP\n"
         "$01:8000  008000  51 52                                            QR\n",
         ""},
        {{"--json", "80:FFFE", "4"},
         0,
         "{\"snes\":8454142,\"pc\":32766,\"bytes\":[79,80]}\n"
         "{\"snes\":8486912,\"pc\":32768,\"bytes\":[81,82]}\n",
         ""},
        {{"9F:FFFE", "16"},
         0,
         "$9F:FFFE  0FFFFE  FF FF                                            ..\n",
         "zorvane-cli: note: the image ends after 2 of 16 bytes\n"},
        {{"7E:0100"}, 1, "", "zorvane-cli: $7E:0100: SNES RAM, no place in the image\n"},
        {{"00:2100"}, 1, "", "zorvane-cli: $00:2100: SNES INIDISP, no place in the image\n"},
        {{"A0:8000"},
         1,
         "",
         "zorvane-cli: $A0:8000: SNES LoROM at file offset 100000, past the image's end "
         "(1048576 bytes)\n"},
        {{"--pc", "100000"},
         1,
         "",
         "zorvane-cli: $10:0000: file offset past the image's end (1048576 bytes)\n"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args{"read", "--rom", "PATH"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        expect(args, c.status, c.out, c.err);
    }
    // A copier header moves every file offset, and -t wins over the image's type.
    std::vector<uint8_t> copied(Copier, 0);
    const std::vector<uint8_t> image = loromImage();
    copied.insert(copied.end(), image.begin(), image.end());
    rom = write("demo.smc", copied);
    expect({"read", "--rom", "PATH", "80:FFF0", "2"}, 0,
           "$80:FFF0  0081F0  41 42                                            AB\n");
    expect({"read", "--rom", "PATH", "-t", "hirom", "C0:8000", "1"}, 0,
           "$C0:8000  008200  51                                               Q\n",
           "zorvane-cli: note: " + rom + " looks like lorom with a copier header\n");
}

TEST_F(CliImageCommands, PointerTables) {
    expect({"read", "--rom", "PATH", "--pointers=4", "81:9000"}, 0,
           "$81:9000  009000  [0] 9123 -> $81:9123  009123\n"
           "$81:9002  009002  [1] 0100 -> $81:0100  (SNES RAM: no place in the image)\n"
           "$81:9004  009004  [2] 2100 -> $81:2100  (SNES INIDISP: no place in the image)\n"
           "$81:9006  009006  [3] 8000 -> $81:8000  008000\n");
    expect({"read", "--rom", "PATH", "--pointers=1", "--bank=A0", "81:9006"}, 0,
           "$81:9006  009006  [0] 8000 -> $A0:8000  100000 (outside the image)\n");
    expect({"read", "--rom", "PATH", "--pointers=3", "--size=3", "81:9000"}, 0,
           "$81:9000  009000  [0] 009123 -> $00:9123  001123\n"
           "$81:9003  009003  [1] 210001 -> $21:0001  (SNES RAM: no place in the image)\n"
           "$81:9006  009006  [2] 128000 -> $12:8000  090000\n");
    expect({"read", "--rom", "PATH", "--json", "--pointers=1", "--size=3", "81:9009"}, 0,
           "{\"index\":0,\"snes\":8491017,\"pc\":36873,\"value\":10518546,\"target\":10518546,"
           "\"targetPc\":1048594,\"targetCaption\":\"SNES LoROM\",\"inImage\":false}\n");
    // A table that runs past the image's end stops at its last whole pointer.
    expect({"read", "--rom", "PATH", "--pointers=2", "--size=3", "9F:FFFB"}, 0,
           "$9F:FFFB  0FFFFB  [0] FFFFFF -> $FF:FFFF  3FFFFF (outside the image)\n",
           "zorvane-cli: note: the image ends after 1 of 2 pointers\n");
    struct Mistake {
        std::vector<std::string> args;
        const char* message;
    };
    const Mistake mistakes[] = {
        {{"read", "80:8000"}, "read needs the image: missing --rom FILE"},
        {{"read", "--rom", "PATH", "--size=3", "80:8000"}, "missing --pointers"},
        {{"read", "--rom", "PATH", "--pointers=2", "--size=4", "80:8000"}, "--size needs 2 or 3"},
        {{"read", "--rom", "PATH", "--pointers=2", "--size=3", "--bank=80", "80:8000"},
         "not with --size=3"},
        {{"read", "--rom", "PATH", "80:8000", "0"}, "LENGTH needs a count"},
        {{"read", "--rom", "PATH", "zz"}, "not an address: 'zz'"},
    };
    for (const Mistake& m : mistakes) {
        std::vector<std::string> line;
        for (const std::string& arg : m.args)
            line.push_back(arg == "PATH" ? rom : arg);
        const RunResult r = run(line);
        EXPECT_EQ(r.status, 2) << m.message;
        EXPECT_NE(r.err.find(m.message), std::string::npos) << r.err;
    }
}

TEST_F(CliImageCommands, FreeRuns) {
    expect({"free", "--min=0x200", "PATH"}, 0,
           "$01:C000-$01:FFFF  PC $00:C000-$00:FFFF  16,384 bytes of FF\n"
           "$02:8000-$02:81FF  PC $01:0000-$01:01FF  512 bytes of FF\n"
           "$1F:FE00-$1F:FFFF  PC $0F:FE00-$0F:FFFF  512 bytes of FF\n"
           "3 runs, 17,408 bytes free\n");
    expect({"free", "--byte=00", "--min=128", "--json", "--rom", "PATH"}, 0,
           "{\"snesStart\":164352,\"snesEnd\":164479,\"pcStart\":66048,\"pcEnd\":66175,"
           "\"length\":128,\"byte\":0,\"snesCaption\":\"SNES LoROM\"}\n"
           "{\"runs\":1,\"bytes\":128}\n");
    // The piece past the bank's end is shorter than --min, the one before it is not.
    expect({"free", "--min=513", "-t", "hirom", "PATH"}, 0,
           "$C0:C000-$C1:01FF  PC $00:C000-$01:01FF  16,896 bytes of FF\n"
           "1 run, 16,896 bytes free\n",
           "zorvane-cli: note: " + rom + " looks like lorom without a copier header\n");
    // A copier header is no free space: only its image's bytes are listed.
    std::vector<uint8_t> copied(Copier, 0xFF);
    copied.resize(Copier + 64 * KiB, 0x11);
    putFields(copied, Copier + Lo, {"ZORVANE TEST", 0x20, 0, 0x06, 0, 1, 0, 0, 0x8000, 0x8000});
    rom = write("small.smc", copied);
    expect({"free", "PATH"}, 0, "0 runs, 0 bytes free\n");
    expect({"free", "--byte=1G", "PATH"}, 2, "",
           "zorvane-cli: --byte needs a hex byte 00-FF, not '1G' (see 'zorvane-cli free "
           "--help')\n");
}

// An IPS patch's records applied to bytes, independently of the project's reader.
void applyIps(const std::vector<uint8_t>& patch, std::vector<uint8_t>& file) {
    ASSERT_GE(patch.size(), 8u);
    ASSERT_EQ(std::string(patch.begin(), patch.begin() + 5), "PATCH");
    size_t at = 5;
    while (std::string(patch.begin() + at, patch.begin() + at + 3) != "EOF") {
        const size_t offset = patch[at] << 16 | patch[at + 1] << 8 | patch[at + 2];
        const size_t length = patch[at + 3] << 8 | patch[at + 4];
        ASSERT_GT(length, 0u);
        ASSERT_LE(offset + length, file.size());
        std::copy(patch.begin() + at + 5, patch.begin() + at + 5 + length, file.begin() + offset);
        at += 5 + length;
    }
}

std::vector<uint8_t> readFile(const std::string& path) {
    std::vector<uint8_t> bytes;
    FILE* in = fopen(path.c_str(), "rb");
    if (in == nullptr)
        return bytes;
    for (int c; (c = fgetc(in)) != EOF;)
        bytes.push_back(static_cast<uint8_t>(c));
    fclose(in);
    return bytes;
}

// Uneven sizes: the header in the image's first part, and in a rest that counts twice.
TEST_F(CliImageCommands, ChecksumFixesUnevenImages) {
    struct Case {
        const char* name;
        size_t size;
        bool copier;
        uint64_t place;
        uint8_t mapMode;
    };
    const Case cases[] = {
        {"3 MiB hirom", 3 * MiB, false, Hi, 0x21},
        {"1.5 MiB lorom copier", MiB + MiB / 2, true, Lo, 0x20},
        {"6 MiB exhirom", 6 * MiB, false, ExHi, 0x35},
        {"5 MiB exlorom", 5 * MiB, true, ExLo, 0x30},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const size_t copier = c.copier ? Copier : 0;
        std::vector<uint8_t> file(c.size + copier, 0);
        for (size_t i = copier; i < file.size(); i += 97)
            file[i] = static_cast<uint8_t>(i >> 8);
        putFields(file, copier + c.place,
                  {"ZORVANE TEST", c.mapMode, 0, 0x0D, 0, 1, 0, 0, 0x8000, 0x8000});
        putChecksum(file, copier + c.place, 0x1234, 0x0000); // no pair at all
        file[copier + (c.place & ~0x7FFFull)] = 0x78;        // SEI at the reset vector
        const std::string path = write("image.sfc", file);
        const std::string ips = dir + "/fix.ips";
        remove(ips.c_str());

        RunResult r = run({"checksum", "--ips=" + ips, path});
        EXPECT_EQ(r.status, 1) << r.err;
        EXPECT_NE(r.out.find("result:       BAD; write "), std::string::npos) << r.out;
        const std::vector<uint8_t> patch = readFile(ips);
        // The project's reader sees one 4-byte record at the complement field.
        char range[64];
        snprintf(range, sizeof range, "\"pcStart\":%zu,\"pcEnd\":%zu,\"length\":4",
                 copier + static_cast<size_t>(c.place) + 0x1C,
                 copier + static_cast<size_t>(c.place) + 0x1F);
        r = run({"patch", "--json", ips});
        EXPECT_NE(r.out.find(range), std::string::npos) << r.out;
        EXPECT_NE(r.out.find("\"records\":1,\"ranges\":1,\"bytes\":4"), std::string::npos);

        applyIps(patch, file);
        const uint16_t sum = referenceSum(file, copier);
        const uint64_t at = copier + c.place;
        EXPECT_EQ(file[at + 0x1E] | file[at + 0x1F] << 8, sum);
        EXPECT_EQ(file[at + 0x1C] | file[at + 0x1D] << 8, static_cast<uint16_t>(~sum));
        const std::string fixed = write("fixed.sfc", file);
        r = run({"checksum", fixed});
        EXPECT_EQ(r.status, 0) << r.out;
        EXPECT_NE(r.out.find("result:       OK"), std::string::npos) << r.out;
        r = run({"info", "--json", fixed});
        EXPECT_NE(r.out.find("\"checksumOk\":true"), std::string::npos) << r.out;
    }
}

TEST_F(CliImageCommands, ChecksumPatchFile) {
    const std::string ips = dir + "/fix.ips";
    RunResult r = run({"checksum", "--json", "--ips=" + ips, rom});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.out.find("\"ok\":false,\"fixOffset\":32732,"), std::string::npos) << r.out;
    // An existing OUT is refused unless --force; the image never, and it stays as it was.
    r = run({"checksum", "--ips=" + ips, rom});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "zorvane-cli: " + ips + ": exists (--force replaces it)\n");
    r = run({"checksum", "--ips=" + ips, "--force", rom});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.out.find("ips:          " + ips + " written\n"), std::string::npos) << r.out;
    r = run({"checksum", "--ips=" + rom, "--force", rom});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "zorvane-cli: " + rom + ": is the image itself, which is never written\n");
    EXPECT_EQ(readFile(rom), loromImage());
    r = run({"checksum", "--force", rom});
    EXPECT_EQ(r.status, 2);
    r = run({"checksum", "--rom", rom, rom});
    EXPECT_EQ(r.status, 2);
}

} // namespace

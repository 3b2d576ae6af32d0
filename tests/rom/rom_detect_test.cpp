// The mapping detection over generated in-memory images and over real file streams.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "rom/rom_detect.h"
#include "rom/byte_source.h"
#include "tests/rom/rom_test_images.h"
#include "tests/support/test_paths.h"

namespace {

// This is the header's start 0x7FC0 plus 0x15, so places in these tests are offsets of the
// map-mode byte and not of the title.
constexpr uint32_t Lo = 0x7FD5;   // unshifted LoROM place (map-mode byte)
constexpr uint32_t Hi = 0xFFD5;   // unshifted HiROM place
constexpr uint32_t Shift = 0x200; // copier header in front

// The place in the header spec is an offset in the file, so rows with a copier header add Shift
// themselves. Type and notice are compared only when a header is expected; in the other rows they
// are fillers.
struct DetectCase {
    const char* name;
    uint32_t size;
    HeaderSpec header;
    bool copierHeader;
    bool found;
    RomType type;
    RomNotice notice;
};

// An image is extended when it exceeds 4 MiB without its copier header: 0x400200 leaves exactly
// 0x400000 and stays HiRom, while 0x400400 has bit 9 clear, keeps its full size and becomes
// ExLoRom. Cartridge types 0x13, 0x14, 0x15 and 0x1A keep fast LoROM images at plain LoRom, and
// the 0x15 row shows this even at 6 MiB. Complement and checksum must add up to 0xFFFF, so 0x0000
// with 0xFFFF passes and 0x0001 with 0xFFFF does not.
const DetectCase Cases[] = {
    {"lorom_with_copier",
     0x80200,
     {Lo + Shift, 0x20, 0, 0xA55A, 0x5AA5},
     true,
     true,
     LoRom,
     NoNotice},
    {"lorom_plain", 0x80000, passingHeader(Lo, 0x20), false, true, LoRom, NoNotice},
    {"fast_lorom_upper", 0x100000, passingHeader(Lo, 0x30), false, true, LoRomUpper, NoNotice},
    {"fast_lorom_cart13", 0x100000, passingHeader(Lo, 0x30, 0x13), false, true, LoRom, NoNotice},
    {"fast_lorom_cart14", 0x100000, passingHeader(Lo, 0x30, 0x14), false, true, LoRom, NoNotice},
    {"fast_lorom_cart15", 0x100000, passingHeader(Lo, 0x30, 0x15), false, true, LoRom, NoNotice},
    {"fast_lorom_cart1A", 0x100000, passingHeader(Lo, 0x30, 0x1A), false, true, LoRom, NoNotice},
    {"fast_lorom_cart16", 0x100000, passingHeader(Lo, 0x30, 0x16), false, true, LoRomUpper,
     NoNotice},
    {"exlorom_20", 0x600000, passingHeader(Lo, 0x20), false, true, ExLoRom, NoNotice},
    {"exlorom_30", 0x600000, passingHeader(Lo, 0x30), false, true, ExLoRom, NoNotice},
    {"exlorom_cart15", 0x600000, passingHeader(Lo, 0x30, 0x15), false, true, LoRom, NoNotice},
    {"hirom_21", 0x200000, passingHeader(Hi, 0x21), false, true, HiRom, NoNotice},
    {"hirom_31", 0x200000, passingHeader(Hi, 0x31), false, true, HiRom, NoNotice},
    {"exhirom_21_large", 0x600000, passingHeader(Hi, 0x21), false, true, ExHiRom, NoNotice},
    {"exhirom_31_large", 0x600000, passingHeader(Hi, 0x31), false, true, ExHiRom, NoNotice},
    {"exhirom_25_small", 0x100000, passingHeader(Hi, 0x25), false, true, ExHiRom, NoNotice},
    {"exhirom_35_small", 0x100000, passingHeader(Hi, 0x35), false, true, ExHiRom, NoNotice},
    {"sa1_23", 0x200000, passingHeader(Lo, 0x23), false, true, HiRom, Sa1Notice},
    {"sdd1_32", 0x400000, passingHeader(Lo, 0x32), false, true, HiRom, Sdd1Notice},
    {"hirom_exactly_4m", 0x400000, passingHeader(Hi, 0x31), false, true, HiRom, NoNotice},
    {"hirom_4m_with_copier", 0x400200, passingHeader(Hi + Shift, 0x31), true, true, HiRom,
     NoNotice},
    {"lorom_4m_not_extended", 0x400000, passingHeader(Lo, 0x20), false, true, LoRom, NoNotice},
    {"lorom_just_over_4m", 0x400400, passingHeader(Lo, 0x20), false, true, ExLoRom, NoNotice},
    {"complement_zero", 0x80000, {Lo, 0x20, 0, 0x0000, 0xFFFF}, false, true, LoRom, NoNotice},
    {"complement_mismatch", 0x80000, {Lo, 0x20, 0, 0x0001, 0xFFFF}, false, false, LoRom, NoNotice},
    {"empty_file", 0, passingHeader(Lo, 0x20), false, false, LoRom, NoNotice},
    // A 0x80000 image cut by one byte has bit 9 of its size set, so it is read as
    // carrying a copier header and its header is looked for 512 bytes too far on.
    {"one_byte_short", 0x7FFFF, passingHeader(Lo, 0x20), true, false, LoRom, NoNotice},
    {"shorter_than_lorom_place", 0x7000, passingHeader(0, 0x20), false, false, LoRom, NoNotice},
    {"unexpected_copier_shift", 0x80200, passingHeader(Lo, 0x20), true, false, LoRom, NoNotice},
    {"header_shifted_without_copier", 0x80000, passingHeader(Lo + Shift, 0x20), false, false, LoRom,
     NoNotice},
};

class DetectTable : public testing::TestWithParam<DetectCase> {};

TEST_P(DetectTable, Outcome) {
    const DetectCase& c = GetParam();
    std::vector<uint8_t> image = makeImage(c.size, c.header);
    RomMemoryImage memory{image.data(), image.size()};
    RomByteSource source{image.size(), readRomMemoryImage, &memory};
    RomDetection outcome;
    EXPECT_EQ(detectRomOutcome(source, outcome), c.found);
    // Checked in rows without a header too: the copier header is judged by the size alone, before
    // a header is looked for.
    EXPECT_EQ(outcome.copierHeader, c.copierHeader);
    EXPECT_EQ(outcome.headerFound, c.found);
    if (c.found) {
        EXPECT_EQ(outcome.romType, c.type);
        EXPECT_EQ(outcome.notice, c.notice);
    }
}

INSTANTIATE_TEST_SUITE_P(Images, DetectTable, testing::ValuesIn(Cases),
                         [](const testing::TestParamInfo<DetectCase>& info) {
                             // The row's name becomes part of the test's name, where GoogleTest
                             // accepts only letters, digits and underscores, and it must be
                             // unique. New rows have to follow that.
                             return std::string(info.param.name);
                         });

// Both headers pass, and their modes lead to different types: 0x30 at the LoROM place gives
// LoRomUpper, 0x21 at the HiROM place would give HiRom. The result therefore shows which one was
// used.
TEST(Detect, LoRomPlaceDecidesWhenBothPass) {
    std::vector<uint8_t> image = makeImage(0x200000, passingHeader(Hi, 0x21));
    putHeader(image, passingHeader(Lo, 0x30));
    RomMemoryImage memory{image.data(), image.size()};
    RomByteSource source{image.size(), readRomMemoryImage, &memory};
    RomDetection outcome;
    ASSERT_TRUE(detectRomOutcome(source, outcome));
    EXPECT_EQ(outcome.romType, LoRomUpper);
    EXPECT_EQ(outcome.headerPlace, Lo);
}

// A source whose size is far beyond memory: only the header bytes exist, everything
// else reads as zero. Sizes of 2 GiB and more must not wrap into a small image.
struct SparseImage {
    uint64_t headerAt;
    // The 11 bytes from the map mode (0x15) to the end of the stored checksum (0x1F).
    uint8_t header[11];
};

size_t readSparse(void* context, uint64_t offset, uint8_t* dest, size_t count) {
    const SparseImage* sparse = static_cast<const SparseImage*>(context);
    for (size_t i = 0; i < count; ++i) {
        uint64_t at = offset + i;
        // The position is computed in 64 bits and compared with both ends of the header, so a read
        // may begin before it, inside it or after it.
        dest[i] = (at >= sparse->headerAt && at < sparse->headerAt + 11)
                      ? sparse->header[at - sparse->headerAt]
                      : 0;
    }
    return count;
}

TEST(Detect, HugeSizesStayHuge) {
    struct HugeCase {
        uint64_t size;
        uint64_t headerAt;
        uint8_t mapMode;
        bool copierHeader;
        RomType type;
    };
    // Bit 9 is set only in the second size, so only that row has a copier header and places its
    // header 0x200 further on. The last row has mode 0x31 at the LoROM place and still gives
    // ExHiRom: the mode and the size pick the type, not the place.
    const HugeCase cases[] = {
        {0x80000000ull, Hi, 0x21, false, ExHiRom},         // 2 GiB
        {0x100000200ull, Lo + Shift, 0x20, true, ExLoRom}, // 4 GiB + 512: 32 bits would see 512
        {0xFFFFFFFFFFFFFC00ull, Lo, 0x31, false, ExHiRom}, // the largest 64-bit sizes
    };
    for (const HugeCase& c : cases) {
        SparseImage sparse{c.headerAt, {}};
        // Just long enough to hold the header at its offset. putHeader needs a real buffer to
        // write to, and the 11 bytes are then copied out of it.
        std::vector<uint8_t> scratch(c.headerAt + 11, 0);
        putHeader(scratch, passingHeader(static_cast<uint32_t>(c.headerAt), c.mapMode));
        for (int i = 0; i < 11; ++i) {
            sparse.header[i] = scratch[c.headerAt + i];
        }
        RomByteSource source{c.size, readSparse, &sparse};
        RomDetection outcome;
        ASSERT_TRUE(detectRomOutcome(source, outcome)) << std::hex << c.size;
        EXPECT_EQ(outcome.copierHeader, c.copierHeader) << std::hex << c.size;
        EXPECT_EQ(outcome.romType, c.type) << std::hex << c.size;
    }
}

// Every map mode decides by the table's rows, in a small image and in an extended one.
TEST(Detect, EveryMapModeFollowsTheRows) {
    for (uint32_t size : {0x100000u, 0x600000u}) {
        bool extended = size > 0x400000;
        // The counter is an int because a uint8_t would wrap from 255 to 0 and the loop would not
        // end.
        for (int m = 0; m < 256; ++m) {
            std::vector<uint8_t> image = makeImage(size, passingHeader(Lo, uint8_t(m)));
            RomMemoryImage memory{image.data(), image.size()};
            RomByteSource source{image.size(), readRomMemoryImage, &memory};
            RomDetection outcome;
            ASSERT_TRUE(detectRomOutcome(source, outcome));
            RomType expected;
            RomNotice notice = NoNotice;
            // The low digits 5, 3 and 2 are decided first and ignore the size; after them an odd
            // mode is HiROM and an even one LoROM. So 0x35 is ExHiRom even at 1 MiB, while 0x27 is
            // HiRom there and ExHiRom at 6 MiB. The order matters: 0x23 and 0x25 are odd too and
            // would otherwise be caught by the odd rule.
            switch (m & 0x0F) {
            case 5: expected = ExHiRom; break;
            case 3: expected = HiRom, notice = Sa1Notice; break;
            case 2: expected = HiRom, notice = Sdd1Notice; break;
            default:
                if (m & 1) {
                    expected = extended ? ExHiRom : HiRom;
                } else {
                    // The upper variant starts at 0x30 and applies only to images that are not
                    // extended: 0x24 gives LoRom, 0x34 gives LoRomUpper, and at 6 MiB both give
                    // ExLoRom.
                    expected = extended ? ExLoRom : (m >= 0x30 ? LoRomUpper : LoRom);
                }
            }
            EXPECT_EQ(outcome.romType, expected) << "map mode " << m << " size " << size;
            EXPECT_EQ(outcome.notice, notice) << "map mode " << m;
        }
    }
}

TEST(RomStream, ReadsAFileAndZeroFillsPastItsEnd) {
    std::string path = tempPath("zorvane_rom_stream_test.sfc");
    std::vector<uint8_t> image = makeImage(0x400200, passingHeader(Hi + Shift, 0x31));
    FILE* out = std::fopen(path.c_str(), "wb");
    ASSERT_NE(out, nullptr);
    ASSERT_EQ(std::fwrite(image.data(), 1, image.size(), out), image.size());
    // The buffered bytes must be in the file before it is opened again and its size is taken.
    std::fclose(out);

    FILE* in = std::fopen(path.c_str(), "rb");
    ASSERT_NE(in, nullptr);
    RomByteSource source;
    ASSERT_TRUE(romStreamSource(in, source));
    EXPECT_EQ(source.size, 0x400200u);
    RomDetection outcome;
    EXPECT_TRUE(detectRomOutcome(source, outcome));
    EXPECT_TRUE(outcome.copierHeader);
    // Without the 0x200 bytes in front the image is exactly 4 MiB, which is not over the limit, so
    // the type is HiRom and not ExHiRom.
    EXPECT_EQ(outcome.romType, HiRom);

    // Filled with ones so that a zero found afterwards must have been written by the read.
    uint8_t tail[4] = {1, 1, 1, 1};
    // The file ends at 0x400200, so a read of four bytes from 0x4001FE gets two. The result counts
    // only those, which is how a caller notices a short read.
    EXPECT_EQ(readRomStream(in, 0x4001FE, tail, 4), 2u); // two bytes left, both zero
    EXPECT_EQ(tail[0], 0);
    EXPECT_EQ(tail[1], 0);
    std::fclose(in);
    std::remove(path.c_str());
}

TEST(RomStream, DirectoryIsNotAnImage) {
    // Some runtimes open a directory for reading; its status still refuses it.
    FILE* stream = std::fopen(".", "rb");
    // Where a directory cannot be opened at all, there is no stream to check and the test passes
    // without doing anything.
    if (stream) {
        uint64_t size = 1;
        EXPECT_FALSE(romStreamSize(stream, size));
        std::fclose(stream);
    }
}

} // namespace

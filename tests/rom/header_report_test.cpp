// The header report over generated in-memory images: places and modes, copier-header kinds,
// title decoding, cartridge types, regions, the extended header, checksums against a plain
// reference sum, the choice by score, and the failures.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "rom/header_report.h"
#include "rom/image_checksum.h"
#include "rom/byte_source.h"
#include "tests/rom/header_test_images.h"
#include "tests/support/test_paths.h"

namespace {

// The image record only points at the vector's bytes, so nothing is copied: the vector has to stay
// alive and unresized during the call, and an edit made to it between two calls is seen by the
// second one. The record is static and overwritten on each call, so two calls must not overlap.
bool report(const std::vector<uint8_t>& file, HeaderReport& out) {
    static RomMemoryImage memory;
    memory = RomMemoryImage{file.data(), file.size()};
    RomByteSource source{file.size(), readRomMemoryImage, &memory};
    return reportRomHeader(source, out);
}

// A chip suggestion is tested before the mapping type, so it wins: a LoROM image with SuggestSa1
// gives "sa1", not "lorom". The name table is indexed by suggestedType and must stay in the order
// of that enum's values 0 to 4; a larger value gives "?" instead of reading past the table.
const char* suggestedName(const HeaderReport& r) {
    static const char* const names[] = {"lorom", "lorom-upper", "hirom", "exlorom", "exhirom"};
    if (r.suggestedChip == SuggestSa1) {
        return "sa1";
    }
    if (r.suggestedChip == SuggestSuperFx) {
        return "superfx";
    }
    if (r.suggestedChip == SuggestSdd1) {
        return "sdd1";
    }
    if (r.suggestedChip == SuggestSpc7110) {
        return "spc7110";
    }
    return r.suggestedType < 5 ? names[r.suggestedType] : "?";
}

// The size code 0x09 stands for 512 KiB (1 KiB shifted left by 9) and stays the same whatever size
// of image the header is put in. The score tests lean on that, so changing a value here can move
// expected scores and reasons elsewhere.
const Fields Plain = {"ZORVANE TEST", 0x20, 0x00, 0x09, 0x00, 0x01, 0x01, 0x00, 0x8000, 0x8100};

// Works on a copy, so Plain itself stays unchanged. The cartridge type is overwritten even when
// the argument is left out: with(f, 0x20) resets it to 0 rather than keeping the one in f.
Fields with(Fields f, uint8_t mapMode, uint8_t cartType = 0) {
    f.mapMode = mapMode;
    f.cartType = cartType;
    return f;
}

// Each place and mode, with and without a copier header: the place the complement picks
// and the type to use.
TEST(HeaderReport, PlacesAndModes) {
    // Both places are offsets in the image, not in the file: the test adds the 0x200 bytes of a
    // copier header itself when it writes, and expects the report to have taken them off again.
    struct Case {
        const char* name;
        uint32_t imageSize;
        bool copier;
        uint64_t place;
        Fields fields;
        uint64_t expectedPlace;
        const char* mapping;
        bool fast;
        const char* type;
        RomNotice notice;
    };
    // In these rows the fast flag follows bit 4 of the map mode: 0x20 and 0x25 are slow, 0x30 and
    // 0x35 fast. The mapping text and the type are separate results. Mode 0x27 has the mapping
    // "unknown" yet still suggests "hirom", and cartridge type 0x1A changes the type to "superfx"
    // while the mapping stays "LoROM".
    const Case cases[] = {
        {"lorom", 512 * KiB, false, Lo, with(Plain, 0x20), Lo, "LoROM", false, "lorom", NoNotice},
        {"lorom copier", 512 * KiB, true, Lo, with(Plain, 0x20), Lo, "LoROM", false, "lorom",
         NoNotice},
        {"fast lorom upper", 1 * MiB, false, Lo, with(Plain, 0x30), Lo, "LoROM", true,
         "lorom-upper", NoNotice},
        {"hirom", 2 * MiB, false, Hi, with(Plain, 0x21), Hi, "HiROM", false, "hirom", NoNotice},
        {"fast hirom copier", 4 * MiB, true, Hi, with(Plain, 0x31), Hi, "HiROM", true, "hirom",
         NoNotice},
        {"exlorom", 6 * MiB, false, ExLo, with(Plain, 0x30), ExLo, "LoROM", true, "exlorom",
         NoNotice},
        {"exhirom", 6 * MiB, true, ExHi, with(Plain, 0x35), ExHi, "ExHiROM", true, "exhirom",
         NoNotice},
        {"exhirom mode at FFC0", 6 * MiB, false, Hi, with(Plain, 0x25), Hi, "ExHiROM", false,
         "exhirom", NoNotice},
        {"sa1", 2 * MiB, false, Lo, with(Plain, 0x23, 0x35), Lo, "LoROM + SA-1", false, "sa1",
         Sa1Notice},
        {"superfx", 1 * MiB, false, Lo, with(Plain, 0x20, 0x1A), Lo, "LoROM", false, "superfx",
         NoNotice},
        {"sdd1", 4 * MiB, false, Lo, with(Plain, 0x32, 0x43), Lo, "LoROM + S-DD1", true, "sdd1",
         Sdd1Notice},
        {"sdd1 by its map mode", 4 * MiB, false, Lo, with(Plain, 0x32), Lo, "LoROM + S-DD1", true,
         "sdd1", Sdd1Notice},
        {"spc7110", 4 * MiB, false, Hi, with(Plain, 0x3A, 0xF5), Hi, "HiROM + SPC7110", true,
         "spc7110", NoNotice},
        {"spc7110 by its map mode", 4 * MiB, false, Hi, with(Plain, 0x3A, 0x05), Hi,
         "HiROM + SPC7110", true, "spc7110", NoNotice},
        {"unknown mode", 1 * MiB, false, Lo, with(Plain, 0x27), Lo, "unknown", false, "hirom",
         NoNotice},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        size_t copier = c.copier ? Copier : 0;
        std::vector<uint8_t> file(c.imageSize + copier, 0);
        putFields(file, copier + c.place, c.fields);
        // Has to come after putFields, because the sum covers the header's own bytes. Storing the
        // result does not change the sum: a checksum and its inverse add up to 2 * 0xFF = 0x1FE in
        // bytes, the same as the 0xFFFF and 0x0000 that putFields left there.
        fixChecksum(file, copier + c.place, copier);
        HeaderReport r;
        ASSERT_TRUE(report(file, r));
        EXPECT_EQ(r.status, ReportChosen);
        EXPECT_EQ(r.copierHeader, c.copier);
        EXPECT_EQ(r.imageSize, c.imageSize);
        EXPECT_EQ(r.choice, ChoiceComplement);
        // With a copier header the LoROM fields sit at file offset 0x200 + 0x7FC0 = 0x81C0, but
        // the place is still reported as 0x7FC0.
        EXPECT_EQ(r.place, c.expectedPlace);
        EXPECT_STREQ(r.mapping, c.mapping);
        EXPECT_EQ(r.fast, c.fast);
        EXPECT_STREQ(suggestedName(r), c.type);
        EXPECT_EQ(r.notice, c.notice);
        EXPECT_TRUE(r.checksumOk);
        EXPECT_STREQ(r.title, "ZORVANE TEST");
    }
}

// Several places agree: the best score wins, the earlier place on a tie, and the reason
// gives the scores.
TEST(HeaderReport, BestScoreAmongAgreeingPlaces) {
    struct Case {
        const char* name;
        uint8_t hiStart, exHiStart; // the first instruction at each place's reset vector
        bool exHiChecksum;          // 40FFC0 stores the image's checksum
        uint64_t place;
        const char* reason;
    };
    // The rows change one thing at a time from the tie at 2 points each. Replacing the opcode 0x00
    // by 0x78 at 40FFC0's reset address lifts that place from 2 to 18, and storing the right
    // checksum there lifts it from 2 to 6. The reason names just the signals in which the places
    // differ, so a change of weights shows up in these strings.
    const Case cases[] = {
        {"a tie", 0x00, 0x00, false, Hi,
         "complement and checksum agree at FFC0 and 40FFC0; FFC0 and 40FFC0 tie at 2, FFC0 is "
         "preferred"},
        {"the later place starts like a game", 0x00, 0x78, false, ExHi,
         "complement and checksum agree at FFC0 and 40FFC0; 40FFC0 scores 18, FFC0 2; decided "
         "by 40FFC0: likelyStart; FFC0: impossibleStart"},
        {"the checksum decides", 0x00, 0x00, true, ExHi,
         "complement and checksum agree at FFC0 and 40FFC0; 40FFC0 scores 6, FFC0 2; decided "
         "by 40FFC0: checksum"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<uint8_t> file(6 * MiB, 0);
        // Both headers get the agreeing pair 0xFFFF and 0x0000 from putFields, so the complement
        // alone cannot decide and the scores have to.
        putFields(file, ExHi, with(Plain, 0x25));
        putFields(file, Hi, with(Plain, 0x21));
        file[0x8000] = c.hiStart; // reset 8000 in the bank of each header
        file[0x408000] = c.exHiStart;
        // Only 40FFC0 gets the image's sum. FFC0 keeps checksum 0x0000 with complement 0xFFFF,
        // which agrees with itself but earns no checksum points.
        if (c.exHiChecksum)
            fixChecksum(file, ExHi, 0);
        HeaderReport r;
        ASSERT_TRUE(report(file, r));
        EXPECT_EQ(r.choice, ChoiceComplement);
        EXPECT_EQ(r.place, c.place);
        EXPECT_STREQ(r.reason, c.reason);
        // The choice without the report (--rom's) reads the checksum to weigh it too.
        RomMemoryImage memory{file.data(), file.size()};
        const RomByteSource source{file.size(), readRomMemoryImage, &memory};
        HeaderReport chosen;
        ASSERT_TRUE(chooseRomHeader(source, chosen));
        EXPECT_EQ(chosen.place, c.place);
    }
}

// Nearly every field gets its own value, so a field read from the wrong offset shows up. The size
// codes count as 1 KiB shifted left: 0x0A gives 1 MiB and 0x03 gives 8 KiB.
TEST(HeaderReport, FieldsOfTheHeader) {
    std::vector<uint8_t> file(1 * MiB, 0);
    Fields f = {"FIELDS", 0x31, 0x02, 0x0A, 0x03, 0x02, 0xA4, 0x02, 0x8123, 0x8456};
    putFields(file, Hi, f);
    // 0x1234 + 0xEDCB = 0xFFFF, which is enough for the place to pass the complement test. The sum
    // over the image is compared separately, so checksumOk must come out false while the header is
    // still found.
    putChecksum(file, Hi, 0x1234, 0xEDCB); // agrees with itself, not with the image
    HeaderReport r;
    ASSERT_TRUE(report(file, r));
    EXPECT_EQ(r.mapMode, 0x31);
    EXPECT_EQ(r.cartType, 0x02);
    EXPECT_EQ(r.romSizeCode, 0x0A);
    EXPECT_EQ(r.romSize, 1 * MiB);
    EXPECT_EQ(r.sramSize, 8 * KiB);
    EXPECT_STREQ(r.regionName, "Europe");
    EXPECT_STREQ(r.videoStandard, "PAL");
    EXPECT_EQ(r.maker, 0xA4);
    // The maker byte here is 0xA4. The extended header is announced by 0x33, so without it the
    // maker code stays an empty string.
    EXPECT_FALSE(r.extendedHeader);
    EXPECT_STREQ(r.makerCode, "");
    EXPECT_EQ(r.version, 2);
    EXPECT_EQ(r.complement, 0xEDCB);
    EXPECT_EQ(r.checksum, 0x1234);
    EXPECT_EQ(r.resetVector, 0x8123);
    EXPECT_EQ(r.nmiVector, 0x8456);
    EXPECT_EQ(r.computedChecksum, referenceSum(file, 0));
    EXPECT_FALSE(r.checksumOk);
}

TEST(HeaderReport, DeclaredSizes) {
    struct Case {
        uint8_t code;
        bool valid;
        uint64_t size;
    };
    // A code n means 1 KiB shifted left by n, except that 0 means no memory rather than 1 KiB.
    // Code 53 gives 2^10 * 2^53 = 2^63, the last power that fits in 64 bits; 54 would need 2^64,
    // so from there on the size is invalid and reported as 0.
    const Case cases[] = {
        {0x00, true, 0},        {0x01, true, 2 * KiB}, {0x0C, true, 4 * MiB},
        {53, true, 1ull << 63}, {54, false, 0},        {0xFF, false, 0},
    };
    for (const Case& c : cases) {
        // Cast to int because a uint8_t would be printed as a character.
        SCOPED_TRACE(int(c.code));
        std::vector<uint8_t> file(64 * KiB, 0);
        Fields f = Plain;
        f.romSize = c.code;
        f.sramSize = c.code;
        putFields(file, Lo, f);
        HeaderReport r;
        ASSERT_TRUE(report(file, r));
        EXPECT_EQ(r.romSizeValid, c.valid);
        EXPECT_EQ(r.romSize, c.size);
        EXPECT_EQ(r.sramSizeValid, c.valid);
        EXPECT_EQ(r.sramSize, c.size);
    }
}

TEST(HeaderReport, CopierHeaderKinds) {
    struct Case {
        const char* name;
        std::vector<uint8_t> start; // the copier header's first bytes
        CopierKind kind;
        uint16_t blocks;
        bool blocksMatch;
    };
    // The literal is 16 characters plus its terminator, and the row copies exactly 16 bytes, so
    // the terminator is left out.
    const uint8_t gd3[] = "GAME DOCTOR SF 3";
    // The block count is the first two bytes, low byte first, in units of 8 KiB: 0x40, 0x00 is 64
    // blocks, and 64 * 8 KiB is the 512 KiB of the image. It is read whatever the kind is, so the
    // letters "GA" (0x47, 0x41) give 0x4147. The near miss joins 0xDD and 0x83, which both occur
    // in valid pairs but not together, so the two bytes have to be compared as a pair.
    const Case cases[] = {
        {"swc", {0x40, 0x00, 0x00, 0x00, 0, 0, 0, 0, 0xAA, 0xBB, 0x04}, CopierSwc, 64, true},
        {"swc wrong count", {0x41, 0x00, 0, 0, 0, 0, 0, 0, 0xAA, 0xBB, 0x04}, CopierSwc, 65, false},
        {"gd3", std::vector<uint8_t>(gd3, gd3 + 16), CopierGd3, 0x4147, false},
        {"fig 7783", {0x40, 0x00, 0, 0, 0x77, 0x83}, CopierFig, 64, true},
        {"fig 4783", {0x40, 0x00, 0, 0, 0x47, 0x83}, CopierFig, 64, true},
        {"fig F783", {0x40, 0x00, 0, 0, 0xF7, 0x83}, CopierFig, 64, true},
        {"fig FD82", {0x40, 0x00, 0, 0, 0xFD, 0x82}, CopierFig, 64, true},
        {"fig DD82", {0x40, 0x00, 0, 0, 0xDD, 0x82}, CopierFig, 64, true},
        {"fig DD02", {0x40, 0x00, 0, 0, 0xDD, 0x02}, CopierFig, 64, true},
        {"fig near miss", {0x40, 0x00, 0, 0, 0xDD, 0x83}, CopierUnknown, 64, true},
        {"zeros", {}, CopierUnknown, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<uint8_t> file(512 * KiB + Copier, 0);
        std::copy(c.start.begin(), c.start.end(), file.begin());
        putFields(file, Copier + Lo, Plain);
        HeaderReport r;
        ASSERT_TRUE(report(file, r));
        // Holds for the row of zeros too: the presence of a copier header follows from the file
        // size (512 KiB + 0x200), and its contents settle only the kind and the block count.
        EXPECT_TRUE(r.copierHeader);
        EXPECT_EQ(r.copierKind, c.kind);
        EXPECT_EQ(r.copierBlocks, c.blocks);
        EXPECT_EQ(r.copierBlocksMatch, c.blocksMatch);
    }
    std::vector<uint8_t> plain(512 * KiB, 0);
    putFields(plain, Lo, Plain);
    HeaderReport r;
    ASSERT_TRUE(report(plain, r));
    EXPECT_FALSE(r.copierHeader);
    EXPECT_EQ(r.copierKind, CopierNone);
}

TEST(HeaderReport, TitleDecoding) {
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes; // padded with blanks to 21
        std::string text;
    };
    // Bytes 0xA1 to 0xDF are half-width katakana and map to U+FF61 to U+FF9F, so 0xB1 becomes
    // U+FF71, written EF BD B1. 0xA0 and 0xE0 lie just outside that range. Trailing zeros are
    // dropped like trailing blanks, but a zero with text after it becomes U+FFFD. Some literals
    // are split before "B" because B is a hex digit and would otherwise be taken into the escape
    // in front of it.
    const Case cases[] = {
        {"ascii", {'M', 'A', 'R', 'I', 'O', ' ', '2'}, "MARIO 2"},
        {"katakana ends", {0xA1, 0xB1, 0xDF}, "\xEF\xBD\xA1\xEF\xBD\xB1\xEF\xBE\x9F"},
        {"invalid bytes",
         {'A', 0xA0, 0xE0, 0x7F, 0x1B, 'B'},
         "A\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"
         "B"},
        {"zero padding", {'H', 'I', 0, 0, 0, 0}, "HI"},
        {"inner blanks kept",
         {' ', 'A', 0, 'B'},
         " A\xEF\xBF\xBD"
         "B"},
        {"full width", std::vector<uint8_t>(21, 0xB6),
         [] {
             // The longest title possible: 21 characters of three UTF-8 bytes each are 63 bytes,
             // so the title buffer needs at least 64 with the terminator.
             std::string s;
             for (int i = 0; i < 21; i++) {
                 s += "\xEF\xBD\xB6";
             }
             return s;
         }()},
        {"blank", {}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<uint8_t> file(64 * KiB, 0);
        putFields(file, Lo, Plain);
        // Clears the title putFields wrote; otherwise a short row such as "HI" would be followed
        // by the rest of "ZORVANE TEST".
        std::memset(&file[Lo], ' ', 21);
        std::copy(c.bytes.begin(), c.bytes.end(), file.begin() + Lo);
        HeaderReport r;
        ASSERT_TRUE(report(file, r));
        EXPECT_EQ(std::string(r.title), c.text);
        // The raw title keeps its padding and invalid bytes, whatever the decoded text leaves out
        // or replaces.
        EXPECT_EQ(std::memcmp(r.titleBytes, &file[Lo], 21), 0);
    }
}

TEST(HeaderReport, CartridgeTypes) {
    struct Case {
        uint8_t cartType;
        uint8_t subType;
        bool known, ram, battery, rtc;
        Coprocessor chip;
        bool subTypeUsed;
    };
    // The low digit gives the memory: 4 is RAM, 5 adds a battery, 6 is a battery without RAM and 9
    // adds the clock. From low digit 3 up the high digit names the chip, so 0x13 is SuperFX while
    // 0x32 has none. High digit F is not enough by itself: the subtype then decides, so 0xF5 is
    // SPC7110 with 0x00 but ST018 with 0x02. An unknown type such as 0x07 leaves the flags false.
    const Case cases[] = {
        {0x00, 0, true, false, false, false, CoprocessorNone, false},
        {0x01, 0, true, true, false, false, CoprocessorNone, false},
        {0x02, 0, true, true, true, false, CoprocessorNone, false},
        {0x32, 0, true, true, true, false, CoprocessorNone, false}, // no chip below x3
        {0x03, 0, true, false, false, false, CoprocessorDsp, false},
        {0x05, 0, true, true, true, false, CoprocessorDsp, false},
        {0x13, 0, true, false, false, false, CoprocessorSuperFx, false},
        {0x14, 0, true, true, false, false, CoprocessorSuperFx, false},
        {0x1A, 0, true, true, true, false, CoprocessorSuperFx, false},
        {0x25, 0, true, true, true, false, CoprocessorObc1, false},
        {0x34, 0, true, true, false, false, CoprocessorSa1, false},
        {0x35, 0, true, true, true, false, CoprocessorSa1, false},
        {0x43, 0, true, false, false, false, CoprocessorSdd1, false},
        {0x55, 0, true, true, true, false, CoprocessorSrtc, false},
        {0xE3, 0, true, false, false, false, CoprocessorOther, false},
        {0xF5, 0x00, true, true, true, false, CoprocessorSpc7110, true},
        {0xF9, 0x00, true, true, true, true, CoprocessorSpc7110, true},
        {0xF6, 0x01, true, false, true, false, CoprocessorSt010, true},
        {0xF5, 0x02, true, true, true, false, CoprocessorSt018, true},
        {0xF3, 0x10, true, false, false, false, CoprocessorCx4, true},
        {0xF3, 0x77, true, false, false, false, CoprocessorOther, true},
        {0x07, 0, false, false, false, false, CoprocessorNone, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << int(c.cartType));
        std::vector<uint8_t> file(64 * KiB, 0);
        putFields(file, Lo, with(Plain, 0x20, c.cartType));
        // The header's maker byte is 0x01 here, not 0x33, so the rows starting with F also show
        // that the subtype is used without an announced extended header.
        file[Lo - 1] = c.subType; // the extended header's last byte
        HeaderReport r;
        ASSERT_TRUE(report(file, r));
        EXPECT_EQ(r.cartKnown, c.known);
        EXPECT_EQ(r.cartRam, c.ram);
        EXPECT_EQ(r.cartBattery, c.battery);
        EXPECT_EQ(r.cartRtc, c.rtc);
        EXPECT_EQ(r.coprocessor, c.chip);
        EXPECT_EQ(r.chipSubTypeUsed, c.subTypeUsed);
    }
}

TEST(HeaderReport, Regions) {
    // Indexed by region code, so the position in this table and in the video table below is the
    // expected result. Both need 18 entries, for the codes 0x00 to 0x11.
    const char* const names[] = {"Japan",     "North America", "Europe", "Sweden/Scandinavia",
                                 "Finland",   "Denmark",       "France", "Netherlands",
                                 "Spain",     "Germany",       "Italy",  "China",
                                 "Indonesia", "Korea",         "Common", "Canada",
                                 "Brazil",    "Australia"};
    const char* const video[] = {"NTSC", "NTSC", "PAL",  "PAL",  "PAL",  "PAL",
                                 "PAL",  "PAL",  "PAL",  "PAL",  "PAL",  "PAL",
                                 "PAL",  "NTSC", "NTSC", "NTSC", "NTSC", "PAL"};
    // Runs one code past the tables. For 0x12 both names must be null pointers, not empty strings,
    // so whoever prints them has to check first.
    for (int code = 0; code <= 0x12; ++code) {
        SCOPED_TRACE(code);
        std::vector<uint8_t> file(64 * KiB, 0);
        Fields f = Plain;
        f.region = static_cast<uint8_t>(code);
        putFields(file, Lo, f);
        HeaderReport r;
        ASSERT_TRUE(report(file, r));
        EXPECT_EQ(r.regionCode, code);
        if (code < 0x12) {
            EXPECT_STREQ(r.regionName, names[code]);
            EXPECT_STREQ(r.videoStandard, video[code]);
        } else {
            EXPECT_EQ(r.regionName, nullptr);
            EXPECT_EQ(r.videoStandard, nullptr);
        }
    }
}

TEST(HeaderReport, ExtendedHeader) {
    std::vector<uint8_t> file(2 * MiB, 0);
    Fields f = with(Plain, 0x21, 0xF3);
    // 0x33 in the maker byte announces the 16 bytes in front of the header, at 0xFFB0 to 0xFFBF
    // here.
    f.maker = 0x33;
    putFields(file, Hi, f);
    // Bytes 0 and 1 are the maker code, 2 to 5 the game code, 13 the expansion RAM code and 15 the
    // chip subtype. Code 5 gives 1 KiB shifted left by 5, which is 32 KiB, and subtype 0x10
    // together with cartridge type 0xF3 gives Cx4.
    const uint8_t extended[16] = {'0', '8', 'A', 'R', 'X', 'E', 0, 0, 0, 0, 0, 0, 0, 0x05, 0, 0x10};
    std::memcpy(&file[Hi - 16], extended, 16);
    HeaderReport r;
    ASSERT_TRUE(report(file, r));
    EXPECT_TRUE(r.extendedHeader);
    EXPECT_STREQ(r.makerCode, "08");
    EXPECT_STREQ(r.gameCode, "ARXE");
    EXPECT_EQ(r.expansionRamCode, 5);
    EXPECT_TRUE(r.expansionRamValid);
    EXPECT_EQ(r.expansionRam, 32 * KiB);
    EXPECT_EQ(r.coprocessor, CoprocessorCx4);

    // Codes are text from the image like the title: bytes outside it are U+FFFD, kept in place.
    file[Hi - 16] = 0x80;
    // Offset Hi - 11 is byte 5 of the extended header, the last character of the game code. Unlike
    // in the title, a trailing blank is kept, so the code keeps its four positions.
    file[Hi - 11] = ' ';
    ASSERT_TRUE(report(file, r));
    EXPECT_STREQ(r.makerCode, "\xEF\xBF\xBD"
                              "8");
    EXPECT_STREQ(r.gameCode, "ARX ");
}

// Power-of-two and uneven sizes on varied contents, against the reference sum.
TEST(HeaderReport, ChecksumsOfEverySize) {
    // Bit 9 is clear in each of these sizes, so adding 0x200 sets it and only the copier runs are
    // taken to have a copier header; a new size must keep to that. 448 KiB shows the nesting: 256
    // KiB, then 128 KiB, then the last 64 KiB counted twice to fill the second half.
    const uint32_t sizes[] = {32 * KiB, 64 * KiB, 256 * KiB + 128 * KiB, 448 * KiB,     1536 * KiB,
                              3 * MiB,  6 * MiB,  5 * MiB + 64 * KiB,    32 * KiB + 12, 0x9DFF};
    for (uint32_t size : sizes) {
        for (bool copier : {false, true}) {
            SCOPED_TRACE(testing::Message() << std::hex << size << (copier ? " copier" : ""));
            size_t h = copier ? Copier : 0;
            std::vector<uint8_t> file(size + h);
            // Seeding from the size gives the same contents on each run, so a failure can be
            // repeated. The bytes come from bit 23 upwards because the low bits of such a
            // generator repeat after a short period.
            uint32_t state = size;
            for (uint8_t& byte : file) {
                state = state * 1103515245u + 12345u;
                byte = static_cast<uint8_t>(state >> 23);
            }
            putFields(file, h + Lo, with(Plain, 0x20));
            fixChecksum(file, h + Lo, h);
            HeaderReport r;
            ASSERT_TRUE(report(file, r));
            EXPECT_EQ(r.place, Lo);
            EXPECT_EQ(r.computedChecksum, referenceSum(file, h));
            EXPECT_TRUE(r.checksumOk);
        }
    }
}

TEST(HeaderReport, MirroredChecksumParts) {
    // 7 MiB: 4 MiB + (2 MiB + 1 MiB twice); 3 MiB: 2 MiB + 1 MiB twice.
    const uint32_t three[] = {0x100, 0x010, 0x001};
    EXPECT_EQ(mirroredChecksum(7 * MiB, three), 0x100 + 0x010 + 2 * 0x001);
    // The array holds one sum per power-of-two part, largest first. 3 MiB has just two parts, so
    // the third entry is not used: 0x100 + 2 * 0x010 = 0x120.
    EXPECT_EQ(mirroredChecksum(3 * MiB, three), 0x100 + 2 * 0x010);
    // A 1-byte rest behind 64 KiB is repeated 65536 times: nothing left in 16 bits.
    EXPECT_EQ(mirroredChecksum(64 * KiB + 1, three), 0x100);
    // With no parts the result is 0, although the array's first entry is not.
    EXPECT_EQ(mirroredChecksum(0, three), 0);
}

// Images with no agreeing complement: the score picks the place, and says why.
TEST(HeaderReport, ScoreChoosesWithoutComplement) {
    struct Case {
        const char* name;
        uint32_t imageSize;
        uint64_t real; // the real header, its complement broken
        uint8_t realMode;
        uint8_t realOpcode; // at its reset vector
        uint64_t decoy;     // a second place with an eligible vector, or 0
        uint8_t decoyOpcode;
        uint64_t expected;
        const char* reason;
    };
    // The opcode at the reset address weighs heavily: 0x78 and 0x5C count as a likely start, 0xC2
    // as plausible, 0x60 as implausible and 0x00 as impossible. With a single eligible place the
    // reason lists the signals it scored; with two it lists those that decided between them. A
    // null reason means only the choice and the place are checked.
    const Case cases[] = {
        {"hirom over brk", 2 * MiB, Hi, 0x21, 0x78, Lo, 0x00, Hi,
         "no place passes the complement test; FFC0 scores 16, 7FC0 -4; decided by FFC0: mapMode, "
         "likelyStart, romSize; 7FC0: impossibleStart"},
        {"lorom alone", 1 * MiB, Lo, 0x30, 0xC2, 0, 0, Lo,
         "no place passes the complement test; 7FC0 scores 12 (mapMode, resetVector, "
         "plausibleStart, title, romSize), the only eligible place"},
        {"exhirom over rts", 6 * MiB, ExHi, 0x25, 0x5C, Hi, 0x60, ExHi,
         "no place passes the complement test; 40FFC0 scores 16, FFC0 2; decided by 40FFC0: "
         "likelyStart, romSize; FFC0: implausibleStart"},
        {"exlorom", 6 * MiB, ExLo, 0x30, 0x18, 0, 0, ExLo, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<uint8_t> file(c.imageSize, 0);
        Fields real = with(Plain, c.realMode);
        // Picks the code that covers the image: 0x0D (8 MiB) for 6 MiB, 0x0B (2 MiB) for 2 MiB and
        // 0x0A (1 MiB) for 1 MiB. The decoy keeps Plain's 512 KiB, which is why romSize appears
        // among the deciding signals.
        real.romSize = c.imageSize > 4 * MiB ? 0x0D : c.imageSize > 1 * MiB ? 0x0B : 0x0A;
        real.reset = 0x8010;
        putFields(file, c.real, real);
        // 0x1234 + 0x1234 is not 0xFFFF, so the complement test fails and the choice falls to the
        // scores. Without this line the pair from putFields would agree.
        putChecksum(file, c.real, 0x1234, 0x1234);
        // Turns the reset address into a file offset: the header's 32 KiB block plus the low 15
        // bits of the vector. For FFC0 and reset 0x8010 that is 0x8010, for 7FC0 it is 0x0010, and
        // for 40FFC0 it is 0x408010.
        file[(c.real & ~0x7FFFull) | 0x0010] = c.realOpcode;
        if (c.decoy != 0) {
            // Mode 0x21 at 7FC0 costs the decoy the mapMode signal. Mode 0x25 at FFC0 does not, so
            // in that row the start opcode and the ROM size decide.
            Fields decoy = with(Plain, c.decoy == Lo ? 0x21 : 0x25); // a copy naming another
            decoy.reset = 0x8020;
            putFields(file, c.decoy, decoy);
            putChecksum(file, c.decoy, 0x1111, 0x1111);
            file[(c.decoy & ~0x7FFFull) | 0x0020] = c.decoyOpcode;
        }
        HeaderReport r;
        ASSERT_TRUE(report(file, r));
        EXPECT_EQ(r.choice, ChoiceScore);
        EXPECT_EQ(r.place, c.expected);
        if (c.reason != nullptr) {
            EXPECT_STREQ(r.reason, c.reason);
        }
    }
}

TEST(HeaderReport, EqualScoresPreferLoRomPlace) {
    std::vector<uint8_t> file(1 * MiB, 0);
    putFields(file, Lo, with(Plain, 0x20));
    putFields(file, Hi, with(Plain, 0x21));
    // Neither 1 + 1 nor 2 + 2 makes 0xFFFF, so both places fail the complement test and go on to
    // the scores.
    putChecksum(file, Lo, 1, 1);
    putChecksum(file, Hi, 2, 2);
    file[0x0000] = 0x78; // both vectors point at 8000: SEI in either bank
    file[0x8000] = 0x78;
    HeaderReport r;
    ASSERT_TRUE(report(file, r));
    EXPECT_EQ(r.choice, ChoiceScore);
    EXPECT_EQ(r.place, Lo);
    EXPECT_EQ(r.scores[PlaceLoRom].score, r.scores[PlaceHiRom].score);
    EXPECT_STREQ(r.reason,
                 "no place passes the complement test; 7FC0 and FFC0 tie at 16, 7FC0 is preferred");
}

// The choice alone reads the whole image only when a score must weigh the checksum, and
// chooses as the full report does. The checksum case is the tie above, broken by the
// stored checksum at FFC0 being the image's.
TEST(HeaderReport, ChoiceReadsTheImageOnlyForAScore) {
    std::vector<uint8_t> tie(1 * MiB, 0);
    putFields(tie, Lo, with(Plain, 0x20));
    putFields(tie, Hi, with(Plain, 0x21));
    putChecksum(tie, Lo, 1, 1);
    tie[0x0000] = 0x78;
    tie[0x8000] = 0x78;
    // The four stored bytes are zeroed before the base sum is taken, so the search below can add
    // the bytes of each candidate on top of it.
    putChecksum(tie, Hi, 0, 0);
    const uint16_t base = referenceSum(tie, 0);
    // The stored bytes count in the sum: a complement (not agreeing) makes up the rest.
    for (uint32_t sum = 0; sum <= 0xFFFF; sum++) {
        // What the two complement bytes must add so that the whole image sums to the candidate,
        // modulo 65536. The size is a power of two, so each byte counts once. A rest of 0x150 is
        // split into 0xFF and 0x51, giving the complement 0x51FF.
        const uint32_t rest = static_cast<uint16_t>(sum - base - (sum & 0xFF) - (sum >> 8));
        const uint32_t low = rest < 0xFF ? rest : 0xFF;
        const uint16_t complement = static_cast<uint16_t>(low | (rest - low) << 8);
        // Two bytes can add at most 0x1FE, so a larger rest is passed over. A pair that agrees is
        // passed over too, since FFC0 would then win by its complement and the checksum would not
        // be weighed.
        if (rest <= 2 * 0xFF && !complementMatches(complement, static_cast<uint16_t>(sum))) {
            putChecksum(tie, Hi, static_cast<uint16_t>(sum), complement);
            break;
        }
    }
    // Confirms that the search ended with a usable pair; if none was found, the zeros are still
    // stored and the test stops here.
    ASSERT_EQ(referenceSum(tie, 0), tie[Hi + 0x1E] | tie[Hi + 0x1F] << 8);
    std::vector<uint8_t> lorom(4 * MiB, 0);
    putFields(lorom, Lo, with(Plain, 0x20));
    struct Case {
        const char* name;
        // A reference, so the images are not copied; they have to outlive the table.
        const std::vector<uint8_t>& file;
        bool wholeImageRead;
        uint64_t place;
    };
    const Case cases[] = {
        {"complement", lorom, false, Lo},
        {"score with checksum", tie, true, Hi},
    };
    struct Counted {
        RomMemoryImage memory;
        uint64_t bytes;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Counted counted{{c.file.data(), c.file.size()}, 0};
        RomByteSource source{c.file.size(),
                             [](void* context, uint64_t offset, uint8_t* dest, size_t count) {
                                 Counted& self = *static_cast<Counted*>(context);
                                 // Counts the bytes asked for, and a range read twice counts
                                 // twice. That is why the total is compared with the file size by
                                 // >= and not by equality.
                                 self.bytes += count;
                                 return readRomMemoryImage(&self.memory, offset, dest, count);
                             },
                             &counted};
        HeaderReport chosen, full;
        ASSERT_TRUE(chooseRomHeader(source, chosen));
        EXPECT_EQ(chosen.checksumRead, c.wholeImageRead);
        EXPECT_EQ(counted.bytes >= c.file.size(), c.wholeImageRead) << counted.bytes;
        EXPECT_EQ(chosen.place, c.place);
        ASSERT_TRUE(report(c.file, full));
        EXPECT_EQ(full.place, chosen.place);
        EXPECT_STREQ(suggestedName(full), suggestedName(chosen));
        // In the first row the sum is never computed, so checksumOk stays false even though the
        // header was chosen by its complement.
        EXPECT_EQ(chosen.checksumOk, c.wholeImageRead);
    }
}

TEST(HeaderReport, Failures) {
    struct Case {
        const char* name;
        std::vector<uint8_t> file;
        HeaderReportStatus status;
    };
    std::vector<uint8_t> ffs(64 * KiB, 0xFF); // eligible vectors, every score negative
    // 0x7FFF has bit 9 set, so that file is taken to have a copier header, and 0x7DFF bytes are
    // left as the image. The file of 0xFF bytes fails because an eligible vector is not enough
    // when the score is negative.
    const Case cases[] = {
        {"empty", {}, ReportTooSmall},
        {"below the lorom place", std::vector<uint8_t>(0x7FFF, 0), ReportTooSmall},
        {"zeros", std::vector<uint8_t>(64 * KiB, 0), ReportNoHeader},
        {"erased", ffs, ReportNoHeader},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HeaderReport r;
        EXPECT_FALSE(report(c.file, r));
        EXPECT_EQ(r.status, c.status);
        // The sum is computed even when no header is found, so a caller can still show it. For the
        // empty file it is 0.
        EXPECT_TRUE(r.checksumRead);
        EXPECT_EQ(r.computedChecksum, referenceSum(c.file, c.file.size() & Copier));
    }
}

// A source that stops delivering halfway: the report fails instead of summing zeros.
size_t readHalf(void* context, uint64_t offset, uint8_t* dest, size_t count) {
    const RomMemoryImage* image = static_cast<const RomMemoryImage*>(context);
    // Judged by where a read starts, so a block that begins before the middle is delivered whole
    // even if it runs past it.
    if (offset >= image->length / 2) {
        return 0;
    }
    return readRomMemoryImage(context, offset, dest, count);
}

// The header at 0x7FC0 lies well inside the first 1 MiB and can be read; it is the pass over the
// whole image that runs into the missing half. The status must be a read failure, not a missing
// header, and no sum may be reported as read.
TEST(HeaderReport, ShortReadFails) {
    std::vector<uint8_t> file(2 * MiB, 0);
    putFields(file, Lo, Plain);
    RomMemoryImage memory{file.data(), file.size()};
    RomByteSource source{file.size(), readHalf, &memory};
    HeaderReport r;
    EXPECT_FALSE(reportRomHeader(source, r));
    EXPECT_EQ(r.status, ReportReadFailed);
    EXPECT_FALSE(r.checksumRead);
}

// Through a real file stream, in the platform's 64-bit seeks and block reads: a copier
// header and an uneven size, so blocks end inside a part.
TEST(HeaderReport, ReadsAFileStream) {
    std::string path = tempPath("zorvane_header_report_test.smc");
    // The image size 0x180C1F splits into nine parts, from 1 MiB down to a single byte, so the
    // mirroring is also tested on very small parts read from a stream.
    std::vector<uint8_t> file(1536 * KiB + 0xC1F + Copier); // bit 9 set by the copier alone
    uint32_t state = 7;
    for (uint8_t& byte : file) {
        state = state * 1103515245u + 12345u;
        byte = static_cast<uint8_t>(state >> 23);
    }
    putFields(file, Copier + Hi, with(Plain, 0x31));
    fixChecksum(file, Copier + Hi, Copier);
    FILE* out = std::fopen(path.c_str(), "wb");
    ASSERT_NE(out, nullptr);
    ASSERT_EQ(std::fwrite(file.data(), 1, file.size(), out), file.size());
    // Closing writes out the buffered bytes; the file is opened again for reading below and has to
    // be complete by then.
    std::fclose(out);

    FILE* in = std::fopen(path.c_str(), "rb");
    ASSERT_NE(in, nullptr);
    RomByteSource source;
    ASSERT_TRUE(romStreamSource(in, source));
    HeaderReport r;
    // An expectation rather than an assertion, so that after a failure the stream is still closed
    // and the file removed. The stream must stay open until here because the source reads through
    // it.
    EXPECT_TRUE(reportRomHeader(source, r));
    std::fclose(in);
    std::remove(path.c_str());
    EXPECT_EQ(r.place, Hi);
    EXPECT_TRUE(r.copierHeader);
    EXPECT_EQ(r.computedChecksum, referenceSum(file, Copier));
    EXPECT_TRUE(r.checksumOk);
}

} // namespace

// The IPS and BPS readers on patches made by the test writers: the ranges each kind of
// record or action writes, the structure and CRC checks with the offset of each problem, and
// a cut at every byte of a small patch.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "patch/bps_patch.h"
#include "patch/ips_patch.h"
#include "rom/byte_source.h"
#include "tests/patch/patch_writers.h"

struct MemoryPatch {
    Bytes bytes;
    RomMemoryImage image;
    RomByteSource source;
    explicit MemoryPatch(const Bytes& data) : bytes(data) {
        image = RomMemoryImage{bytes.data(), bytes.size()};
        source = RomByteSource{bytes.size(), readRomMemoryImage, &image};
    }
};

static void collect(void* context, const ChangedRange& range) {
    static_cast<std::vector<ChangedRange>*>(context)->push_back(range);
}

static std::string describe(const std::vector<ChangedRange>& ranges) {
    std::string text;
    for (const ChangedRange& r : ranges) {
        char line[64];
        snprintf(line, sizeof line, "%llX+%llX %s;", static_cast<unsigned long long>(r.start),
                 static_cast<unsigned long long>(r.length), changeKindName(r.kind));
        text += line;
    }
    return text;
}

static std::string ipsRanges(const Bytes& bytes, IpsPatch* out = nullptr) {
    MemoryPatch patch(bytes);
    IpsPatch ips;
    PatchProblem problem;
    if (!readIpsPatch(patch.source, ips, problem))
        return std::string("error ") + patchErrorText(problem.error);
    std::vector<ChangedRange> ranges;
    listIpsRanges(ips, RangeSink{collect, &ranges});
    if (out != nullptr)
        *out = ips;
    return describe(ranges);
}

static std::string bpsRanges(const Bytes& bytes, BpsPatch* out = nullptr) {
    MemoryPatch patch(bytes);
    BpsPatch bps;
    PatchProblem problem;
    if (!readBpsPatch(patch.source, bps, problem))
        return std::string("error ") + patchErrorText(problem.error);
    std::vector<ChangedRange> ranges;
    EXPECT_TRUE(listBpsRanges(patch.source, RangeSink{collect, &ranges}, problem));
    if (out != nullptr)
        *out = bps;
    return describe(ranges);
}

TEST(IpsPatchTest, RecordsAndRunsInFileOrderWithLaterRecordsWinning) {
    IpsPatch ips;
    const Bytes patch = IpsWriter()
                            .record(0x200, 8)    // data 200-207, partly overwritten below
                            .record(0x10, 4)     // data 10-13
                            .run(0x14, 4, 0xFF)  // a run right after it stays apart
                            .record(0x100, 2)    // 100-101 ...
                            .record(0x101, 3)    // ... overlapping: one range 100-103
                            .run(0x202, 2, 0x00) // a run inside the earlier data
                            .record(0x104, 0x10) // adjacent to 100-103: joined
                            .run(0x300, 0, 0x00) // a run of no bytes writes nothing
                            .end();
    EXPECT_EQ(ipsRanges(patch, &ips),
              "10+4 data;14+4 run;100+14 data;200+2 data;202+2 run;204+4 data;");
    EXPECT_EQ(ips.records, 8u);
    EXPECT_EQ(ips.end, 0x208u);
    EXPECT_FALSE(ips.truncated);
}

TEST(IpsPatchTest, TheEndMarkerOffsetAndTheTruncationSize) {
    IpsPatch ips;
    // A record reaching over 45:4F46 is fine; one starting there is read as the end.
    EXPECT_EQ(ipsRanges(IpsWriter().record(0x454F45, 2).end(), &ips), "454F45+2 data;");
    EXPECT_EQ(ipsRanges(IpsWriter().record(0x454F46, Bytes{0xAA}).bytes, &ips), "");
    EXPECT_TRUE(ips.truncated);
    EXPECT_EQ(ips.truncatedSize, 0x0001AAu); // the record's length and byte, read as a size
    EXPECT_EQ(ips.records, 0u);

    EXPECT_EQ(ipsRanges(IpsWriter().record(0, 0x10).record(0x100, 0x10).end(0x108), &ips),
              "0+10 data;100+8 data;");
    EXPECT_TRUE(ips.truncated);
    EXPECT_EQ(ips.truncatedSize, 0x108u);
    // The largest record ends past 24 bits.
    EXPECT_EQ(ipsRanges(IpsWriter().run(0xFFFFFF, 0xFFFF, 1).end()), "FFFFFF+FFFF run;");
}

TEST(IpsPatchTest, StructureProblemsGiveTheirOffset) {
    struct Case {
        const char* name;
        Bytes bytes;
        PatchError error;
        uint64_t offset;
    };
    const Bytes good = IpsWriter().record(0x10, 4).end();
    Bytes noEnd = IpsWriter().record(0x10, 4).bytes;
    Bytes cutData = noEnd;
    cutData.pop_back();
    Bytes cutRun = IpsWriter().run(0x10, 4, 1).bytes;
    cutRun.pop_back();
    Bytes afterEnd = good;
    afterEnd.insert(afterEnd.end(), {0, 1, 0, 0});
    Bytes shortSize = good;
    shortSize.insert(shortSize.end(), {0, 1});
    const Case cases[] = {
        {"not IPS", Bytes{'P', 'A', 'T', 'C', 'X', 'E', 'O', 'F'}, PatchUnknownFormat, 0},
        {"empty", Bytes{}, PatchUnknownFormat, 0},
        {"no EOF", noEnd, IpsMissingEnd, 14},
        {"cut data", cutData, IpsTruncatedRecord, 5},
        {"cut run", cutRun, IpsTruncatedRecord, 5},
        {"cut offset", Bytes{'P', 'A', 'T', 'C', 'H', 0, 1}, IpsTruncatedRecord, 5},
        {"short size", shortSize, IpsTruncatedSize, 17},
        {"bytes after the size", afterEnd, IpsBytesAfterEnd, 20},
    };
    for (const Case& c : cases) {
        MemoryPatch patch(c.bytes);
        IpsPatch ips;
        PatchProblem problem;
        EXPECT_FALSE(readIpsPatch(patch.source, ips, problem)) << c.name;
        EXPECT_EQ(problem.error, c.error) << c.name;
        EXPECT_EQ(problem.offset, c.offset) << c.name;
    }
    // A failed patch leaves nothing marked for the next one.
    EXPECT_EQ(ipsRanges(IpsWriter().end()), "");
}

TEST(IpsPatchTest, EveryCutOfASmallPatchIsAnError) {
    const Bytes whole = IpsWriter().record(0x8000, 3).run(0x123456, 0x20, 0xEE).end();
    for (size_t length = 0; length < whole.size(); length++) {
        MemoryPatch patch(Bytes(whole.begin(), whole.begin() + length));
        IpsPatch ips;
        PatchProblem problem;
        EXPECT_FALSE(readIpsPatch(patch.source, ips, problem)) << length;
        EXPECT_LE(problem.offset, length) << length;
    }
    EXPECT_EQ(ipsRanges(whole), "8000+3 data;123456+20 run;");
}

// Source 64 bytes, target 80: every action kind, copies in both directions, a copy that
// overlaps its own output, and a source copy from the place it writes (which changes nothing).
static Bytes everyActionPatch(const std::string& metadata = "") {
    return BpsWriter(64, 80, metadata)
        .sourceRead(8)      // 00-07 as they were
        .targetRead(4)      // 08-0B data
        .sourceCopy(4, 20)  // 0C-0F from source 14 (forward)
        .sourceCopy(4, -16) // 10-13 from source 08 (back)
        .sourceCopy(4, 8)   // 14-17 from source 14: the same place
        .targetCopy(6, 8)   // 18-1D from target 08
        .targetCopy(4, -10) // 1E-21 from target 04
        .targetCopy(10, 25) // 22-2B from target 21, overlapping its output
        .targetRead(20)     // 2C-3F data
        .targetRead(16)     // 40-4F data, joined
        .end(0x11111111, 0x22222222);
}

TEST(BpsPatchTest, EveryActionKindWritesItsRange) {
    BpsPatch bps;
    const Bytes bytes = everyActionPatch();
    EXPECT_EQ(bpsRanges(bytes, &bps), "8+4 data;C+8 copy;18+14 copy;2C+24 data;");
    EXPECT_EQ(bps.sourceSize, 64u);
    EXPECT_EQ(bps.targetSize, 80u);
    EXPECT_EQ(bps.actions, 10u);
    EXPECT_EQ(bps.sourceCrc, 0x11111111u);
    EXPECT_EQ(bps.targetCrc, 0x22222222u);
    EXPECT_EQ(bps.patchCrc, referenceCrc32(bytes.data(), bytes.size() - 4));

    // Metadata is skipped; sizes of several bytes decode.
    EXPECT_EQ(bpsRanges(everyActionPatch("<notes>translation</notes>"), &bps),
              "8+4 data;C+8 copy;18+14 copy;2C+24 data;");
    EXPECT_EQ(bps.metadataSize, 26u);
    const Bytes grown = BpsWriter(0x8000, 0x10000).sourceRead(0x8000).targetRead(0x8000).end();
    EXPECT_EQ(bpsRanges(grown, &bps), "8000+8000 data;");
    EXPECT_EQ(bps.targetSize, 0x10000u);
}

TEST(BpsPatchTest, BrokenPatchesGiveTheirOffset) {
    struct Case {
        const char* name;
        Bytes bytes;
        PatchError error;
        uint64_t offset;
    };
    // Header "BPS1" and three 1-byte sizes: the first action is at offset 7.
    Bytes badCrc = everyActionPatch();
    badCrc.back() ^= 1;
    Bytes badByte = everyActionPatch();
    badByte[10] ^= 0x40; // inside the first target read
    // Raw bytes after a header of source 8, target 8 and no metadata, then the checksums.
    auto withActions = [](const Bytes& raw) {
        BpsWriter writer(8, 8);
        writer.bytes.insert(writer.bytes.end(), raw.begin(), raw.end());
        return writer.end();
    };
    BpsWriter metadataCut(8, 8);
    metadataCut.bytes.back() = 0x80 | 20; // 20 bytes of metadata that are not there
    const Case cases[] = {
        {"too short", Bytes{'B', 'P', 'S', '1', 0x80, 0x80, 0x80}, BpsTooShort, 0},
        {"wrong patch CRC", badCrc, BpsPatchCrcMismatch, badCrc.size() - 4},
        {"damaged byte", badByte, BpsPatchCrcMismatch, badByte.size() - 4},
        {"source read past the source", BpsWriter(4, 8).sourceRead(8).end(), BpsSourceReadOutside,
         7},
        {"source copy before the source", BpsWriter(8, 8).sourceCopy(4, -1).end(),
         BpsSourceCopyOutside, 7},
        {"source copy past the source", BpsWriter(8, 8).sourceCopy(4, 6).end(),
         BpsSourceCopyOutside, 7},
        {"target copy of unwritten bytes", BpsWriter(8, 8).targetRead(2).targetCopy(4, 2).end(),
         BpsTargetCopyOutside, 10},
        {"target copy before the target", BpsWriter(8, 8).targetRead(2).targetCopy(4, -1).end(),
         BpsTargetCopyOutside, 10},
        {"write past the target size", BpsWriter(8, 4).targetRead(6).end(), BpsPastTargetSize, 7},
        {"target left short", BpsWriter(8, 8).sourceRead(4).end(), BpsTargetIncomplete, 8},
        {"action number into the checksums", withActions({0x7F}), BpsTruncatedNumber, 7},
        {"target read into the checksums", withActions({0x80 | (7 << 2) | 1, 1, 2}),
         BpsTruncatedTargetRead, 7},
        {"number too large", withActions({0x7F, 0x7F, 0x7F, 0x7F, 0x7F, 0x80}), BpsNumberTooLarge,
         7},
        {"metadata into the checksums", metadataCut.end(), BpsTruncatedMetadata, 7},
    };
    for (const Case& c : cases) {
        MemoryPatch patch(c.bytes);
        BpsPatch bps;
        PatchProblem problem;
        EXPECT_FALSE(readBpsPatch(patch.source, bps, problem)) << c.name;
        EXPECT_EQ(problem.error, c.error) << c.name << ": " << patchErrorText(problem.error);
        EXPECT_EQ(problem.offset, c.offset) << c.name;
    }
}

TEST(BpsPatchTest, EveryCutOfASmallPatchIsAnError) {
    const Bytes whole = everyActionPatch("meta");
    for (size_t length = 0; length < whole.size(); length++) {
        MemoryPatch patch(Bytes(whole.begin(), whole.begin() + length));
        BpsPatch bps;
        PatchProblem problem;
        EXPECT_FALSE(readBpsPatch(patch.source, bps, problem)) << length;
    }
}

TEST(BpsPatchTest, SourceCrcOfAFile) {
    Bytes source(100000);
    for (size_t i = 0; i < source.size(); i++)
        source[i] = static_cast<uint8_t>(i * 7 + (i >> 9));
    MemoryPatch file(source);
    uint32_t crc = 0;
    ASSERT_TRUE(sourceCrc32(file.source, crc));
    EXPECT_EQ(crc, referenceCrc32(source));
    MemoryPatch empty(Bytes{});
    ASSERT_TRUE(sourceCrc32(empty.source, crc));
    EXPECT_EQ(crc, 0u);
}

// The same checks through a file stream, as the command reads patches (64-bit sizes and
// seeks on every platform): a patch larger than one reader chunk, then one byte damaged.
TEST(BpsPatchTest, ReadThroughAFileStream) {
    BpsWriter writer(0x30000, 0x30000);
    writer.sourceRead(0x100).targetRead(Bytes(0x2FF00, 0x33));
    Bytes bytes = writer.end();
    const char* path = "patch_reader_test.bps";
    for (int damaged = 0; damaged < 2; damaged++) {
        if (damaged == 1)
            bytes[0x20000] ^= 0x80;
        FILE* file = fopen(path, "wb");
        ASSERT_NE(file, nullptr);
        ASSERT_EQ(fwrite(bytes.data(), 1, bytes.size(), file), bytes.size());
        fclose(file);
        file = fopen(path, "rb");
        ASSERT_NE(file, nullptr);
        RomByteSource source;
        ASSERT_TRUE(romStreamSource(file, source));
        BpsPatch bps;
        PatchProblem problem;
        EXPECT_EQ(readBpsPatch(source, bps, problem), damaged == 0);
        if (damaged == 0) {
            std::vector<ChangedRange> ranges;
            EXPECT_TRUE(listBpsRanges(source, RangeSink{collect, &ranges}, problem));
            EXPECT_EQ(describe(ranges), "100+2FF00 data;");
        } else {
            EXPECT_EQ(problem.error, BpsPatchCrcMismatch);
        }
        fclose(file);
    }
    remove(path);
}

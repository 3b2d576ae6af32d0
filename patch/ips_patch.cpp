// IPS records: "PATCH", then records of a 3-byte big-endian offset and a 2-byte length with
// that many bytes (length 0: a run of a 2-byte count and one value), until "EOF" stands
// where a record would start, optionally followed by a 3-byte target size. Touches the
// process-wide target map only.
#include "patch/ips_patch.h"

#include <cstring>

// Patch bytes are parsed twice for two different results: one pass validates the records and
// paints their kinds into the map, the other copies the record bytes into a caller's buffer.
// readIpsPatch has to succeed first, because applyIpsPatch trusts its record count and
// listIpsRanges walks the marks it left. Listing empties the map, so a second listing of the same
// patch yields nothing until it is read again. Applying leaves the map alone and can come before
// or after listing. The map and both readers are static, so calls must not overlap. buildIpsPatch
// stands apart and shares just the format constants.
constexpr size_t IpsMagicSize = 5;
constexpr size_t IpsOffsetSize = 3;
constexpr size_t IpsLengthSize = 2;
constexpr size_t IpsRunSize = 3; // 2-byte count, 1 value byte
constexpr size_t IpsTruncationSize = 3;
constexpr uint32_t IpsEndMarker = 0x454F46; // "EOF" read as an offset

// One kind per target byte; ChangeNone where no record wrote.
static uint8_t targetMap[IpsTargetLimit];
// An empty span is low at the limit and high at 0, so the first mark replaces both bounds and a
// loop from low to high does not run.
static uint64_t markedLow = IpsTargetLimit; // the span of the map that holds marks
static uint64_t markedHigh = 0;

// Wipes just the marked span, so a small patch does not cost a memset of the whole map of about 16
// MiB. This relies on each write of a mark also widening the span.
static void clearMap() {
    if (markedLow < markedHigh)
        memset(targetMap + markedLow, ChangeNone, markedHigh - markedLow);
    markedLow = IpsTargetLimit;
    markedHigh = 0;
}

// Needs start + length within IpsTargetLimit. The largest offset, 0xFFFFFF, plus the longest
// record, 0xFFFF, reaches exactly that limit, so 3-byte offsets and 2-byte lengths need no check
// here. A zero length must leave the span alone, or an empty run would widen it.
static void mark(uint64_t start, uint64_t length, ChangeKind kind) {
    if (length == 0)
        return;
    memset(targetMap + start, kind, length);
    if (start < markedLow)
        markedLow = start;
    if (start + length > markedHigh)
        markedHigh = start + length;
}

// Count may be at most 4, or the high bytes shift out. The bytes 01 02 03 give 0x010203.
static uint32_t bigEndian(const uint8_t* bytes, size_t count) {
    uint32_t value = 0;
    for (size_t i = 0; i < count; i++)
        value = (value << 8) | bytes[i];
    return value;
}

// A short patch and a failed read both surface as false from the reader; its failed flag tells
// them apart, and a read failure replaces the format error passed in. Clearing the map here keeps
// marks of the rejected patch out of a later listing.
static bool failRead(PatchReader& reader, PatchProblem& problem, PatchError error,
                     uint64_t offset) {
    clearMap();
    return setPatchProblem(problem, reader.failed ? PatchReadFailed : error, offset);
}

// After EOF: nothing, or exactly a 3-byte target size.
static bool readEnd(PatchReader& reader, IpsPatch& patch, PatchProblem& problem) {
    const uint64_t offset = patchOffset(reader);
    const uint64_t left = reader.source->size - offset;
    if (left == 0)
        return true;
    uint8_t size[IpsTruncationSize];
    // With 1 or 2 bytes left the reader refuses the request, which gives IpsTruncatedSize; the
    // test for more than 3 comes after it and reports the first surplus byte.
    if (!readPatchBytes(reader, size, sizeof size))
        return failRead(reader, problem, IpsTruncatedSize, offset);
    if (left > IpsTruncationSize)
        return failRead(reader, problem, IpsBytesAfterEnd, offset + IpsTruncationSize);
    patch.truncated = true;
    patch.truncatedSize = bigEndian(size, sizeof size);
    return true;
}

bool readIpsPatch(const RomByteSource& source, IpsPatch& patch, PatchProblem& problem) {
    static PatchReader reader;
    // Marks of an earlier patch that was read but not listed would otherwise mix with this one's.
    clearMap();
    patch = IpsPatch{0, 0, false, 0};
    problem = PatchProblem{PatchOk, 0};
    startPatchReader(reader, source, 0);
    uint8_t magic[IpsMagicSize];
    if (!readPatchBytes(reader, magic, sizeof magic) || memcmp(magic, "PATCH", IpsMagicSize) != 0)
        return failRead(reader, problem, PatchUnknownFormat, 0);
    for (;;) {
        const uint64_t recordStart = patchOffset(reader);
        if (recordStart == source.size)
            return failRead(reader, problem, IpsMissingEnd, recordStart);
        uint8_t head[IpsOffsetSize + IpsLengthSize];
        // The offset is read apart from the length because the end marker may be the last 3 bytes
        // of the patch; asking for all 5 at once would reject a valid ending.
        if (!readPatchBytes(reader, head, IpsOffsetSize))
            return failRead(reader, problem, IpsTruncatedRecord, recordStart);
        const uint32_t offset = bigEndian(head, IpsOffsetSize);
        if (offset == IpsEndMarker)
            return readEnd(reader, patch, problem);
        if (!readPatchBytes(reader, head + IpsOffsetSize, IpsLengthSize))
            return failRead(reader, problem, IpsTruncatedRecord, recordStart);
        uint32_t length = bigEndian(head + IpsOffsetSize, IpsLengthSize);
        ChangeKind kind = ChangeData;
        if (length > 0) {
            // The data is stepped over, not kept, but a record whose bytes run past the patch
            // still fails here.
            if (!skipPatchBytes(reader, length))
                return failRead(reader, problem, IpsTruncatedRecord, recordStart);
        } else {
            uint8_t run[IpsRunSize];
            if (!readPatchBytes(reader, run, sizeof run))
                return failRead(reader, problem, IpsTruncatedRecord, recordStart);
            length = bigEndian(run, IpsLengthSize); // a run of 0 bytes writes nothing
            kind = ChangeRun;
        }
        // Later marks overwrite earlier ones, as the writes do. A record 00 12 34 00 02 AA BB
        // marks 0x1234 and 0x1235 as data and raises patch.end to 0x1236.
        mark(offset, length, kind);
        if (length > 0 && offset + length > patch.end)
            patch.end = offset + length;
        patch.records++;
    }
}

bool applyIpsPatch(const RomByteSource& source, const IpsPatch& patch, uint8_t* target) {
    static PatchReader reader;
    startPatchReader(reader, source, 0);
    if (!skipPatchBytes(reader, IpsMagicSize))
        return false;
    // Counting records replaces the search for the end marker, so all 5 head bytes can be read
    // together. No bounds are checked against target, which must hold patch.end bytes even when
    // the patch also gives a smaller truncated size.
    for (uint64_t record = 0; record < patch.records; record++) {
        uint8_t head[IpsOffsetSize + IpsLengthSize];
        if (!readPatchBytes(reader, head, sizeof head))
            return false;
        const uint32_t offset = bigEndian(head, IpsOffsetSize);
        const uint32_t length = bigEndian(head + IpsOffsetSize, IpsLengthSize);
        if (length > 0) {
            if (!readPatchBytes(reader, target + offset, length))
                return false;
            continue;
        }
        uint8_t run[IpsRunSize];
        if (!readPatchBytes(reader, run, sizeof run))
            return false;
        memset(target + offset, run[IpsLengthSize], bigEndian(run, IpsLengthSize));
    }
    return true;
}

// Scans for stretches of equal kind, so touching records of one kind come out as one range and
// unmarked gaps are skipped. With data marked at 10 to 19 and a truncated size of 15, sink gets
// start 10, length 5.
void listIpsRanges(const IpsPatch& patch, RangeSink sink) {
    uint64_t limit = markedHigh;
    if (patch.truncated && patch.truncatedSize < limit)
        limit = patch.truncatedSize;
    uint64_t i = markedLow;
    while (i < limit) {
        const uint8_t kind = targetMap[i];
        uint64_t j = i + 1;
        while (j < limit && targetMap[j] == kind)
            j++;
        if (kind != ChangeNone)
            sink.take(sink.context, ChangedRange{i, j - i, static_cast<ChangeKind>(kind)});
        i = j;
    }
    clearMap();
}

// The length is 13 bytes plus count, and nothing is written to dest before all checks pass.
// Offsets above the marker are refused along with the marker itself.
size_t buildIpsPatch(uint32_t offset, const uint8_t* bytes, size_t count, uint8_t* dest,
                     size_t destSize) {
    static const char Magic[] = "PATCH";
    static const char End[] = "EOF";
    const size_t length = IpsMagicSize + IpsOffsetSize + IpsLengthSize + count + sizeof End - 1;
    // A record at the marker's offset would read as the end; a length of 0 as a run.
    if (count == 0 || count > IpsRecordLimit || offset >= IpsEndMarker || length > destSize)
        return 0;
    uint8_t* p = dest;
    memcpy(p, Magic, IpsMagicSize);
    p += IpsMagicSize;
    // Counts i through 2, 1, 0 to put the high byte first: offset 0x012345 is stored as 01 23 45.
    for (size_t i = IpsOffsetSize; i-- > 0;)
        *p++ = static_cast<uint8_t>(offset >> (8 * i));
    *p++ = static_cast<uint8_t>(count >> 8);
    *p++ = static_cast<uint8_t>(count);
    memcpy(p, bytes, count);
    p += count;
    memcpy(p, End, sizeof End - 1);
    return length;
}

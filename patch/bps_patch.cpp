// BPS actions: "BPS1", source, target and metadata sizes as numbers, the metadata, then
// actions up to the last 12 bytes (the CRC32s of source, target and patch, little-endian).
// A number gives 7 bits a byte, low first, and ends at a byte with bit 7 set; one is added
// at each further shift, so every number has one encoding. Touches the reader records and
// the sources it reads.
#include "patch/bps_patch.h"

#include <zlib.h>

#include "patch/patch_target.h"

constexpr size_t BpsMagicSize = 4;
constexpr size_t BpsFooterSize = 12; // three CRC32s
constexpr size_t BpsCrcSize = 4;
constexpr uint64_t BpsMinimumSize = BpsMagicSize + 3 + BpsFooterSize; // three 1-byte numbers
constexpr uint8_t NumberDataBits = 0x7F;
constexpr uint8_t NumberEndBit = 0x80;
constexpr uint32_t NumberShiftBits = 7;
constexpr uint64_t ActionKindMask = 3;
constexpr uint32_t ActionKindBits = 2;
constexpr uint64_t OffsetSignBit = 1;

enum BpsAction : uint32_t { SourceRead = 0, TargetRead = 1, SourceCopy = 2, TargetCopy = 3 };

struct BpsWalk {
    PatchReader reader;
    uint64_t actionsEnd; // offset of the footer
    uint8_t* target;     // when not null, each action writes its bytes here
    const RomByteSource* original;
};

static bool fail(BpsWalk& walk, PatchProblem& problem, PatchError error, uint64_t offset) {
    return setPatchProblem(problem, walk.reader.failed ? PatchReadFailed : error, offset);
}

// A number that must end before the footer; start is where it began, for the problem.
static bool readNumber(BpsWalk& walk, uint64_t& value, PatchProblem& problem) {
    const uint64_t start = patchOffset(walk.reader);
    uint64_t data = 0;
    uint64_t shift = 1;
    for (;;) {
        uint8_t byte = 0;
        if (patchOffset(walk.reader) >= walk.actionsEnd || !readPatchByte(walk.reader, byte))
            return fail(walk, problem, BpsTruncatedNumber, start);
        data += (byte & NumberDataBits) * shift;
        if (data > BpsLargestNumber)
            return fail(walk, problem, BpsNumberTooLarge, start);
        if (byte & NumberEndBit)
            break;
        shift <<= NumberShiftBits;
        if (shift > BpsLargestNumber)
            return fail(walk, problem, BpsNumberTooLarge, start);
        data += shift;
        if (data > BpsLargestNumber)
            return fail(walk, problem, BpsNumberTooLarge, start);
    }
    value = data;
    return true;
}

static uint32_t littleEndian(const uint8_t* bytes) {
    return static_cast<uint32_t>(bytes[0]) | static_cast<uint32_t>(bytes[1]) << 8 |
           static_cast<uint32_t>(bytes[2]) << 16 | static_cast<uint32_t>(bytes[3]) << 24;
}

// A copy's relative offset moves its read position: bit 0 the sign, the rest the size.
// False when the position would leave [0, limit).
static bool movePosition(uint64_t& position, uint64_t encoded, uint64_t limit) {
    const uint64_t size = encoded >> 1;
    if (encoded & OffsetSignBit) {
        if (size > position)
            return false;
        position -= size;
    } else {
        position += size;
    }
    return position < limit;
}

static void handOn(RangeSink* sink, uint64_t start, uint64_t length, ChangeKind kind) {
    if (sink != nullptr)
        sink->take(sink->context, ChangedRange{start, length, kind});
}

// One pass over the patch: checks everything the actions allow, hands each written range to
// sink when there is one, and with checkCrc compares the patch's own CRC32.
static bool walkBps(BpsWalk& walk, const RomByteSource& source, bool checkCrc, BpsPatch& patch,
                    RangeSink* sink, PatchProblem& problem) {
    patch = BpsPatch{};
    problem = PatchProblem{PatchOk, 0};
    if (source.size < BpsMinimumSize)
        return setPatchProblem(problem, BpsTooShort, 0);
    walk.actionsEnd = source.size - BpsFooterSize;
    startPatchReader(walk.reader, source, checkCrc ? source.size - BpsCrcSize : 0);
    if (!skipPatchBytes(walk.reader, BpsMagicSize))
        return fail(walk, problem, PatchReadFailed, 0);
    if (!readNumber(walk, patch.sourceSize, problem) ||
        !readNumber(walk, patch.targetSize, problem) ||
        !readNumber(walk, patch.metadataSize, problem))
        return false;
    const uint64_t metadataStart = patchOffset(walk.reader);
    if (patch.metadataSize > walk.actionsEnd - metadataStart ||
        !skipPatchBytes(walk.reader, patch.metadataSize))
        return fail(walk, problem, BpsTruncatedMetadata, metadataStart);

    uint64_t output = 0;
    uint64_t sourcePosition = 0;
    uint64_t targetPosition = 0;
    while (patchOffset(walk.reader) < walk.actionsEnd) {
        const uint64_t actionStart = patchOffset(walk.reader);
        uint64_t data = 0;
        if (!readNumber(walk, data, problem))
            return false;
        const uint32_t kind = static_cast<uint32_t>(data & ActionKindMask);
        const uint64_t length = (data >> ActionKindBits) + 1;
        if (length > patch.targetSize - output)
            return fail(walk, problem, BpsPastTargetSize, actionStart);
        switch (kind) {
        case SourceRead:
            if (output + length > patch.sourceSize)
                return fail(walk, problem, BpsSourceReadOutside, actionStart);
            if (walk.target != nullptr &&
                !readSourceBytes(*walk.original, output, walk.target + output, length))
                return fail(walk, problem, PatchReadFailed, actionStart);
            break;
        case TargetRead:
            if (length > walk.actionsEnd - patchOffset(walk.reader) ||
                !(walk.target != nullptr ? readPatchBytes(walk.reader, walk.target + output,
                                                          static_cast<size_t>(length))
                                         : skipPatchBytes(walk.reader, length)))
                return fail(walk, problem, BpsTruncatedTargetRead, actionStart);
            handOn(sink, output, length, ChangeData);
            break;
        case SourceCopy: {
            uint64_t encoded = 0;
            if (!readNumber(walk, encoded, problem))
                return false;
            if (!movePosition(sourcePosition, encoded, patch.sourceSize) ||
                length > patch.sourceSize - sourcePosition)
                return fail(walk, problem, BpsSourceCopyOutside, actionStart);
            if (walk.target != nullptr &&
                !readSourceBytes(*walk.original, sourcePosition, walk.target + output, length))
                return fail(walk, problem, PatchReadFailed, actionStart);
            // From the same place it leaves the bytes as the source has them.
            if (sourcePosition != output)
                handOn(sink, output, length, ChangeCopy);
            sourcePosition += length;
            break;
        }
        case TargetCopy: {
            uint64_t encoded = 0;
            if (!readNumber(walk, encoded, problem))
                return false;
            // Only bytes already written can be read; a copy may overlap its own output.
            if (!movePosition(targetPosition, encoded, output))
                return fail(walk, problem, BpsTargetCopyOutside, actionStart);
            // Byte by byte: a copy overlapping its own output repeats what it has written.
            for (uint64_t i = 0; walk.target != nullptr && i < length; i++)
                walk.target[output + i] = walk.target[targetPosition + i];
            handOn(sink, output, length, ChangeCopy);
            targetPosition += length;
            break;
        }
        }
        output += length;
        patch.actions++;
    }
    if (output != patch.targetSize)
        return fail(walk, problem, BpsTargetIncomplete, walk.actionsEnd);

    uint8_t footer[BpsFooterSize];
    if (!readPatchBytes(walk.reader, footer, sizeof footer))
        return fail(walk, problem, PatchReadFailed, walk.actionsEnd);
    patch.sourceCrc = littleEndian(footer);
    patch.targetCrc = littleEndian(footer + BpsCrcSize);
    patch.patchCrc = littleEndian(footer + 2 * BpsCrcSize);
    if (checkCrc && walk.reader.crc != patch.patchCrc)
        return fail(walk, problem, BpsPatchCrcMismatch, source.size - BpsCrcSize);
    return true;
}

bool readBpsPatch(const RomByteSource& source, BpsPatch& patch, PatchProblem& problem) {
    static BpsWalk walk;
    walk.target = nullptr;
    return walkBps(walk, source, true, patch, nullptr, problem);
}

bool applyBpsPatch(const RomByteSource& source, const RomByteSource& original, uint8_t* target) {
    static BpsWalk walk;
    walk.target = target;
    walk.original = &original;
    BpsPatch patch;
    PatchProblem problem;
    return walkBps(walk, source, false, patch, nullptr, problem);
}

bool listBpsRanges(const RomByteSource& source, RangeSink sink, PatchProblem& problem) {
    static BpsWalk walk;
    walk.target = nullptr;
    RangeMerger merger;
    startMerge(merger, sink);
    RangeSink merged = mergerSink(merger);
    BpsPatch patch;
    const bool read = walkBps(walk, source, false, patch, &merged, problem);
    finishMerge(merger);
    return read;
}

bool sourceCrc32(const RomByteSource& source, uint32_t& crc) {
    static PatchReader reader;
    startPatchReader(reader, source, source.size);
    if (!skipPatchBytes(reader, source.size))
        return false;
    crc = reader.crc;
    return true;
}

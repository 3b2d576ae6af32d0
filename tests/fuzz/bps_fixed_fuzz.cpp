// Differential fuzz target for the BPS reader on patches that pass their own CRC32: any
// bytes get the CRC32 of all before their last four written there, so the structure checks,
// the range listing and the building of the target are reached, not stopped at the checksum.
// A plain model of the format decides the same accept or refuse, writes the same bytes of
// the target as the same kind, builds the same target from a generated source, and counts
// the same written bytes that differ from that source.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include <zlib.h>

#include "patch/bps_patch.h"
#include "patch/patch_target.h"

namespace {

constexpr uint64_t Largest = 0xFFFFFFFFu;
constexpr size_t FooterSize = 12;
constexpr size_t CrcSize = 4;
constexpr size_t MagicSize = 4;
constexpr uint64_t ModelSizeLimit = 1u << 20; // the model keeps the target in memory

void check(bool condition) {
    if (!condition)
        abort();
}

// The source the patch is applied to: few distinct values, so many writes repeat a byte.
uint8_t sourceByte(uint64_t i) {
    return static_cast<uint8_t>((i * 7 + (i >> 5)) & 0x0F);
}

struct Model {
    const uint8_t* p;
    size_t at;
    size_t end; // where the footer starts
    uint64_t sourceSize, targetSize;
    std::vector<uint8_t> kind;   // per target byte: what wrote it, ChangeNone for nothing
    std::vector<uint8_t> target; // with the generated source
    bool building;

    bool number(uint64_t& value) {
        uint64_t result = 0;
        uint64_t shift = 1;
        for (;;) {
            if (at >= end)
                return false;
            const uint8_t byte = p[at++];
            result += (byte & 0x7F) * shift;
            if (result > Largest)
                return false;
            if (byte & 0x80)
                break;
            shift <<= 7;
            result += shift;
            if (shift > Largest || result > Largest)
                return false;
        }
        value = result;
        return true;
    }

    void mark(uint64_t start, uint64_t length, ChangeKind what) {
        if (building)
            memset(kind.data() + start, what, length);
    }

    bool read(size_t size) {
        if (size < MagicSize + 3 + FooterSize)
            return false;
        at = MagicSize;
        end = size - FooterSize;
        uint64_t metadata = 0;
        if (!number(sourceSize) || !number(targetSize) || !number(metadata))
            return false;
        if (metadata > end - at)
            return false;
        at += metadata;
        building = sourceSize <= ModelSizeLimit && targetSize <= ModelSizeLimit;
        if (building) {
            kind.assign(targetSize, ChangeNone);
            target.assign(targetSize, 0);
        }
        uint64_t output = 0, sourceAt = 0, targetAt = 0;
        while (at < end) {
            uint64_t action = 0;
            if (!number(action))
                return false;
            const uint64_t length = (action >> 2) + 1;
            if (length > targetSize - output)
                return false;
            const uint32_t type = action & 3;
            if (type == 0) { // source read: the bytes stay as the source has them
                if (output + length > sourceSize)
                    return false;
                for (uint64_t i = 0; building && i < length; i++)
                    target[output + i] = sourceByte(output + i);
            } else if (type == 1) { // target read
                if (length > end - at)
                    return false;
                if (building)
                    memcpy(target.data() + output, p + at, length);
                mark(output, length, ChangeData);
                at += length;
            } else {
                uint64_t relative = 0;
                if (!number(relative))
                    return false;
                uint64_t& from = type == 2 ? sourceAt : targetAt;
                const uint64_t distance = relative >> 1;
                if ((relative & 1) && distance > from)
                    return false;
                from = (relative & 1) ? from - distance : from + distance;
                if (type == 2) { // source copy
                    if (from >= sourceSize || length > sourceSize - from)
                        return false;
                    for (uint64_t i = 0; building && i < length; i++)
                        target[output + i] = sourceByte(from + i);
                    if (from != output)
                        mark(output, length, ChangeCopy);
                } else { // target copy, from what is written already
                    if (from >= output)
                        return false;
                    for (uint64_t i = 0; building && i < length; i++)
                        target[output + i] = target[from + i];
                    mark(output, length, ChangeCopy);
                }
                from += length;
            }
            output += length;
        }
        return output == targetSize;
    }
};

struct Listed {
    std::vector<uint8_t>* kind;
    uint64_t end;
    bool inOrder;
};

void takeRange(void* context, const ChangedRange& range) {
    Listed& listed = *static_cast<Listed*>(context);
    listed.inOrder = listed.inOrder && range.length > 0 && range.start >= listed.end &&
                     range.start + range.length <= listed.kind->size();
    if (listed.inOrder)
        memset(listed.kind->data() + range.start, range.kind, range.length);
    listed.end = range.start + range.length;
}

size_t readSource(void* context, uint64_t offset, uint8_t* dest, size_t count) {
    const uint64_t size = *static_cast<const uint64_t*>(context);
    size_t i = 0;
    for (; i < count && offset + i < size; i++)
        dest[i] = sourceByte(offset + i);
    return i;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<uint8_t> bytes(data, data + size);
    if (size >= CrcSize) {
        const uint32_t crc = static_cast<uint32_t>(
            crc32(crc32(0, Z_NULL, 0), bytes.data(), static_cast<uInt>(size - CrcSize)));
        for (size_t i = 0; i < CrcSize; i++)
            bytes[size - CrcSize + i] = static_cast<uint8_t>(crc >> (8 * i));
    }
    RomMemoryImage image = {bytes.data(), size};
    const RomByteSource patchSource = {size, readRomMemoryImage, &image};

    Model model = {bytes.data(), 0, 0, 0, 0, {}, {}, false};
    const bool modelRead = model.read(size);
    BpsPatch patch;
    PatchProblem problem;
    const bool read = readBpsPatch(patchSource, patch, problem);
    check(read == modelRead);
    if (!read) {
        check(problem.offset <= size);
        return 0;
    }
    check(patch.sourceSize == model.sourceSize && patch.targetSize == model.targetSize);
    if (!model.building)
        return 0;

    std::vector<uint8_t> listedKind(model.targetSize, ChangeNone);
    Listed listed = {&listedKind, 0, true};
    check(listBpsRanges(patchSource, RangeSink{takeRange, &listed}, problem));
    check(listed.inOrder && listedKind == model.kind);

    uint64_t sourceSize = model.sourceSize;
    const RomByteSource original = {sourceSize, readSource, &sourceSize};
    PatchTarget target;
    check(startPatchTarget(target, model.targetSize, original, sourceSize));
    check(applyBpsPatch(patchSource, target.keptSource, target.bytes));
    check(model.targetSize == 0 ||
          memcmp(target.bytes, model.target.data(), model.targetSize) == 0);

    uint64_t changed = 0, expected = 0;
    for (uint64_t i = 0; i < model.targetSize;) {
        uint64_t j = i;
        while (j < model.targetSize && model.kind[j] == model.kind[i])
            j++;
        if (model.kind[i] != ChangeNone) {
            changed += countChangedBytes(
                target, ChangedRange{i, j - i, static_cast<ChangeKind>(model.kind[i])});
            for (uint64_t k = i; k < j; k++)
                expected += k >= sourceSize || model.target[k] != sourceByte(k);
        }
        i = j;
    }
    check(changed == expected);
    return 0;
}

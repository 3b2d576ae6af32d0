// The built target's buffer (grown, never shrunk, kept for the run) and the comparison of
// written ranges with the original. Touches that buffer and the sources it reads.
#include "patch/patch_target.h"

#include <cstdlib>
#include <cstring>

constexpr size_t CompareChunkSize = 64 * 1024;

static uint8_t* buffer = nullptr;
static uint64_t capacity = 0;

bool readSourceBytes(const RomByteSource& source, uint64_t offset, uint8_t* dest, uint64_t count) {
    while (count > 0) {
        const size_t wanted =
            count < CompareChunkSize ? static_cast<size_t>(count) : CompareChunkSize;
        const size_t got = source.read(source.context, offset, dest, wanted);
        if (got != wanted)
            return false;
        offset += got;
        dest += got;
        count -= got;
    }
    return true;
}

bool startPatchTarget(PatchTarget& target, uint64_t size, const RomByteSource& original) {
    target = PatchTarget{nullptr, 0};
    if (size > PatchTargetLimit)
        return false;
    // Never empty: an empty target is still a place the appliers may point into.
    const uint64_t wanted = size > 0 ? size : 1;
    if (wanted > capacity) {
        uint8_t* larger = static_cast<uint8_t*>(realloc(buffer, static_cast<size_t>(wanted)));
        if (larger == nullptr)
            return false;
        buffer = larger;
        capacity = wanted;
    }
    const uint64_t held = original.size < size ? original.size : size;
    if (!readSourceBytes(original, 0, buffer, held))
        return false;
    memset(buffer + held, 0, static_cast<size_t>(size - held));
    target = PatchTarget{buffer, size};
    return true;
}

bool countChangedBytes(const PatchTarget& target, const RomByteSource& original,
                       const ChangedRange& range, uint64_t& changed) {
    static uint8_t before[CompareChunkSize];
    uint64_t at = range.start;
    const uint64_t end = range.start + range.length;
    // Past the original's end every written byte is new.
    const uint64_t held = original.size < end ? (original.size > at ? original.size : at) : end;
    while (at < held) {
        const uint64_t left = held - at;
        const size_t part = left < CompareChunkSize ? static_cast<size_t>(left) : CompareChunkSize;
        if (!readSourceBytes(original, at, before, part))
            return false;
        for (size_t i = 0; i < part; i++)
            changed += before[i] != target.bytes[at + i];
        at += part;
    }
    changed += end - held;
    return true;
}

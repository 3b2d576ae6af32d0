// The built target's buffer and the kept source bytes (grown, never shrunk, kept for the
// run) and the comparison of written ranges with the source. Touches those buffers and the
// sources it reads.
#include "patch/patch_target.h"

#include <cstdlib>
#include <cstring>

constexpr size_t ReadChunkSize = 64 * 1024;

struct GrownBuffer {
    uint8_t* bytes;
    uint64_t capacity;
};

static GrownBuffer targetBuffer = {nullptr, 0};
static GrownBuffer keptBuffer = {nullptr, 0};

// Never empty: an empty target is still a place the appliers may point into.
static bool grow(GrownBuffer& buffer, uint64_t size) {
    const uint64_t wanted = size > 0 ? size : 1;
    if (wanted <= buffer.capacity)
        return true;
    uint8_t* larger = static_cast<uint8_t*>(realloc(buffer.bytes, static_cast<size_t>(wanted)));
    if (larger == nullptr)
        return false;
    buffer = GrownBuffer{larger, wanted};
    return true;
}

bool readSourceBytes(const RomByteSource& source, uint64_t offset, uint8_t* dest, uint64_t count) {
    while (count > 0) {
        const size_t wanted = count < ReadChunkSize ? static_cast<size_t>(count) : ReadChunkSize;
        const size_t got = source.read(source.context, offset, dest, wanted);
        if (got != wanted)
            return false;
        offset += got;
        dest += got;
        count -= got;
    }
    return true;
}

bool startPatchTarget(PatchTarget& target, uint64_t size, const RomByteSource& original,
                      uint64_t needed) {
    target = PatchTarget{};
    if (needed < size)
        needed = size;
    const uint64_t kept = original.size < needed ? original.size : needed;
    if (size > PatchTargetLimit || kept > PatchTargetLimit || !grow(targetBuffer, size) ||
        !grow(keptBuffer, kept) || !readSourceBytes(original, 0, keptBuffer.bytes, kept))
        return false;
    const uint64_t held = kept < size ? kept : size;
    memcpy(targetBuffer.bytes, keptBuffer.bytes, static_cast<size_t>(held));
    memset(targetBuffer.bytes + held, 0, static_cast<size_t>(size - held));
    target.bytes = targetBuffer.bytes;
    target.size = size;
    target.originalSize = original.size;
    target.kept = RomMemoryImage{keptBuffer.bytes, static_cast<size_t>(kept)};
    target.keptSource = RomByteSource{kept, readRomMemoryImage, &target.kept};
    return true;
}

uint64_t countChangedBytes(const PatchTarget& target, const ChangedRange& range) {
    const uint64_t end = range.start + range.length;
    // Past the original's end every written byte is new; before it the kept bytes hold it.
    const uint64_t held = target.originalSize < end ? target.originalSize : end;
    uint64_t changed = 0;
    for (uint64_t i = range.start; i < held; i++)
        changed += target.kept.bytes[i] != target.bytes[i];
    return changed + (end - (held > range.start ? held : range.start));
}

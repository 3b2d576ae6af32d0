// The target a checked patch makes from a given source, built in one process-wide buffer, so
// that the bytes the patch writes can be told from the source's: a byte written with the
// value the source has there changes nothing. The source's bytes it needs are read once
// into a second buffer. Platform-free; the bytes come through byte sources.
#pragma once

#include <cstdint>

#include "patch/patch_ranges.h"
#include "rom/byte_source.h"
#include "rom/rom_detect.h"

// No SNES image comes near it; a larger target or source is not built.
constexpr uint64_t PatchTargetLimit = 128u * 1024 * 1024;

// Filled in place by startPatchTarget and not copied: keptSource reads through kept.
struct PatchTarget {
    uint8_t* bytes;
    uint64_t size;
    uint64_t originalSize;    // of the whole source
    RomMemoryImage kept;      // the source's first bytes, as many as were asked for
    RomByteSource keptSource; // kept, for the appliers that read the source
};

// count bytes of source from offset; false when it delivers fewer.
bool readSourceBytes(const RomByteSource& source, uint64_t offset, uint8_t* dest, uint64_t count);

// A target of size bytes holding the original's bytes where it has them (zeros past its
// end), and the original's first `needed` bytes (at least the target's) kept beside it.
// False when either passes the limit, memory runs out or the original cannot be read.
bool startPatchTarget(PatchTarget& target, uint64_t size, const RomByteSource& original,
                      uint64_t needed);

// The bytes of range (inside the target) that differ from the original's, a byte past the
// original's end counting as changed.
uint64_t countChangedBytes(const PatchTarget& target, const ChangedRange& range);

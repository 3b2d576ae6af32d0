// The BPS reader: checks a patch's structure and its own CRC32 in one pass, then, in a
// second pass, hands on the target ranges the actions write. A BPS target is written front
// to back, so the ranges arrive in file order and memory stays one reader chunk.
#pragma once

#include <cstdint>

#include "patch/patch_ranges.h"
#include "patch/patch_reader.h"

constexpr uint64_t BpsLargestNumber = 0xFFFFFFFFu; // sizes and offsets fit 32-bit file offsets

struct BpsPatch {
    uint64_t sourceSize;
    uint64_t targetSize;
    uint64_t metadataSize;
    uint64_t actions;
    uint32_t sourceCrc; // as the patch records them
    uint32_t targetCrc;
    uint32_t patchCrc;
};

// Reads and checks the whole patch, its CRC32 included; false with the problem.
bool readBpsPatch(const RomByteSource& source, BpsPatch& patch, PatchProblem& problem);

// Reads the patch again and hands every written range to sink in file order (a source read
// and a source copy from the same place write nothing). The patch must have passed
// readBpsPatch; false only when reading failed this time.
bool listBpsRanges(const RomByteSource& source, RangeSink sink, PatchProblem& problem);

// Reads the patch again and writes every action's bytes into target (targetSize bytes),
// taking the source's from original, which must have the patch's source size. The patch
// must have passed readBpsPatch; false when reading either failed.
bool applyBpsPatch(const RomByteSource& source, const RomByteSource& original, uint8_t* target);

// The CRC32 and size of a whole source, for the check against a patch's source.
bool sourceCrc32(const RomByteSource& source, uint32_t& crc);

// Free space in an image: the runs of a fill byte (00 and FF by default, each run of one
// byte) at least a given length, found in one pass over the image in large blocks. Calls no
// platform function; reads through the caller's byte source and hands each run on.
#pragma once

#include <cstddef>
#include <cstdint>

#include "rom/byte_source.h"

constexpr size_t FreeSpaceBlockSize = 256 * 1024; // as the checksum pass reads
constexpr uint32_t FillByteCount = 256;

// A run of one byte value: file offsets [start, start + length).
struct FillRun {
    uint64_t start;
    uint64_t length;
    uint8_t value;
};

struct FillRunSink {
    void (*take)(void* context, const FillRun& run);
    void* context;
};

// Which byte values count as fill, and the shortest run handed on (at least 1).
struct FillRule {
    bool fill[FillByteCount];
    uint64_t minimum;
};

// Scans the bytes [offset, source.size) and hands on every run of a fill byte of at least
// rule.minimum bytes, in file order. False when the source delivers fewer bytes.
bool scanFillRuns(const RomByteSource& source, uint64_t offset, const FillRule& rule,
                  FillRunSink sink);

// The IPS reader: checks a patch's structure and marks the target bytes each record writes
// in one process-wide map of the 24-bit target (later records win where they overlap),
// then lists the marked bytes as ranges in file order; and the bytes of a one-record patch
// for a writer to store. Memory is the one fixed map.
#pragma once

#include <cstdint>

#include "patch/patch_ranges.h"
#include "patch/patch_reader.h"

constexpr uint64_t IpsTargetLimit = 0xFFFFFF + 0xFFFF; // past the last byte a record reaches

struct IpsPatch {
    uint64_t records;       // EOF not counted
    uint64_t end;           // past the last byte any record writes (0: none)
    bool truncated;         // EOF is followed by a target size
    uint32_t truncatedSize; // the target is cut to this many bytes
};

// Reads and checks the whole patch; false with the problem, leaving the map clear.
bool readIpsPatch(const RomByteSource& source, IpsPatch& patch, PatchProblem& problem);

// The ranges the last read patch writes, in file order and merged, without the bytes a
// truncation cuts off; clears the map for the next patch.
void listIpsRanges(const IpsPatch& patch, RangeSink sink);

// Writes the records of a patch that passed readIpsPatch into target, in patch order (later
// records win), which holds at least patch.end bytes; false when reading failed this time.
bool applyIpsPatch(const RomByteSource& source, const IpsPatch& patch, uint8_t* target);

// The bytes of an IPS patch with one record: count bytes (1 to IpsRecordLimit) at offset
// (below the "EOF" marker's offset). Returns the patch's length, or 0 when it does not fit
// in destSize bytes or the record cannot be written.
constexpr size_t IpsRecordLimit = 0xFFFF;
size_t buildIpsPatch(uint32_t offset, const uint8_t* bytes, size_t count, uint8_t* dest,
                     size_t destSize);

// What the IPS and BPS readers share: a forward reader over a byte source in one fixed
// chunk (with a running CRC32 when asked), the problems a patch can have, and the patch
// format from its first bytes. Platform-free: the bytes come through a RomByteSource.
#pragma once

#include <cstddef>
#include <cstdint>

#include "rom/rom_detect.h"

constexpr size_t PatchChunkSize = 64 * 1024;

struct PatchReader {
    const RomByteSource* source;
    uint64_t chunkStart; // file offset of chunk[0]
    size_t chunkLength;
    size_t position; // next byte in chunk
    bool failed;     // the source delivered fewer bytes than it holds
    bool crcOn;
    uint64_t crcEnd; // the CRC covers the bytes before this offset
    uint32_t crc;
    uint8_t chunk[PatchChunkSize];
};

// From offset 0; the CRC, when crcEnd is non-zero, covers bytes [0, crcEnd).
void startPatchReader(PatchReader& reader, const RomByteSource& source, uint64_t crcEnd);
uint64_t patchOffset(const PatchReader& reader);
// count bytes into dest; false (reading nothing more) when fewer remain or a read failed.
bool readPatchBytes(PatchReader& reader, uint8_t* dest, size_t count);
bool skipPatchBytes(PatchReader& reader, uint64_t count);
bool readPatchByte(PatchReader& reader, uint8_t& byte);

enum PatchError : uint32_t {
    PatchOk,
    PatchReadFailed,
    PatchUnknownFormat,
    IpsTruncatedRecord,
    IpsMissingEnd,
    IpsTruncatedSize,
    IpsBytesAfterEnd,
    BpsTooShort,
    BpsTruncatedNumber,
    BpsNumberTooLarge,
    BpsTruncatedMetadata,
    BpsTruncatedTargetRead,
    BpsSourceReadOutside,
    BpsSourceCopyOutside,
    BpsTargetCopyOutside,
    BpsPastTargetSize,
    BpsTargetIncomplete,
    BpsPatchCrcMismatch,
};

// Where and how a patch broke: offset is the file offset of the record, action, number or
// checksum that is wrong.
struct PatchProblem {
    PatchError error;
    uint64_t offset;
};

const char* patchErrorText(PatchError error);

bool setPatchProblem(PatchProblem& problem, PatchError error, uint64_t offset); // false

enum PatchFormat : uint32_t { PatchIps, PatchBps, PatchUnknown };

// From the first bytes: "PATCH" or "BPS1".
PatchFormat patchFormatOf(const RomByteSource& source);
const char* patchFormatName(PatchFormat format); // "ips", "bps"

// The PE image checksum (the value of the optional header's CheckSum field), computed on
// the bytes of an executable, whole or in pieces as they are read. Platform-free: the
// build's stamping tool and the program's own start-up check share it.
#pragma once

#include <cstddef>
#include <cstdint>

// Finds the file offset of the optional header's CheckSum field; false if not a PE image.
bool peChecksumFieldOffset(const uint8_t* image, size_t size, size_t* offset);
// The standard PE checksum of the image, the CheckSum field itself counted as zero.
uint32_t peImageChecksum(const uint8_t* image, size_t size, size_t checksumOffset);

// The same checksum summed piece by piece, in file order.
struct PeChecksumRun {
    uint32_t sum;
    size_t position; // file offset of the next byte
    size_t checksumOffset;
};

void peChecksumStart(PeChecksumRun* run, size_t checksumOffset);
// Adds the next piece of the file. Every piece but the last has an even length, so that
// the file's words never straddle two pieces.
void peChecksumAdd(PeChecksumRun* run, const uint8_t* bytes, size_t count);
uint32_t peChecksumFinish(const PeChecksumRun* run);

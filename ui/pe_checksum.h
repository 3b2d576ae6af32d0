// The PE image checksum (the value of the optional header's CheckSum field), computed on
// the bytes of an executable. Platform-free: the build's stamping tool and the program's
// own start-up check share it.
#pragma once

#include <cstddef>
#include <cstdint>

// Finds the file offset of the optional header's CheckSum field; false if not a PE image.
bool peChecksumFieldOffset(const uint8_t* image, size_t size, size_t* offset);
// The standard PE checksum of the image, the CheckSum field itself counted as zero.
uint32_t peImageChecksum(const uint8_t* image, size_t size, size_t checksumOffset);

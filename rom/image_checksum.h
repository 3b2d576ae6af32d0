// The checksum of a whole image as its internal header stores it: the 16-bit sum of its
// bytes, with the mirroring of an image whose size is not a power of two, and the stored
// pair that makes a header right. Calls no platform function; reads the image once, in
// large blocks, through the caller's byte source.
#pragma once

#include <cstddef>
#include <cstdint>

#include "rom/rom_detect.h"

// The reads of the checksum pass: large enough for disk speed, small enough to stay in
// the processor's cache while they are summed.
constexpr size_t ChecksumBlockSize = 256 * 1024;

// The checksum of the size bytes from offset; false when the source delivers fewer.
bool computeImageChecksum(const RomByteSource& source, uint64_t offset, uint64_t size,
                          uint16_t& checksum);

// The 16-bit sum of an image of size bytes: its largest power-of-two part, then the rest
// (itself counted by this rule) repeated until it fills that size again. partSums holds the
// plain sums of the image's parts, from its start: one part per set bit of size, largest
// first, each as long as its bit.
uint16_t mirroredChecksum(uint64_t size, const uint32_t* partSums);

// The plain sum of count bytes, modulo 2^32.
uint32_t sumBytes(const uint8_t* bytes, size_t count);

// How often the byte at offset counts in the checksum of an image of size bytes, modulo
// 2^16: once in its power-of-two part, more in a rest that is repeated.
uint16_t checksumByteWeight(uint64_t size, uint64_t offset);

// The pair an internal header should store so that it is right: the checksum the image has
// once that pair is stored in place of the stored one (a pair of complements always adds
// 2 * FF to the sum, the stored four bytes whatever they add), and its complement.
// computed: the image's checksum as it is; headerOffset: the image offset of the header's
// complement field.
void correctChecksumPair(uint64_t size, uint64_t headerOffset, uint16_t computed,
                         uint16_t storedComplement, uint16_t storedChecksum, uint16_t& complement,
                         uint16_t& checksum);

// The image checksum: one pass over the image in blocks, a plain sum per power-of-two part,
// the mirroring rule that combines them, and the pair a header must store to be right. Owns
// its one read buffer; touches nothing else.
#include "rom/image_checksum.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

constexpr uint32_t SizeBits = 64;
constexpr uint32_t ChecksumBits = 16;

uint8_t checksumBlock[ChecksumBlockSize];

// The plain sum of count bytes from offset, read in blocks.
bool sumRange(const RomByteSource& source, uint64_t offset, uint64_t count, uint32_t& sum) {
    sum = 0;
    while (count > 0) {
        size_t block = count < ChecksumBlockSize ? static_cast<size_t>(count) : ChecksumBlockSize;
        if (source.read(source.context, offset, checksumBlock, block) != block) {
            return false;
        }
        sum += sumBytes(checksumBlock, block);
        offset += block;
        count -= block;
    }
    return true;
}

} // namespace

uint32_t sumBytes(const uint8_t* bytes, size_t count) {
    uint32_t sum = 0;
    size_t i = 0;
#if defined(__SSE2__)
    // The sum of absolute differences from zero adds 8 bytes into each 64-bit half: the
    // block is summed at the speed it arrives from memory.
    constexpr size_t VectorBytes = 16;
    __m128i total = _mm_setzero_si128();
    const __m128i zero = _mm_setzero_si128();
    for (; i + VectorBytes <= count; i += VectorBytes) {
        __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + i));
        total = _mm_add_epi64(total, _mm_sad_epu8(chunk, zero));
    }
    sum = static_cast<uint32_t>(_mm_cvtsi128_si32(total)) +
          static_cast<uint32_t>(_mm_cvtsi128_si32(_mm_unpackhi_epi64(total, total)));
#endif
    for (; i < count; ++i) {
        sum += bytes[i];
    }
    return sum;
}

bool computeImageChecksum(const RomByteSource& source, uint64_t offset, uint64_t size,
                          uint16_t& checksum) {
    checksum = 0;
    if (offset > source.size || size > source.size - offset) {
        return false;
    }
    uint32_t partSums[SizeBits] = {};
    uint32_t part = 0;
    for (uint32_t bit = SizeBits; bit-- > 0;) {
        uint64_t length = uint64_t{1} << bit;
        if ((size & length) == 0) {
            continue;
        }
        if (!sumRange(source, offset, length, partSums[part])) {
            return false;
        }
        offset += length;
        part++;
    }
    checksum = mirroredChecksum(size, partSums);
    return true;
}

uint16_t mirroredChecksum(uint64_t size, const uint32_t* partSums) {
    // From the smallest part up: each part, then everything after it (which fills
    // 2^lengthBits bytes) repeated until it is as long as the part.
    uint32_t parts = 0;
    uint32_t bits[SizeBits];
    for (uint32_t bit = SizeBits; bit-- > 0;) {
        if (size & (uint64_t{1} << bit)) {
            bits[parts++] = bit;
        }
    }
    if (parts == 0) {
        return 0;
    }
    uint32_t sum = partSums[parts - 1];
    uint32_t lengthBits = bits[parts - 1];
    for (uint32_t i = parts - 1; i-- > 0;) {
        uint32_t repeatBits = bits[i] - lengthBits;
        uint32_t repeated = repeatBits >= ChecksumBits ? 0 : sum << repeatBits;
        sum = partSums[i] + repeated;
        lengthBits = bits[i] + 1;
    }
    return static_cast<uint16_t>(sum);
}

uint16_t checksumByteWeight(uint64_t size, uint64_t offset) {
    // The sum is linear in the parts' sums: the weight of a byte is the checksum of a part
    // that sums to 1, every other to 0.
    uint32_t partSums[SizeBits] = {};
    uint32_t part = 0;
    uint64_t start = 0;
    for (uint32_t bit = SizeBits; bit-- > 0;) {
        const uint64_t length = uint64_t{1} << bit;
        if ((size & length) == 0) {
            continue;
        }
        if (offset >= start && offset - start < length) {
            partSums[part] = 1;
            return mirroredChecksum(size, partSums);
        }
        start += length;
        part++;
    }
    return 0;
}

void correctChecksumPair(uint64_t size, uint64_t headerOffset, uint16_t computed,
                         uint16_t storedComplement, uint16_t storedChecksum, uint16_t& complement,
                         uint16_t& checksum) {
    constexpr uint32_t ByteMask = 0xFF;
    constexpr uint32_t PairSum = 2 * ByteMask; // a word and its complement: FF per byte pair
    const uint32_t stored = (storedComplement & ByteMask) + (storedComplement >> 8) +
                            (storedChecksum & ByteMask) + (storedChecksum >> 8);
    const uint32_t weight = checksumByteWeight(size, headerOffset);
    checksum = static_cast<uint16_t>(computed + weight * (PairSum - stored));
    complement = static_cast<uint16_t>(~checksum);
}

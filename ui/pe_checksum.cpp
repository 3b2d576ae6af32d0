// The PE image checksum: the ones'-complement-style 16-bit sum of the file's little-endian
// words, carries folded back in, with the optional header's CheckSum field read as zero,
// plus the file's length. Platform-free; touches nothing but the bytes it is given.
#include "ui/pe_checksum.h"

namespace {

const size_t NtHeaderOffsetField = 0x3C;    // e_lfanew
const size_t FileHeaderSize = 20;           // IMAGE_FILE_HEADER
const size_t SizeOfOptionalHeaderAt = 16;   // inside the file header
const size_t CheckSumInOptionalHeader = 64; // the same place in PE32 and PE32+
const uint16_t Pe32Magic = 0x10B;
const uint16_t Pe32PlusMagic = 0x20B;

uint32_t read16(const uint8_t* p) {
    return p[0] | (p[1] << 8);
}
uint32_t read32(const uint8_t* p) {
    return read16(p) | (read16(p + 2) << 16);
}

} // namespace

bool peChecksumFieldOffset(const uint8_t* image, size_t size, size_t* offset) {
    if (!image || size < NtHeaderOffsetField + 4 || image[0] != 'M' || image[1] != 'Z')
        return false;
    size_t nt = read32(image + NtHeaderOffsetField);
    size_t optional = nt + 4 + FileHeaderSize;
    // Compared by subtraction so that a huge e_lfanew cannot wrap the sums.
    if (nt > size || size - nt < 4 + FileHeaderSize + CheckSumInOptionalHeader + 4)
        return false;
    if (image[nt] != 'P' || image[nt + 1] != 'E' || image[nt + 2] != 0 || image[nt + 3] != 0)
        return false;
    uint32_t optionalSize = read16(image + nt + 4 + SizeOfOptionalHeaderAt);
    uint32_t magic = read16(image + optional);
    if ((magic != Pe32Magic && magic != Pe32PlusMagic) ||
        optionalSize < CheckSumInOptionalHeader + 4)
        return false;
    *offset = optional + CheckSumInOptionalHeader;
    return true;
}

uint32_t peImageChecksum(const uint8_t* image, size_t size, size_t checksumOffset) {
    uint32_t sum = 0;
    for (size_t i = 0; i < size; i += 2) {
        uint32_t low = image[i];
        uint32_t high = i + 1 < size ? image[i + 1] : 0; // an odd last byte pairs with zero
        if (i >= checksumOffset && i - checksumOffset < 4)
            low = 0;
        if (i + 1 >= checksumOffset && i + 1 - checksumOffset < 4)
            high = 0;
        sum += low | (high << 8);
        sum = (sum & 0xFFFF) + (sum >> 16);
    }
    sum = (sum & 0xFFFF) + (sum >> 16);
    return sum + static_cast<uint32_t>(size);
}

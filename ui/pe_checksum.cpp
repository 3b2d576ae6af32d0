// The PE image checksum: the ones'-complement-style 16-bit sum of the file's little-endian
// words, carries folded back in, with the optional header's CheckSum field read as zero,
// plus the file's length. Platform-free; touches nothing but the bytes and the running
// record it is given.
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

void peChecksumStart(PeChecksumRun* run, size_t checksumOffset) {
    run->sum = 0;
    run->position = 0;
    run->checksumOffset = checksumOffset;
}

void peChecksumAdd(PeChecksumRun* run, const uint8_t* bytes, size_t count) {
    const size_t field = run->checksumOffset;
    uint32_t sum = run->sum;
    for (size_t k = 0; k < count; k += 2) {
        const size_t i = run->position + k; // the word's offset in the file
        uint32_t low = bytes[k];
        uint32_t high = k + 1 < count ? bytes[k + 1] : 0; // an odd last byte pairs with zero
        if (i >= field && i - field < 4)
            low = 0;
        if (i + 1 >= field && i + 1 - field < 4)
            high = 0;
        sum += low | (high << 8);
        sum = (sum & 0xFFFF) + (sum >> 16);
    }
    run->sum = sum;
    run->position += count;
}

uint32_t peChecksumFinish(const PeChecksumRun* run) {
    const uint32_t sum = (run->sum & 0xFFFF) + (run->sum >> 16);
    return sum + static_cast<uint32_t>(run->position);
}

uint32_t peImageChecksum(const uint8_t* image, size_t size, size_t checksumOffset) {
    PeChecksumRun run;
    peChecksumStart(&run, checksumOffset);
    peChecksumAdd(&run, image, size);
    return peChecksumFinish(&run);
}

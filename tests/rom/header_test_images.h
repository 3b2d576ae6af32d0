// Generated images for the header-report tests: a full internal header written at a chosen
// file offset, stored checksums, and a plain reference for the image checksum. No real game
// images are used anywhere.
#pragma once

#include <cstdint>
#include <cstring>
#include <vector>

constexpr uint64_t Lo = 0x7FC0, Hi = 0xFFC0, ExLo = 0x407FC0, ExHi = 0x40FFC0;
constexpr uint32_t Copier = 0x200;
constexpr uint32_t KiB = 1024, MiB = 1024 * 1024;

struct Fields {
    const char* title; // blank-padded to 21 bytes
    uint8_t mapMode;
    uint8_t cartType;
    uint8_t romSize;
    uint8_t sramSize;
    uint8_t region;
    uint8_t maker;
    uint8_t version;
    uint16_t reset;
    uint16_t nmi;
};

inline void put16(std::vector<uint8_t>& file, uint64_t at, uint16_t value) {
    file[at] = static_cast<uint8_t>(value);
    file[at + 1] = static_cast<uint8_t>(value >> 8);
}

// Writes the fields at the header starting at file offset at, with a stored checksum and
// complement that agree (their four bytes always add up to the same, so the image sum does
// not depend on which checksum is stored).
inline void putFields(std::vector<uint8_t>& file, uint64_t at, const Fields& f) {
    std::memset(&file[at], ' ', 21);
    std::memcpy(&file[at], f.title, std::strlen(f.title));
    file[at + 0x15] = f.mapMode;
    file[at + 0x16] = f.cartType;
    file[at + 0x17] = f.romSize;
    file[at + 0x18] = f.sramSize;
    file[at + 0x19] = f.region;
    file[at + 0x1A] = f.maker;
    file[at + 0x1B] = f.version;
    put16(file, at + 0x1C, 0xFFFF);
    put16(file, at + 0x1E, 0x0000);
    put16(file, at + 0x2A, f.nmi);
    put16(file, at + 0x3C, f.reset);
}

inline void putChecksum(std::vector<uint8_t>& file, uint64_t at, uint16_t checksum,
                        uint16_t complement) {
    put16(file, at + 0x1C, complement);
    put16(file, at + 0x1E, checksum);
}

// The checksum as the rule reads: the image laid out at its largest power-of-two part plus
// the rest, the rest itself laid out the same way and repeated until it fills that part
// again; then every byte of that layout added up.
inline std::vector<uint8_t> laidOut(const uint8_t* bytes, size_t size) {
    if ((size & (size - 1)) == 0) {
        return std::vector<uint8_t>(bytes, bytes + size);
    }
    size_t part = 1;
    while (part * 2 < size) {
        part *= 2;
    }
    std::vector<uint8_t> out(bytes, bytes + part);
    std::vector<uint8_t> rest = laidOut(bytes + part, size - part);
    while (out.size() < 2 * part) {
        out.insert(out.end(), rest.begin(), rest.end());
    }
    return out;
}

inline uint16_t referenceSum(const std::vector<uint8_t>& file, size_t copier) {
    std::vector<uint8_t> layout = laidOut(file.data() + copier, file.size() - copier);
    uint32_t sum = 0;
    for (uint8_t byte : layout) {
        sum += byte;
    }
    return static_cast<uint16_t>(sum);
}

// Stores the reference sum at the header at, as a real image's checksum.
inline void fixChecksum(std::vector<uint8_t>& file, uint64_t at, size_t copier) {
    uint16_t sum = referenceSum(file, copier);
    putChecksum(file, at, sum, static_cast<uint16_t>(~sum));
}

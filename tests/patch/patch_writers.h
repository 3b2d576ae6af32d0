// Small IPS and BPS writers for the tests and benchmarks, written from the formats alone and
// sharing nothing with the readers (their own CRC32 too), so a reader fault cannot hide
// behind a writer that makes the same mistake.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

using Bytes = std::vector<uint8_t>;

// Bitwise CRC32 (reflected, polynomial EDB88320), the one BPS uses.
inline uint32_t referenceCrc32(const uint8_t* bytes, size_t count) {
    uint32_t crc = 0xFFFFFFFFu;
    for (size_t i = 0; i < count; i++) {
        crc ^= bytes[i];
        // The mask 0u - (crc & 1) is all ones when the low bit is set and zero otherwise, so the
        // polynomial is applied without a branch.
        for (int bit = 0; bit < 8; bit++)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1)));
    }
    // With count 0 the loop never runs and the inversion turns FFFFFFFF into 0, the CRC of no
    // bytes.
    return ~crc;
}

inline uint32_t referenceCrc32(const Bytes& bytes) {
    return referenceCrc32(bytes.data(), bytes.size());
}

struct IpsWriter {
    Bytes bytes;

    IpsWriter() {
        static const char magic[] = "PATCH";
        // Five bytes, not sizeof: the array also holds a terminating zero.
        bytes.assign(magic, magic + 5);
    }

    // Big-endian, highest byte first: put(0x108, 3) appends 00 01 08. Bits above count bytes are
    // dropped silently.
    void put(uint64_t value, int count) {
        for (int i = count - 1; i >= 0; i--)
            bytes.push_back(static_cast<uint8_t>(value >> (8 * i)));
    }
    IpsWriter& record(uint32_t offset, const Bytes& data) {
        put(offset, 3);
        // Data must be 1 to 65535 bytes long. Length 0 is the mark that run() writes, and a larger
        // size would lose its upper bits.
        put(data.size(), 2);
        bytes.insert(bytes.end(), data.begin(), data.end());
        return *this;
    }
    IpsWriter& record(uint32_t offset, size_t length) {
        return record(offset, Bytes(length, 0xEA));
    }
    IpsWriter& run(uint32_t offset, uint32_t count, uint8_t value) {
        put(offset, 3);
        put(0, 2);
        put(count, 2);
        bytes.push_back(value);
        return *this;
    }
    // Appends to bytes and returns a copy, so a second call adds a second marker.
    Bytes end() {
        bytes.insert(bytes.end(), {'E', 'O', 'F'});
        return bytes;
    }
    Bytes end(uint32_t truncatedSize) {
        end();
        put(truncatedSize, 3);
        return bytes;
    }
};

struct BpsWriter {
    Bytes bytes;

    void number(uint64_t value) {
        for (;;) {
            const uint8_t low = value & 0x7F;
            value >>= 7;
            if (value == 0) {
                bytes.push_back(0x80 | low);
                return;
            }
            bytes.push_back(low);
            // Each continued byte also takes 1 off the rest, so no value has two encodings. 127 is
            // the single byte FF; 128 leaves 1, then 0 after this step, and becomes 00 80.
            value--;
        }
    }
    // The sign goes in bit 0 and the magnitude above it: 25 becomes 50, -10 becomes 21.
    void offset(int64_t relative) {
        number((static_cast<uint64_t>(relative < 0 ? -relative : relative) << 1) |
               (relative < 0 ? 1 : 0));
    }
    BpsWriter(uint64_t sourceSize, uint64_t targetSize, const std::string& metadata = "") {
        static const char magic[] = "BPS1";
        bytes.assign(magic, magic + 4);
        number(sourceSize);
        number(targetSize);
        number(metadata.size());
        bytes.insert(bytes.end(), metadata.begin(), metadata.end());
    }
    BpsWriter& action(uint32_t kind, uint64_t length) {
        // Length is stored less one, so it must be at least 1; 0 would wrap around. A target read
        // of 4 gives (3 << 2) | 1 = 13, written as 8D.
        number(((length - 1) << 2) | kind);
        return *this;
    }
    BpsWriter& sourceRead(uint64_t length) { return action(0, length); }
    BpsWriter& targetRead(const Bytes& data) {
        action(1, data.size());
        bytes.insert(bytes.end(), data.begin(), data.end());
        return *this;
    }
    BpsWriter& targetRead(size_t length) { return targetRead(Bytes(length, 0x5A)); }
    // The writer keeps no copy position: relative counts from where the previous source copy
    // ended. After sourceCopy(4, 20) that is 24, so -16 next reads from 8.
    BpsWriter& sourceCopy(uint64_t length, int64_t relative) {
        action(2, length);
        offset(relative);
        return *this;
    }
    BpsWriter& targetCopy(uint64_t length, int64_t relative) {
        action(3, length);
        offset(relative);
        return *this;
    }
    // Little-endian, the reverse of the byte order in IpsWriter::put.
    void put32(uint32_t value) {
        for (int i = 0; i < 4; i++)
            bytes.push_back(static_cast<uint8_t>(value >> (8 * i)));
    }
    Bytes end(uint32_t sourceCrc = 0, uint32_t targetCrc = 0) {
        put32(sourceCrc);
        put32(targetCrc);
        // Must come last: this CRC covers everything before it, including the two checksums just
        // written.
        put32(referenceCrc32(bytes));
        return bytes;
    }
};

// Generated image contents for the detection tests: zero-filled images with an internal
// header written at a chosen file offset. No real game images are used anywhere.
#pragma once

#include <cstdint>
#include <vector>

struct HeaderSpec {
    uint32_t mapModeOffset; // file offset of the map-mode byte
    uint8_t mapMode;
    uint8_t cartType;
    uint16_t complement;
    uint16_t checksum;
};

// Writes a header whose complement and checksum pass the test (0xA55A, 0x5AA5).
inline HeaderSpec passingHeader(uint32_t mapModeOffset, uint8_t mapMode, uint8_t cartType = 0) {
    return HeaderSpec{mapModeOffset, mapMode, cartType, 0xA55A, 0x5AA5};
}

inline void putHeader(std::vector<uint8_t>& image, const HeaderSpec& header) {
    uint32_t at = header.mapModeOffset;
    image[at] = header.mapMode;
    image[at + 1] = header.cartType;
    image[at + 7] = static_cast<uint8_t>(header.complement);
    image[at + 8] = static_cast<uint8_t>(header.complement >> 8);
    image[at + 9] = static_cast<uint8_t>(header.checksum);
    image[at + 10] = static_cast<uint8_t>(header.checksum >> 8);
}

inline std::vector<uint8_t> makeImage(uint32_t size, const HeaderSpec& header) {
    std::vector<uint8_t> image(size, 0);
    if (header.mapModeOffset + 11 <= size) {
        putHeader(image, header);
    }
    return image;
}

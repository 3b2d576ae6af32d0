// The mapping detection: the copier-header test on the size, the header test at the
// two places, and the decision table on the map-mode and cartridge-type bytes. Touches
// only the outcome record it is given; reads through the caller's byte source.
#include "rom/rom_detect.h"

#include <cstring>

namespace {

constexpr uint8_t MapModeExHiRom = 5;
// From 0x30 the map mode carries the FastROM bit (0x10 over the base 0x20): such a LoROM game
// runs in the upper banks 80-FF, the ones the console reads at the fast speed.
constexpr uint8_t MapModeFastUpper = 0x30; // even map modes from here show in the upper banks
constexpr uint8_t MapModeHiRomBit = 0x01;

// Cartridge types 0x13-0x15 and 0x1A are SuperFX (GSU) boards. The GSU addresses its ROM in
// the lower banks only, so these images are shown there whatever the map mode says.
constexpr uint8_t LowerBankCartTypes[] = {0x13, 0x14, 0x15, 0x1A};

// Copies count bytes at offset; bytes outside the file or not delivered stay zero.
void readZeroFilled(const RomByteSource& source, uint64_t offset, uint8_t* dest, size_t count) {
    std::memset(dest, 0, count);
    if (offset >= source.size) {
        return;
    }
    uint64_t available = source.size - offset;
    size_t wanted = available < count ? static_cast<size_t>(available) : count;
    source.read(source.context, offset, dest, wanted);
}

uint16_t readWord(const RomByteSource& source, uint64_t offset) {
    uint8_t bytes[2];
    readZeroFilled(source, offset, bytes, sizeof bytes);
    return static_cast<uint16_t>(bytes[0] | (bytes[1] << 8));
}

// A place holds a header when its complement and checksum are bitwise complements.
bool placeHoldsHeader(const RomByteSource& source, uint64_t place) {
    uint16_t checksum = readWord(source, place + (LoRomHeaderChecksum - LoRomHeaderMapMode));
    uint16_t complement = readWord(source, place + (LoRomHeaderComplement - LoRomHeaderMapMode));
    return complementMatches(complement, checksum);
}

bool isLowerBankCartType(uint8_t cartType) {
    for (uint8_t type : LowerBankCartTypes) {
        if (cartType == type) {
            return true;
        }
    }
    return false;
}

} // namespace

void decideRomType(uint8_t mapMode, uint8_t cartType, uint64_t imageSize, RomType& romType,
                   RomNotice& notice) {
    romType = LoRom;
    notice = NoNotice;
    bool extended = imageSize > ExtendedImageThreshold;

    uint8_t lowNibble = mapMode & MapModeMapping;
    if (lowNibble == MapModeExHiRom) {
        romType = ExHiRom;
    } else if (lowNibble == MapModeSa1) {
        romType = HiRom;
        notice = Sa1Notice;
    } else if (lowNibble == MapModeSdd1) {
        romType = HiRom;
        notice = Sdd1Notice;
    } else if (mapMode & MapModeHiRomBit) {
        romType = extended ? ExHiRom : HiRom;
    } else {
        if (extended) {
            romType = ExLoRom;
        } else if ((mapMode & MapModeHighNibble) >= MapModeFastUpper) {
            romType = LoRomUpper;
        } else {
            romType = LoRom;
        }
        if (isLowerBankCartType(cartType)) {
            romType = LoRom;
        }
    }
}

bool detectRomOutcome(const RomByteSource& source, RomDetection& outcome) {
    outcome = RomDetection{};
    outcome.romType = LoRom;
    outcome.notice = NoNotice;

    // The size stays 64-bit throughout, so a huge file never wraps into a small image.
    uint64_t h = source.size & CopierHeaderSizeBit;
    outcome.copierHeader = h != 0;
    uint64_t imageSize = source.size - h;

    uint64_t loPlace = h + LoRomHeaderMapMode;
    uint64_t hiPlace = loPlace + HiRomHeaderShift;
    if (placeHoldsHeader(source, loPlace)) {
        outcome.headerPlace = loPlace; // the LoROM place wins when both pass
    } else if (placeHoldsHeader(source, hiPlace)) {
        outcome.headerPlace = hiPlace;
    } else {
        return false;
    }
    outcome.headerFound = true;

    uint8_t fields[2]; // map mode, cartridge type
    readZeroFilled(source, outcome.headerPlace, fields, sizeof fields);
    decideRomType(fields[0], fields[1], imageSize, outcome.romType, outcome.notice);
    return true;
}

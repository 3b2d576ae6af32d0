// Cartridge images for the emulator tests: bytes that name their own offsets, an internal
// header for the board under test, and a 65816 program at the reset vector that writes the
// chip registers it is given, then reads four bytes at each address of a table and stores
// them in work RAM at 7E:2000 (four per address), and "DONE" at 7E:1000 when it ends. The
// cartridge RAM gets a pattern of its own. Touches nothing.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace oracle {

constexpr uint8_t RomMark = 0x5A;       // the fourth byte of a ROM group: mark ^ the three before
constexpr uint8_t RamMark = 0xA5;       // ... of a cartridge-RAM group
constexpr uint32_t GroupSize = 4;       // each probe reads one aligned group
constexpr uint32_t ResultBase = 0x2000; // work-RAM offset of the first stored group
constexpr uint32_t DoneOffset = 0x1000; // work-RAM offset of "DONE" (snes_oracle.c waits for it)
constexpr uint32_t WorkRam = 0x7E0000;
constexpr uint32_t CodeOffset = 0x4000; // the program at 00:C000, in the header's bank
constexpr uint32_t BankOffsetMask = 0x7FFF;
constexpr uint32_t LoBankSize = 0x8000;

struct RegisterWrite {
    uint32_t address;
    uint8_t value;
};

struct CartLayout {
    uint32_t romSize;     // bytes of the image, past any copier header
    uint32_t headerPlace; // image offset of the header's first byte (7FC0, FFC0, 40FFC0)
    uint8_t mapMode;      // header byte D5
    uint8_t cartType;     // D6
    uint8_t romSizeCode;  // D7
    uint8_t sramSizeCode; // D8
    uint8_t chipSubType;  // the extended header's byte before the title (F-chips)
    bool copierHeader;    // 512 zero bytes in front of the image
    std::vector<RegisterWrite> writes;
};

inline void group(std::vector<uint8_t>& bytes, uint32_t offset, uint32_t index, uint8_t mark) {
    const uint8_t lo = index & 0xFF, mid = (index >> 8) & 0xFF, hi = (index >> 16) & 0xFF;
    const uint8_t values[GroupSize] = {lo, mid, hi, static_cast<uint8_t>(mark ^ lo ^ mid ^ hi)};
    for (uint32_t j = 0; j < GroupSize && offset + j < bytes.size(); j++)
        bytes[offset + j] = values[j];
}

inline std::vector<uint8_t> pattern(uint32_t size, uint8_t mark) {
    std::vector<uint8_t> bytes(size);
    for (uint32_t offset = 0; offset < size; offset += GroupSize)
        group(bytes, offset, offset / GroupSize, mark);
    return bytes;
}

// What four bytes read back name: "rom 12340", "ram 1FF0", "open F0" or their hex.
inline std::string describe(const uint8_t* bytes, uint32_t bank) {
    char text[48];
    const uint32_t index = bytes[0] | bytes[1] << 8 | bytes[2] << 16;
    const uint8_t check = bytes[0] ^ bytes[1] ^ bytes[2] ^ bytes[3];
    if (bytes[0] == bank && bytes[1] == bank && bytes[2] == bank && bytes[3] == bank)
        snprintf(text, sizeof text, "open %02X", bank);
    else if (check == RomMark)
        snprintf(text, sizeof text, "rom %X", index * GroupSize);
    else if (check == RamMark)
        snprintf(text, sizeof text, "ram %X", index * GroupSize);
    else
        snprintf(text, sizeof text, "%02X %02X %02X %02X", bytes[0], bytes[1], bytes[2], bytes[3]);
    return text;
}

class Program {
  public:
    void byte(uint8_t b) { code.push_back(b); }
    void bytes(std::initializer_list<uint8_t> list) { code.insert(code.end(), list); }
    void longOperand(uint32_t address) {
        bytes({static_cast<uint8_t>(address), static_cast<uint8_t>(address >> 8),
               static_cast<uint8_t>(address >> 16)});
    }
    std::vector<uint8_t> code;
};

// The program, assembled for 00:C000 with its table of probes right after it.
inline std::vector<uint8_t> assemble(const CartLayout& cart, const std::vector<uint32_t>& probes) {
    Program p;
    p.bytes({0x78, 0x18, 0xFB, 0xE2, 0x20}); // SEI; CLC; XCE; SEP #$20
    for (const RegisterWrite& w : cart.writes) {
        p.bytes({0xA9, w.value, 0x8F}); // LDA #v; STA long
        p.longOperand(w.address);
    }
    p.bytes({0xC2, 0x10, 0xA2, 0x00, 0x00}); // REP #$10; LDX #0
    const size_t loopAt = p.code.size();
    std::vector<size_t> fixups; // where the table's address goes (plus the field)
    auto loadTable = [&](uint8_t field) {
        p.byte(0xBF); // LDA long,X
        fixups.push_back(p.code.size());
        p.longOperand(field);
    };
    loadTable(3);
    p.bytes({0xD0, 0x00}); // BNE done (patched)
    const size_t branchAt = p.code.size() - 1;
    for (uint8_t field = 0; field < 3; field++) {
        loadTable(field);
        p.bytes({0x85, field}); // STA dp
    }
    p.bytes({0xA0, 0x00, 0x00}); // LDY #0
    for (uint32_t j = 0; j < GroupSize; j++) {
        p.bytes({0xB7, 0x00, 0x9F}); // LDA [$00],Y; STA long,X
        p.longOperand(WorkRam + ResultBase + j);
        p.byte(0xC8); // INY
    }
    p.bytes({0xE8, 0xE8, 0xE8, 0xE8, 0x80}); // INX x4; BRA loop
    p.byte(static_cast<uint8_t>(loopAt - (p.code.size() + 1)));
    p.code[branchAt] = static_cast<uint8_t>(p.code.size() - (branchAt + 1));
    const char done[] = "DONE";
    for (uint32_t j = 0; j < 4; j++) {
        p.bytes({0xA9, static_cast<uint8_t>(done[j]), 0x8F});
        p.longOperand(WorkRam + DoneOffset + j);
    }
    p.bytes({0x80, 0xFE}); // BRA *
    const uint32_t tableAddress = 0x8000 + CodeOffset + static_cast<uint32_t>(p.code.size());
    for (size_t at : fixups) {
        const uint32_t address = tableAddress + p.code[at];
        p.code[at] = address & 0xFF;
        p.code[at + 1] = (address >> 8) & 0xFF;
        p.code[at + 2] = 0x00;
    }
    for (uint32_t probe : probes) {
        p.longOperand(probe);
        p.byte(0x00);
    }
    p.bytes({0, 0, 0, 0xFF});
    return p.code;
}

inline void putWord(std::vector<uint8_t>& image, uint32_t at, uint16_t value) {
    image[at] = value & 0xFF;
    image[at + 1] = value >> 8;
}

// The sum of the image's bytes, its uneven part repeated up to the next power of two.
inline uint16_t checksumOf(const std::vector<uint8_t>& image) {
    uint32_t whole = 1;
    while (whole * 2 <= image.size())
        whole *= 2;
    uint32_t sum = 0;
    for (uint32_t i = 0; i < whole; i++)
        sum += image[i];
    const uint32_t rest = static_cast<uint32_t>(image.size()) - whole;
    for (uint32_t i = 0; rest != 0 && i < whole; i++)
        sum += image[whole + i % rest];
    return static_cast<uint16_t>(sum);
}

// The image without copier header; empty when the program and its table do not fit below
// the header in its bank.
inline std::vector<uint8_t> buildImage(const CartLayout& cart,
                                       const std::vector<uint32_t>& probes) {
    std::vector<uint8_t> image = pattern(cart.romSize, RomMark);
    const uint32_t place = cart.headerPlace;
    const char title[] = "ZORVANE BOARD TEST   ";
    for (uint32_t i = 0; i < 21; i++)
        image[place + i] = static_cast<uint8_t>(title[i]);
    image[place - 1] = cart.chipSubType;
    image[place + 0x15] = cart.mapMode;
    image[place + 0x16] = cart.cartType;
    image[place + 0x17] = cart.romSizeCode;
    image[place + 0x18] = cart.sramSizeCode;
    image[place + 0x19] = 0x01; // North America
    image[place + 0x1A] = 0x33; // the extended header is valid
    image[place + 0x1B] = 0x00;
    putWord(image, place + 0x1C, 0xFFFF);
    putWord(image, place + 0x1E, 0x0000);
    const uint32_t bankBase = place & ~BankOffsetMask;
    const std::vector<uint8_t> code = assemble(cart, probes);
    if (CodeOffset + code.size() > (place & BankOffsetMask))
        return {};
    for (size_t i = 0; i < code.size(); i++)
        image[bankBase + CodeOffset + i] = code[i];
    // Every vector points at the program; only reset is ever taken.
    for (uint32_t vector = 0x24; vector < 0x40; vector += 2)
        putWord(image, place + vector, 0x8000 + CodeOffset);
    const uint16_t sum = checksumOf(image);
    putWord(image, place + 0x1C, static_cast<uint16_t>(~sum));
    putWord(image, place + 0x1E, sum);
    return image;
}

} // namespace oracle

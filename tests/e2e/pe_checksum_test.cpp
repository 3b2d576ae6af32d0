// The PE checksum shared by the stamping tool and the program's start-up check: a
// hand-summed fixture, the field lookup's refusals, and (under Windows) agreement with the
// platform's own CheckSumMappedFile on a real executable.
#include <gtest/gtest.h>

#include <cstdio>
#include <vector>

#include "ui/pe_checksum.h"

#ifdef _WIN32
#include <windows.h>
#include <imagehlp.h>
#endif

namespace {

const size_t NtOffset = 0x40;
const size_t FixtureChecksumAt = NtOffset + 4 + 20 + 64;

void put16(std::vector<uint8_t>& v, size_t at, uint16_t x) {
    v[at] = x & 0xFF;
    v[at + 1] = x >> 8;
}

// The smallest header the lookup accepts, zero elsewhere: its words are few enough to be
// summed by hand.
std::vector<uint8_t> fixture() {
    std::vector<uint8_t> v(0x200, 0);
    put16(v, 0, 0x5A4D);                 // "MZ"
    put16(v, 0x3C, NtOffset);            // e_lfanew
    put16(v, NtOffset, 0x4550);          // "PE\0\0"
    put16(v, NtOffset + 4, 0x8664);      // machine: x64
    put16(v, NtOffset + 20, 0x00F0);     // size of the optional header
    put16(v, NtOffset + 24, 0x020B);     // PE32+
    put16(v, FixtureChecksumAt, 0xBEEF); // a stale checksum, which must not count
    put16(v, FixtureChecksumAt + 2, 0xDEAD);
    return v;
}

TEST(PeChecksum, FixtureSumsByHand) {
    std::vector<uint8_t> image = fixture();
    size_t offset = 0;
    ASSERT_TRUE(peChecksumFieldOffset(image.data(), image.size(), &offset));
    EXPECT_EQ(offset, FixtureChecksumAt);
    // 5A4D + 0040 + 4550 + 8664 = 12641, folded 2642; + 00F0 + 020B = 293D; + length 200.
    EXPECT_EQ(peImageChecksum(image.data(), image.size(), offset), 0x2B3Du);
    // An odd last byte pairs with a zero high byte: 293D + 00FF = 2A3C; + length 201.
    image.push_back(0xFF);
    EXPECT_EQ(peImageChecksum(image.data(), image.size(), offset), 0x2C3Du);
}

TEST(PeChecksum, EveryByteOutsideTheFieldCounts) {
    std::vector<uint8_t> image = fixture();
    uint32_t base = peImageChecksum(image.data(), image.size(), FixtureChecksumAt);
    for (size_t at : {size_t{0x4E}, size_t{0x1FF}}) {
        std::vector<uint8_t> changed = image;
        changed[at] ^= 0x01;
        EXPECT_NE(peImageChecksum(changed.data(), changed.size(), FixtureChecksumAt), base)
            << "byte " << at;
    }
    std::vector<uint8_t> stamped = image;
    for (size_t i = 0; i < 4; ++i)
        stamped[FixtureChecksumAt + i] = static_cast<uint8_t>(0x11 * (i + 1));
    EXPECT_EQ(peImageChecksum(stamped.data(), stamped.size(), FixtureChecksumAt), base);
}

// Summed in pieces as a file is read, the sum is the same; the cuts include one through
// the CheckSum field and an odd last piece.
TEST(PeChecksum, PiecesSumAsTheWhole) {
    std::vector<uint8_t> image = fixture();
    image.push_back(0x5A);
    const uint32_t whole = peImageChecksum(image.data(), image.size(), FixtureChecksumAt);
    const struct {
        const char* what;
        size_t pieceSize;
    } cases[] = {
        {"two bytes", 2},
        {"cut inside the field", FixtureChecksumAt + 2},
        {"one piece and an odd byte", 0x200},
    };
    for (const auto& c : cases) {
        PeChecksumRun run;
        peChecksumStart(&run, FixtureChecksumAt);
        for (size_t at = 0; at < image.size(); at += c.pieceSize) {
            const size_t left = image.size() - at;
            peChecksumAdd(&run, image.data() + at, left < c.pieceSize ? left : c.pieceSize);
        }
        EXPECT_EQ(peChecksumFinish(&run), whole) << c.what;
    }
}

TEST(PeChecksum, FieldLookupRefusesWhatIsNoPeImage) {
    struct Case {
        const char* what;
        size_t at;
        uint16_t value;
        size_t truncateTo;
    };
    const Case cases[] = {
        {"no MZ", 0, 0x4D5A, 0},
        {"e_lfanew past the end", 0x3C, 0xFFF0, 0},
        {"e_lfanew leaves no room for the field", 0x3C, 0x01B0, 0},
        {"no PE signature", NtOffset, 0x4551, 0},
        {"unknown optional header magic", NtOffset + 24, 0x0107, 0},
        {"optional header too small", NtOffset + 20, 0x0040, 0},
        {"file ends inside the headers", 0, 0x5A4D, FixtureChecksumAt + 2},
        {"file ends before e_lfanew", 0, 0x5A4D, 0x30},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> image = fixture();
        put16(image, c.at, c.value);
        if (c.truncateTo)
            image.resize(c.truncateTo);
        size_t offset = 12345;
        EXPECT_FALSE(peChecksumFieldOffset(image.data(), image.size(), &offset)) << c.what;
        EXPECT_EQ(offset, 12345u) << c.what;
    }
    size_t offset = 0;
    EXPECT_FALSE(peChecksumFieldOffset(nullptr, 0, &offset));
}

#ifdef _WIN32
// The platform's own implementation, on this very test program.
TEST(PeChecksum, AgreesWithCheckSumMappedFile) {
    wchar_t path[MAX_PATH];
    ASSERT_GT(GetModuleFileNameW(nullptr, path, MAX_PATH), 0u);
    FILE* f = _wfopen(path, L"rb");
    ASSERT_NE(f, nullptr);
    std::vector<uint8_t> image;
    uint8_t chunk[65536];
    size_t n;
    while ((n = fread(chunk, 1, sizeof chunk, f)) > 0)
        image.insert(image.end(), chunk, chunk + n);
    fclose(f);
    for (int odd = 0; odd < 2; ++odd) {
        if (odd)
            image.push_back(0xA5);
        size_t offset = 0;
        ASSERT_TRUE(peChecksumFieldOffset(image.data(), image.size(), &offset));
        DWORD stored = 0, computed = 0;
        ASSERT_NE(
            CheckSumMappedFile(image.data(), static_cast<DWORD>(image.size()), &stored, &computed),
            nullptr);
        EXPECT_EQ(peImageChecksum(image.data(), image.size(), offset), computed)
            << (odd ? "odd length" : "even length");
    }
}
#endif

} // namespace

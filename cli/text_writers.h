// The output vocabulary of zorvane-cli's result lines: the small writers each line is made
// of (each puts its text at p, which has room for it, and returns the position after it; no
// terminator is written), the bank form of an address and the names of the regions. Every
// subcommand writes numbers, addresses and regions through these.
#pragma once

#include <cstdint>
#include <cstring>

#include "engine/engine.h"

inline constexpr char UpperHexDigits[] = "0123456789ABCDEF";
constexpr uint32_t OffsetDigits = 4;
constexpr uint32_t BankDigits = 2;
constexpr uint32_t AddressOffsetMask = 0xFFFF;
constexpr uint32_t TwoDigitBanks = 0x1000000; // below it a bank has two digits

inline char* putText(char* p, const char* text) {
    const size_t length = strlen(text);
    memcpy(p, text, length);
    return p + length;
}

// Exactly digits hexadecimal digits, the value's low ones.
inline char* putHexDigits(char* p, uint32_t value, uint32_t digits) {
    for (uint32_t i = digits; i > 0; i--) {
        p[i - 1] = UpperHexDigits[value & 0xF];
        value >>= 4;
    }
    return p + digits;
}

// "%0NX": at least minDigits digits, more for a larger value.
inline char* putHex(char* p, uint32_t value, uint32_t minDigits) {
    uint32_t count = minDigits;
    while (count < 8 && (value >> (4 * count)) != 0)
        count++;
    return putHexDigits(p, value, count);
}

// "$BB:OOOO", as the labels show an address; a bank past FF (a file offset past 16 MiB)
// keeps all its digits. Every address the conversions give lies below TwoDigitBanks, so
// that form is written directly.
inline char* putBankForm(char* p, uint32_t value) {
    if (value >= TwoDigitBanks) {
        *p++ = '$';
        p = putHex(p, value >> BankShift, BankDigits);
        *p++ = ':';
        return putHexDigits(p, value & AddressOffsetMask, OffsetDigits);
    }
    p[0] = '$';
    p[1] = UpperHexDigits[(value >> 20) & 0xF];
    p[2] = UpperHexDigits[(value >> 16) & 0xF];
    p[3] = ':';
    p[4] = UpperHexDigits[(value >> 12) & 0xF];
    p[5] = UpperHexDigits[(value >> 8) & 0xF];
    p[6] = UpperHexDigits[(value >> 4) & 0xF];
    p[7] = UpperHexDigits[value & 0xF];
    return p + 8;
}

constexpr size_t DecimalDigitLimit = 20; // the digits of the largest 64-bit number

inline char* putDecimal(char* p, uint64_t value) {
    char digits[DecimalDigitLimit];
    size_t count = 0;
    do {
        digits[count++] = static_cast<char>('0' + value % 10);
        value /= 10;
    } while (value != 0);
    while (count > 0)
        *p++ = digits[--count];
    return p;
}

// A JSON number, or null when there is none.
inline char* putNumberOrNull(char* p, bool hasValue, uint64_t value) {
    if (!hasValue)
        return putText(p, "null");
    return putDecimal(p, value);
}

// What an address turned out to be, as the output names it: padded to one width in plain
// lines, and the JSON value of "region".
struct RegionName {
    const char* plain;
    const char* json;
};
inline constexpr RegionName RegionNames[] = {
    {"ROM     ", "rom"},      {"work RAM", "wram"},     {"SRAM    ", "sram"},
    {"register", "register"}, {"reserved", "reserved"}, {"VRAM    ", "vram"},
    {"invalid ", "invalid"},  {"open bus", "open"},
};
static_assert(sizeof RegionNames / sizeof RegionNames[0] == RegionOpen + 1,
              "a name for every region");

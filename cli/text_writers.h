// The small writers every result line of zorvane-cli is made of: each puts its text at p,
// which has room for it, and returns the position after it. No terminator is written.
#pragma once

#include <cstdint>
#include <cstring>

inline constexpr char UpperHexDigits[] = "0123456789ABCDEF";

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

inline char* putDecimal(char* p, uint32_t value) {
    char digits[10];
    size_t count = 0;
    do {
        digits[count++] = static_cast<char>('0' + value % 10);
        value /= 10;
    } while (value != 0);
    while (count > 0)
        *p++ = digits[--count];
    return p;
}

// The well-formed UTF-8 sequences by their lead byte, shared by every writer that checks
// text before it goes out (JSON strings, escaped messages).
#pragma once

#include <cstdint>

// For a lead byte: the continuation bytes that follow and the range the first of them must
// lie in (the later ones lie in 80-BF). False for a byte that starts no character.
inline bool utf8Lead(uint8_t c, uint32_t& needed, uint8_t& lower, uint8_t& upper) {
    lower = 0x80;
    upper = 0xBF;
    if (c >= 0xC2 && c <= 0xDF) {
        needed = 1;
    } else if (c == 0xE0) {
        needed = 2; // no overlong forms
        lower = 0xA0;
    } else if (c == 0xED) {
        needed = 2; // no surrogates
        upper = 0x9F;
    } else if (c >= 0xE1 && c <= 0xEF) {
        needed = 2;
    } else if (c == 0xF0) {
        needed = 3;
        lower = 0x90;
    } else if (c >= 0xF1 && c <= 0xF3) {
        needed = 3;
    } else if (c == 0xF4) {
        needed = 3; // nothing above U+10FFFF
        upper = 0x8F;
    } else {
        return false;
    }
    return true;
}

// Counts and byte values: the digits read with a bound, so no text can overflow them.
// Touches nothing.
#include "notation/count_forms.h"

#include "engine/engine.h"

namespace {

constexpr uint64_t DecimalBase = 10;
constexpr uint64_t HexBase = 16;
constexpr uint32_t ByteDigitsMax = 2;

// Skips a $ or 0x prefix; true when there was one.
bool hexPrefix(const char*& p) {
    if (p[0] == '$') {
        p += 1;
        return true;
    }
    if (p[0] == '0' && (p[1] == 'x' || p[1] == 'X')) {
        p += 2;
        return true;
    }
    return false;
}

// The digits of p in base, stopping past limit; false for no digit or another character.
bool readDigits(const char* p, uint64_t base, uint64_t limit, uint64_t& value, uint32_t& count) {
    value = 0;
    count = 0;
    for (; *p != '\0'; p++) {
        const int digit = hexDigitValue(*p);
        if (digit < 0 || static_cast<uint64_t>(digit) >= base)
            return false;
        value = value * base + static_cast<uint64_t>(digit);
        count++;
        if (value > limit)
            return false;
    }
    return count > 0;
}

} // namespace

bool parseCount(const char* text, uint64_t minimum, uint64_t maximum, uint64_t& value) {
    const char* p = text;
    const uint64_t base = hexPrefix(p) ? HexBase : DecimalBase;
    uint64_t read = 0;
    uint32_t count = 0;
    if (!readDigits(p, base, maximum, read, count) || read < minimum)
        return false;
    value = read;
    return true;
}

bool parseByteValue(const char* text, uint32_t& value) {
    const char* p = text;
    hexPrefix(p);
    uint64_t read = 0;
    uint32_t count = 0;
    if (!readDigits(p, HexBase, UINT8_MAX, read, count) || count > ByteDigitsMax)
        return false;
    value = static_cast<uint32_t>(read);
    return true;
}

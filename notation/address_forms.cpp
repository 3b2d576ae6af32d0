// Reading an ADDRESS in its strict forms, whole or in pieces. Touches nothing.
#include "notation/address_forms.h"

#include "engine/engine.h"

#include <cstring>

// Turns the text of an address into a number: outer blanks are dropped, the token's length is
// bounded, then its digits are read. readStrictAddress does this over a complete text, while the
// StrictScan functions gather the same token from pieces; both end in readToken, so they accept
// the same forms. A scan goes through startStrictScan, then scanStrictBytes for each piece in
// order, then finishStrictScan. The caller's value is written only when the result is ReadAddress.
constexpr size_t HexDigitLimit = 6; // a 24-bit address
constexpr size_t BankDigitLimit = 2;
constexpr size_t OffsetDigits = 4;

// A scan moves forward only, from leading blanks to token to trailing blanks. ScanBad is final: no
// later byte can bring the scan back from it.
enum ScanState : uint8_t { ScanLeading, ScanToken, ScanTrailing, ScanBad };

static bool isBlank(char c) {
    return c == ' ' || c == '\t';
}

static bool isComment(char c) {
    return c == '#' || c == ';';
}

constexpr uint8_t NotHex = 0xFF;

// The value of each byte as a hexadecimal digit, NotHex for the others: one load per
// character, since every address of a large input passes here.
struct HexTable {
    uint8_t value[256];
    constexpr HexTable() : value() {
        for (int i = 0; i < 256; i++)
            value[i] = NotHex;
        for (int i = 0; i < 10; i++)
            value['0' + i] = static_cast<uint8_t>(i);
        for (int i = 0; i < 6; i++) {
            value['a' + i] = static_cast<uint8_t>(10 + i);
            value['A' + i] = static_cast<uint8_t>(10 + i);
        }
    }
};
static constexpr HexTable hexTable;

static int hexValue(char c) {
    // The cast keeps bytes from 0x80 up from becoming negative indexes where char is signed.
    const uint8_t value = hexTable.value[static_cast<uint8_t>(c)];
    return value == NotHex ? -1 : value;
}

// count hexadecimal digits, between least and most of them.
static bool readHexRun(const char* p, size_t count, size_t least, size_t most, uint32_t& value) {
    if (count < least || count > most)
        return false;
    uint32_t v = 0;
    for (size_t i = 0; i < count; i++) {
        const int digit = hexValue(p[i]);
        if (digit < 0)
            return false;
        // Six digits at most reach this, so the shifts stay within 24 bits. "1F" gives 1, then
        // 0x10 | 0xF = 0x1F.
        v = (v << 4) | static_cast<uint32_t>(digit);
    }
    value = v;
    return true;
}

// The address without its blanks.
static bool readToken(const char* p, size_t count, uint32_t& value) {
    // A bare "0x" leaves no digits and fails the minimum of 1.
    if (count >= 2 && p[0] == '0' && (p[1] == 'x' || p[1] == 'X'))
        return readHexRun(p + 2, count - 2, 1, HexDigitLimit, value);
    if (count >= 1 && p[0] == '$') {
        p++;
        count--;
    }
    const char* colon = static_cast<const char*>(memchr(p, ':', count));
    if (colon == nullptr)
        return readHexRun(p, count, 1, HexDigitLimit, value);
    const size_t bankDigits = static_cast<size_t>(colon - p);
    uint32_t bank = 0;
    uint32_t offset = 0;
    // A second colon lands in the offset run and is refused there as no hexadecimal digit. "7E:10"
    // fails too, since an offset needs all 4 digits.
    if (!readHexRun(p, bankDigits, 1, BankDigitLimit, bank) ||
        !readHexRun(colon + 1, count - bankDigits - 1, OffsetDigits, OffsetDigits, offset))
        return false;
    value = bank << BankShift | offset;
    return true;
}

AddressReading readStrictAddress(const char* bytes, size_t count, bool line, uint32_t& value) {
    size_t start = 0;
    while (start < count && isBlank(bytes[start]))
        start++;
    size_t end = count;
    while (end > start && isBlank(bytes[end - 1]))
        end--;
    // Tested before the length, so a comment line longer than a token is skipped instead of
    // rejected.
    if (line && (start == end || isComment(bytes[start])))
        return ReadSkipped;
    // The same limit as the scan's token buffer, which keeps both readings in agreement.
    if (end - start > StrictTokenLimit)
        return ReadRejected;
    return readToken(bytes + start, end - start, value) ? ReadAddress : ReadRejected;
}

void startStrictScan(StrictScan& scan) {
    scan.state = ScanLeading;
    scan.length = 0;
    scan.first = '\0';
}

void scanStrictBytes(StrictScan& scan, const char* bytes, size_t count) {
    for (size_t i = 0; i < count && scan.state != ScanBad; i++) {
        const char c = bytes[i];
        const bool blank = isBlank(c);
        switch (scan.state) {
        case ScanLeading:
            if (blank)
                break;
            // Kept apart from the token so that a comment is still recognised after the scan has
            // turned bad, as a long comment line makes it.
            scan.first = c;
            scan.state = ScanToken;
            scan.token[scan.length++] = c;
            break;
        case ScanToken:
            // The blank is tested before the length: 8 characters and then a blank are a full
            // token, while a ninth character is one too many.
            if (blank)
                scan.state = ScanTrailing;
            else if (scan.length == StrictTokenLimit)
                scan.state = ScanBad;
            else
                scan.token[scan.length++] = c;
            break;
        case ScanTrailing:
            if (!blank)
                scan.state = ScanBad;
            break;
        }
    }
}

AddressReading finishStrictScan(const StrictScan& scan, bool line, uint32_t& value) {
    // Only blanks keep the scan leading: a NUL is a character like any other, as it is to
    // the whole-text reading.
    if (line && (scan.state == ScanLeading || isComment(scan.first)))
        return ReadSkipped;
    // An argument of nothing but blanks gets here with line false and is rejected, not skipped.
    if (scan.state == ScanBad || scan.state == ScanLeading)
        return ReadRejected;
    return readToken(scan.token, scan.length, value) ? ReadAddress : ReadRejected;
}

bool strictScanIsComment(const StrictScan& scan) {
    return isComment(scan.first);
}

bool strictScanIsBlank(const StrictScan& scan) {
    return scan.state == ScanLeading;
}

// Fuzz target for the strict address reader: any bytes, as an argument or a line. The whole
// reading agrees with a plain model of the five forms, a line arriving in pieces of any
// sizes reads as the whole text does, an argument is never skipped, a value fits 24 bits,
// and the value's own $BB:OOOO form reads back to it.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>

#include "notation/address_forms.h"

namespace {

constexpr uint32_t AddressLimit = 0x1000000;
constexpr uint32_t PieceSizeMask = 0x0F; // pieces of 1 to 16 bytes
constexpr uint8_t LineFlag = 0x01;

void check(bool condition) {
    if (!condition)
        abort();
}

bool blank(char c) {
    return c == ' ' || c == '\t';
}

int hexDigit(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// All of text[0, count) as between least and most hexadecimal digits.
bool digits(const char* text, size_t count, size_t least, size_t most, uint32_t& value) {
    if (count < least || count > most)
        return false;
    value = 0;
    for (size_t i = 0; i < count; i++) {
        const int digit = hexDigit(text[i]);
        if (digit < 0)
            return false;
        value = value * 16 + static_cast<uint32_t>(digit);
    }
    return true;
}

// The forms as the help describes them: HHHHHH, $HHHHHH, 0xHHHHHH, BB:OOOO, $BB:OOOO.
AddressReading model(const char* text, size_t count, bool line, uint32_t& value) {
    size_t start = 0, end = count;
    while (start < end && blank(text[start]))
        start++;
    while (end > start && blank(text[end - 1]))
        end--;
    const char* token = text + start;
    const size_t length = end - start;
    if (line && (length == 0 || token[0] == '#' || token[0] == ';'))
        return ReadSkipped;
    const bool dollar = length > 0 && token[0] == '$';
    const bool zeroX = length > 1 && token[0] == '0' && (token[1] == 'x' || token[1] == 'X');
    if (zeroX)
        return digits(token + 2, length - 2, 1, 6, value) ? ReadAddress : ReadRejected;
    const char* body = dollar ? token + 1 : token;
    const size_t bodyLength = dollar ? length - 1 : length;
    if (digits(body, bodyLength, 1, 6, value))
        return ReadAddress;
    for (size_t bankDigits = 1; bankDigits <= 2; bankDigits++) {
        uint32_t bank, offset;
        if (bodyLength == bankDigits + 5 && body[bankDigits] == ':' &&
            digits(body, bankDigits, 1, 2, bank) &&
            digits(body + bankDigits + 1, 4, 4, 4, offset)) {
            value = bank << 16 | offset;
            return ReadAddress;
        }
    }
    return ReadRejected;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1)
        return 0;
    const bool line = (data[0] & LineFlag) != 0;
    uint32_t pieceSeed = data[0] >> 1;
    const char* text = reinterpret_cast<const char*>(data + 1);
    const size_t count = size - 1;

    uint32_t whole = 0;
    const AddressReading reading = readStrictAddress(text, count, line, whole);
    check(reading == ReadAddress || reading == ReadSkipped || reading == ReadRejected);
    check(line || reading != ReadSkipped);
    uint32_t expected = 0;
    check(model(text, count, line, expected) == reading);
    if (reading == ReadAddress) {
        check(whole == expected && whole < AddressLimit);
        char form[16];
        snprintf(form, sizeof form, "$%02X:%04X", whole >> 16, whole & 0xFFFF);
        uint32_t again = 0;
        check(readStrictAddress(form, strlen(form), line, again) == ReadAddress && again == whole);
    }

    // The same line in pieces whose sizes come from the first byte.
    StrictScan scan;
    startStrictScan(scan);
    for (size_t at = 0; at < count;) {
        pieceSeed = pieceSeed * 1103515245u + 12345u;
        size_t piece = 1 + ((pieceSeed >> 16) & PieceSizeMask);
        if (piece > count - at)
            piece = count - at;
        scanStrictBytes(scan, text + at, piece);
        at += piece;
    }
    // The scan ends either way: as a line, and as an argument.
    for (const bool asLine : {false, true}) {
        uint32_t wanted = 0, scanned = 0;
        const AddressReading wholeReading = readStrictAddress(text, count, asLine, wanted);
        const AddressReading pieces = finishStrictScan(scan, asLine, scanned);
        check(pieces == wholeReading);
        check(pieces != ReadAddress || scanned == wanted);
    }
    size_t first = 0;
    while (first < count && blank(text[first]))
        first++;
    const bool comment = first < count && (text[first] == '#' || text[first] == ';');
    check(strictScanIsComment(scan) == comment);
    return 0;
}

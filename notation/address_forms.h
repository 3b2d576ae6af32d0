// The forms an ADDRESS may take by default, case aside, with blanks (spaces and tabs)
// around it: HHHHHH (1 to 6 hexadecimal digits), $HHHHHH, 0xHHHHHH, BB:OOOO and $BB:OOOO
// (a bank of 1 or 2 digits, an offset of exactly 4). Anything else is no address.
#pragma once

#include <cstddef>
#include <cstdint>

enum AddressReading { ReadAddress, ReadSkipped, ReadRejected };

// A whole text. A line of standard input (line true) that is empty, blank or whose first
// non-blank character is '#' or ';' is skipped; an argument never is.
AddressReading readStrictAddress(const char* bytes, size_t count, bool line, uint32_t& value);

constexpr size_t StrictTokenLimit = 8; // "$BB:OOOO" and "0xHHHHHH" are the longest forms

// The same reading over a text that arrives in pieces, of any length.
struct StrictScan {
    uint8_t state;
    uint8_t length;
    char first; // the first non-blank character, once the scan has met one
    char token[StrictTokenLimit];
};
void startStrictScan(StrictScan& scan);
void scanStrictBytes(StrictScan& scan, const char* bytes, size_t count);
AddressReading finishStrictScan(const StrictScan& scan, bool line, uint32_t& value);
// The first non-blank character so far starts a comment.
bool strictScanIsComment(const StrictScan& scan);
// Nothing but blanks so far.
bool strictScanIsBlank(const StrictScan& scan);

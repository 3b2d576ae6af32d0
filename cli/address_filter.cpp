// Token recognition and replacement for the address filter. A token is decided one byte
// after its last digit; when a begun token fails, its first byte is passed on and the rest
// is looked at again, since a token may start inside it. Touches the filter record and its
// output.
#include "cli/address_filter.h"

#include <cstring>

#include "cli/platform_io.h"
#include "engine/engine.h"

constexpr size_t BankFormLength = 8; // $BB:OOOO
constexpr size_t FlatFormLength = 7; // $BBOOOO
constexpr size_t HexFormLength = 8;  // 0xBBOOOO
constexpr size_t BankColonPlace = 3; // the ':' of $BB:OOOO
constexpr size_t FilterChunkSize = 64 * 1024;

static bool isAlnum(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

void startAddressFilter(AddressFilter& filter, const FilterSettings& settings, OutputBuffer& out) {
    filter.settings = settings;
    filter.out = &out;
    filter.pendingLength = 0;
    filter.afterAlnum = false;
    filter.replaced = 0;
    filter.kept = 0;
    filter.values = ConverterState{};
    filter.values.formatResults = settings.formatResults;
}

// Whether c carries the begun token on.
static bool extends(const AddressFilter& filter, char c) {
    const char* p = filter.pending;
    const size_t length = filter.pendingLength;
    const bool hex = hexDigitValue(c) >= 0;
    if (p[0] == '0') {
        if (length == 1)
            return c == 'x' || c == 'X';
        return hex && length < HexFormLength;
    }
    if (length == BankColonPlace)
        return hex || c == ':';
    const bool bankForm = length > BankColonPlace && p[BankColonPlace] == ':';
    return hex && length < (bankForm ? BankFormLength : FlatFormLength);
}

static bool complete(const AddressFilter& filter) {
    const char* p = filter.pending;
    const size_t length = filter.pendingLength;
    if (p[0] == '0')
        return length == HexFormLength;
    if (length == BankFormLength)
        return p[BankColonPlace] == ':';
    return length == FlatFormLength && p[BankColonPlace] != ':';
}

static void passOn(AddressFilter& filter, char c) {
    outputChar(*filter.out, c);
    filter.afterAlnum = isAlnum(c);
}

static uint32_t tokenValue(const AddressFilter& filter) {
    uint32_t value = 0;
    for (size_t i = 0; i < filter.pendingLength; i++) {
        const int digit = hexDigitValue(filter.pending[i]);
        // The x of 0x is no digit; the 0 before it adds nothing.
        if (digit >= 0 && !(i == 0 && filter.pending[0] == '0'))
            value = (value << 4) | static_cast<uint32_t>(digit);
    }
    return value;
}

// The token's conversion in its place, or the token itself when the conversion has no value.
static void replaceToken(AddressFilter& filter) {
    const FilterSettings& s = filter.settings;
    OutputBuffer& out = *filter.out;
    const bool fromSnes = s.from == SnesSide;
    Conversion c;
    const bool converted = convertWith(s.conversion, tokenValue(filter), c);
    const bool hasValue = converted && (fromSnes ? c.pcHasValue : c.snesHasValue);
    if (!hasValue) {
        outputBytes(out, filter.pending, filter.pendingLength);
        filter.kept++;
    } else {
        ConverterState& values = filter.values;
        values.pcAddress = c.pcAddress;
        values.snesAddress = c.snesAddress;
        const char* value = values.snesValueText;
        if (fromSnes) {
            formatPcValue(values);
            value = values.pcValueText;
        } else {
            formatSnesValue(values);
        }
        if (s.annotate) {
            // A file offset is plainly "PC"; other captions say what the offset is into.
            const char* caption = fromSnes ? c.pcCaption : c.snesCaption;
            if (fromSnes && c.region == RegionRom)
                caption = "PC";
            outputBytes(out, filter.pending, filter.pendingLength);
            outputBytes(out, " [", 2);
            outputText(out, caption);
            outputChar(out, ' ');
            outputText(out, value);
            outputChar(out, ']');
        } else {
            outputText(out, value);
        }
        filter.replaced++;
    }
    filter.pendingLength = 0;
    filter.afterAlnum = true; // a token ends in a digit
}

static void feedByte(AddressFilter& filter, char c);

// The begun token is none: its first byte goes out as it was, the rest is looked at again.
static void dropToken(AddressFilter& filter) {
    char rest[FilterTokenLimit];
    const size_t count = filter.pendingLength - 1;
    memcpy(rest, filter.pending + 1, count);
    filter.pendingLength = 0;
    passOn(filter, filter.pending[0]);
    for (size_t i = 0; i < count; i++)
        feedByte(filter, rest[i]);
}

static void feedByte(AddressFilter& filter, char c) {
    if (filter.pendingLength > 0) {
        if (complete(filter)) {
            if (isAlnum(c))
                dropToken(filter); // part of a longer run of letters or digits
            else
                replaceToken(filter);
        } else if (extends(filter, c)) {
            filter.pending[filter.pendingLength++] = c;
            return;
        } else {
            dropToken(filter);
        }
        if (filter.pendingLength > 0) {
            // Looking again began another token; c now goes to it.
            feedByte(filter, c);
            return;
        }
    }
    if (c == '$' || (c == '0' && !filter.afterAlnum)) {
        filter.pending[0] = c;
        filter.pendingLength = 1;
        return;
    }
    passOn(filter, c);
}

void filterBytes(AddressFilter& filter, const char* bytes, size_t count) {
    for (size_t i = 0; i < count; i++)
        feedByte(filter, bytes[i]);
}

void finishFilter(AddressFilter& filter) {
    while (filter.pendingLength > 0) {
        if (complete(filter))
            replaceToken(filter);
        else
            dropToken(filter);
    }
}

InputResult filterInput(AddressFilter& filter, int fd) {
    static char chunk[FilterChunkSize];
    for (;;) {
        const long count = readInput(fd, chunk, sizeof chunk);
        if (count < 0)
            return InputReadFailed;
        if (count == 0)
            break;
        filterBytes(filter, chunk, static_cast<size_t>(count));
        // The next read may wait for more input: pass on what is decided so far.
        if (!flushOutput(*filter.out))
            return InputWriteFailed;
    }
    finishFilter(filter);
    return InputDone;
}

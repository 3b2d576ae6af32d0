// Token recognition and replacement for the address filter. The input is scanned in place:
// bytes that begin no enabled form pass in runs; at a byte that may, each enabled form is
// matched against what follows, and a token is decided one byte after its last digit.
// What a piece ends with undecided (fewer bytes than a token and its next byte) is carried
// into the next. Touches the filter record and its output.
#include "cli/address_filter.h"

#include <cstring>

#include "cli/platform_io.h"
#include "cli/stream_start.h"
#include "engine/engine.h"

constexpr size_t FilterChunkSize = 64 * 1024;
constexpr char NoByte = '\n'; // the "byte before" the input: no letter or digit

// A form as a pattern: H a hexadecimal digit, x either x or X, anything else itself.
struct TokenForm {
    uint32_t set;
    const char* pattern;
    size_t length;
};
static const TokenForm TokenForms[] = {
    {TokenDollar, "$HH:HHHH", 8}, {TokenDollar, "$HHHHHH", 7}, {TokenHex, "0xHHHHHH", 8},
    {TokenColon, "HH:HHHH", 7},   {TokenSlash, "$HH/HHHH", 8}, {TokenSlash, "HH/HHHH", 7},
    {TokenBare, "HHHHHH", 6},
};

static bool isAlnum(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

static bool isHex(char c) {
    return hexDigitValue(c) >= 0;
}

static bool patternAccepts(char pattern, char c) {
    if (pattern == 'H')
        return isHex(c);
    if (pattern == 'x')
        return c == 'x' || c == 'X';
    return c == pattern;
}

void startAddressFilter(AddressFilter& filter, const FilterSettings& settings, OutputBuffer& out) {
    filter.settings = settings;
    filter.out = &out;
    memset(filter.startsToken, 0, sizeof filter.startsToken);
    for (const TokenForm& form : TokenForms) {
        if (!(settings.tokens & form.set))
            continue;
        for (int c = 0; c < 256; c++) {
            if (patternAccepts(form.pattern[0], static_cast<char>(c)))
                filter.startsToken[c] = true;
        }
    }
    filter.carryLength = 0;
    filter.previous = NoByte;
    filter.replaced = 0;
    filter.kept = 0;
    filter.values = ConverterState{};
    filter.values.formatResults = settings.formatResults;
}

enum MatchResult { NoToken, Token, Undecided };

struct Match {
    MatchResult result;
    size_t length;
    uint32_t value;
};

// The token at p (count bytes available, more to come unless final), previous the byte
// before it. At most one form can match at a place: they differ before their ends.
static Match matchToken(const AddressFilter& filter, const char* p, size_t count, char previous,
                        bool final) {
    bool undecided = false;
    for (const TokenForm& form : TokenForms) {
        if (!(filter.settings.tokens & form.set))
            continue;
        const char* pattern = form.pattern;
        // A form that opens with a digit must not go on from a longer run, nor (but for
        // 0x) from a $, which makes another form.
        if (pattern[0] == '0' && isAlnum(previous))
            continue;
        if (pattern[0] == 'H' && (isAlnum(previous) || previous == '$'))
            continue;
        const size_t length = form.length;
        size_t i = 0;
        while (i < length && i < count && patternAccepts(pattern[i], p[i]))
            i++;
        if (i < length && i < count)
            continue; // a byte that does not fit
        if (i < length || count == length) {
            if (!final) {
                undecided = true; // wait for the rest, or for the byte after it
                continue;
            }
            if (i < length)
                continue;
        }
        if (count > length && isAlnum(p[length]))
            continue; // part of a longer run of letters or digits
        uint32_t value = 0;
        for (size_t k = 0; k < length; k++) {
            if (pattern[k] == 'H')
                value = (value << 4) | static_cast<uint32_t>(hexDigitValue(p[k]));
        }
        return Match{Token, length, value};
    }
    return Match{undecided ? Undecided : NoToken, 0, 0};
}

// The token's conversion in its place, or the token itself when the conversion has no value
// or lies in a region not chosen.
static void replaceToken(AddressFilter& filter, const char* token, size_t length,
                         uint32_t tokenValue) {
    const FilterSettings& s = filter.settings;
    OutputBuffer& out = *filter.out;
    const bool fromSnes = s.from == SnesSide;
    Conversion c;
    const bool converted = convertWith(s.conversion, tokenValue, c);
    const bool hasValue = converted && (fromSnes ? c.pcHasValue : c.snesHasValue) &&
                          (s.regions & (1u << c.region)) != 0;
    if (!hasValue) {
        outputBytes(out, token, length);
        filter.kept++;
        return;
    }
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
        outputBytes(out, token, length);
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

struct ScanEnd {
    size_t at;      // where the scan stopped
    bool undecided; // at holds the start of a token not yet decided
};

// Filters the places of p before stop (a token found there may reach up to count), the byte
// before p[0] being the filter's previous one.
static ScanEnd scanBytes(AddressFilter& filter, const char* p, size_t count, size_t stop,
                         bool final) {
    size_t run = 0; // the start of the bytes passed on as they are
    size_t i = 0;
    while (i < stop) {
        if (!filter.startsToken[static_cast<unsigned char>(p[i])]) {
            i++;
            continue;
        }
        const char previous = i > 0 ? p[i - 1] : filter.previous;
        // Only $ may follow a letter or digit: most hex digits in a text sit inside words.
        if (p[i] != '$' && isAlnum(previous)) {
            i++;
            continue;
        }
        const Match match = matchToken(filter, p + i, count - i, previous, final);
        if (match.result == NoToken) {
            i++;
            continue;
        }
        outputBytes(*filter.out, p + run, i - run);
        if (match.result == Undecided)
            return ScanEnd{i, true};
        replaceToken(filter, p + i, match.length, match.value);
        i += match.length;
        run = i;
    }
    outputBytes(*filter.out, p + run, i - run);
    return ScanEnd{i, false};
}

static void carryRest(AddressFilter& filter, const char* p, size_t at, size_t count) {
    if (at > 0)
        filter.previous = p[at - 1];
    memmove(filter.carry, p + at, count - at);
    filter.carryLength = count - at;
}

void filterBytes(AddressFilter& filter, const char* bytes, size_t count) {
    if (count == 0)
        return;
    if (filter.carryLength > 0) {
        // The carried start with enough of the new bytes to decide every carried place.
        char work[2 * FilterCarrySize];
        const size_t carried = filter.carryLength;
        const size_t taken = count < FilterCarrySize ? count : FilterCarrySize;
        memcpy(work, filter.carry, carried);
        memcpy(work + carried, bytes, taken);
        const ScanEnd end = scanBytes(filter, work, carried + taken, carried, false);
        if (end.undecided) {
            // Only while the new bytes are too few to decide: all of them are in work.
            carryRest(filter, work, end.at, carried + taken);
            return;
        }
        filter.carryLength = 0;
        filter.previous = work[end.at - 1];
        const size_t used = end.at - carried;
        bytes += used;
        count -= used;
        if (count == 0)
            return;
    }
    const ScanEnd end = scanBytes(filter, bytes, count, count, false);
    if (end.undecided)
        carryRest(filter, bytes, end.at, count);
    else
        filter.previous = bytes[count - 1];
}

void finishFilter(AddressFilter& filter) {
    if (filter.carryLength == 0)
        return;
    scanBytes(filter, filter.carry, filter.carryLength, filter.carryLength, true);
    filter.carryLength = 0;
}

InputResult filterInput(AddressFilter& filter, int fd) {
    static char chunk[FilterChunkSize];
    StreamStart start = StartPlain;
    long count = readStreamStart(fd, chunk, sizeof chunk, start);
    if (start == StartUtf16)
        return InputUtf16;
    // A UTF-8 mark is copied through with the rest: it begins no token.
    for (;;) {
        if (count < 0)
            return InputReadFailed;
        if (count == 0)
            break;
        filterBytes(filter, chunk, static_cast<size_t>(count));
        // The next read may wait for more input: pass on what is decided so far.
        if (!flushOutput(*filter.out))
            return InputWriteFailed;
        count = readInput(fd, chunk, sizeof chunk);
    }
    finishFilter(filter);
    return InputDone;
}

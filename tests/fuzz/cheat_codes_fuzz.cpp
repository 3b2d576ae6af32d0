// Fuzz target for the cheat codes: any text as a code and as an ADDRESS:VALUE pair, and any
// address and value encoded both ways. A code that decodes gives a 24-bit address and an
// 8-bit value and is, case aside and without its colon, the code they encode to; a pair
// that reads has a strict address before its last colon; every encoding fills exactly its
// text and decodes back; nothing is written on failure.
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "notation/address_forms.h"
#include "notation/cheat_codes.h"

namespace {

constexpr size_t TextLimit = 64;
constexpr uint8_t Canary = 0xA5;
constexpr uint32_t Untouched = 0xDEADBEEF;
constexpr size_t ColonFormLength = 9; // "AAAAAA:VV"
constexpr size_t ColonFormColon = 6;

void check(bool condition) {
    if (!condition)
        abort();
}

char upper(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

// The code as the encoder writes it: capitals, a Pro Action Replay code without its colon.
void canonical(const char* text, char* dest) {
    size_t j = 0;
    const size_t length = strlen(text);
    for (size_t i = 0; i < length; i++) {
        if (length == ColonFormLength && i == ColonFormColon && text[i] == ':')
            continue;
        dest[j++] = upper(text[i]);
    }
    dest[j] = '\0';
}

// Encodes into a buffer with a canary past its size; checks the size, the canary, the
// terminator, and that a refusal writes nothing.
bool encodeChecked(CheatKind kind, uint32_t address, uint32_t value, char* text) {
    const size_t size = kind == GameGenieCheat ? GameGenieTextSize : ProActionReplayTextSize;
    unsigned char buffer[GameGenieTextSize + 1];
    memset(buffer, Canary, sizeof buffer);
    char* dest = reinterpret_cast<char*>(buffer);
    const bool encoded = kind == GameGenieCheat ? encodeGameGenie(address, value, dest)
                                                : encodeProActionReplay(address, value, dest);
    check(encoded == (address < CheatAddressLimit && value < CheatValueLimit));
    for (size_t i = encoded ? size : 0; i < sizeof buffer; i++)
        check(buffer[i] == Canary);
    if (encoded) {
        check(dest[size - 1] == '\0' && strlen(dest) == size - 1);
        memcpy(text, dest, size);
    }
    return encoded;
}

void checkRoundTrip(CheatKind kind, uint32_t address, uint32_t value) {
    char text[GameGenieTextSize];
    if (!encodeChecked(kind, address, value, text))
        return;
    CheatCode code = {};
    check(decodeCheatCode(text, code));
    check(code.kind == kind && code.address == address && code.value == value);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    char text[TextLimit + 1];
    const size_t length = size < TextLimit ? size : TextLimit;
    if (length > 0)
        memcpy(text, data, length); // data is null for the empty input
    text[length] = '\0';

    CheatCode code = {GameGenieCheat, Untouched, Untouched};
    if (decodeCheatCode(text, code)) {
        check(code.kind == GameGenieCheat || code.kind == ProActionReplayCheat);
        check(code.address < CheatAddressLimit && code.value < CheatValueLimit);
        char encoded[GameGenieTextSize];
        check(encodeChecked(code.kind, code.address, code.value, encoded));
        char expected[TextLimit + 1];
        canonical(text, expected);
        check(strcmp(encoded, expected) == 0);
    } else {
        check(code.kind == GameGenieCheat && code.address == Untouched && code.value == Untouched);
    }

    uint32_t address = Untouched, value = Untouched;
    if (parseCheatPair(text, address, value)) {
        check(address < CheatAddressLimit && value < CheatValueLimit);
        const char* colon = strrchr(text, ':');
        check(colon != nullptr);
        uint32_t strict = 0;
        check(readStrictAddress(text, static_cast<size_t>(colon - text), false, strict) ==
                  ReadAddress &&
              strict == address);
        checkRoundTrip(GameGenieCheat, address, value);
        checkRoundTrip(ProActionReplayCheat, address, value);
    } else {
        check(address == Untouched && value == Untouched);
    }

    // Any 32-bit address and value from the first bytes, in range or not.
    if (size >= 8) {
        uint32_t rawAddress = 0, rawValue = 0;
        memcpy(&rawAddress, data, 4);
        memcpy(&rawValue, data + 4, 4);
        const bool small = (data[0] & 1) != 0; // mostly in range
        const uint32_t a = small ? rawAddress % CheatAddressLimit : rawAddress;
        const uint32_t v = small ? rawValue % CheatValueLimit : rawValue;
        checkRoundTrip(GameGenieCheat, a, v);
        checkRoundTrip(ProActionReplayCheat, a, v);
    }
    return 0;
}

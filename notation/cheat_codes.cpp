// Game Genie and Pro Action Replay codes to an address and a value, and back.
// Touches only the buffers it is given.
#include "notation/cheat_codes.h"

#include <cstring>

#include "notation/address_forms.h"

// The Game Genie's letters for the nibbles 0 to F.
static const char gameGenieLetters[] = "DF4709156BC8A23E";
// Capitals only, because nibbleOf raises a letter to upper case before looking it up. The same
// string also supplies the digits for writing.
static const char hexDigits[] = "0123456789ABCDEF";

// The 24 address bits the last six letters carry, from the first letter's high bit on,
// named a (address bit 23) to x (bit 0).
static const char gameGenieBitOrder[] = "ijklqrstopabcduvwxefghmn";
constexpr uint32_t CheatAddressBits = 24;
constexpr uint32_t NibbleBits = 4;
constexpr uint32_t NibbleMask = 0xF;
constexpr uint32_t ValueNibbles = 2;
constexpr uint32_t AddressHighNibbles = 2; // before the dash
constexpr uint32_t AddressLowNibbles = 4;  // after it
constexpr uint32_t AddressLowBits = AddressLowNibbles * NibbleBits;

constexpr uint32_t GameGenieLength = 9; // "XXYY-YYYY"
constexpr uint32_t GameGenieDash = 4;
constexpr uint32_t ProActionReplayLength = 8;      // "AAAAAAVV"
constexpr uint32_t ProActionReplayColonLength = 9; // "AAAAAA:VV"
constexpr uint32_t ProActionReplayAddressDigits = 6;

static char upper(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

// The nibble a character stands for in an alphabet of 16, or -1.
static int nibbleOf(const char* alphabet, char c) {
    // strchr would match the string's own terminator for a NUL and give 16, which is no nibble, so
    // NUL is turned away first.
    const char* found = c != '\0' ? strchr(alphabet, upper(c)) : nullptr;
    return found != nullptr ? static_cast<int>(found - alphabet) : -1;
}

// Reads count characters as nibbles, high first; false at a character outside the alphabet.
static bool readNibbles(const char* alphabet, const char* text, uint32_t count, uint32_t& value) {
    // Cleared and then built up in place, so a failure leaves a partial number behind. Callers
    // pass a local and copy it out only on success.
    value = 0;
    for (uint32_t i = 0; i < count; i++) {
        const int nibble = nibbleOf(alphabet, text[i]);
        if (nibble < 0)
            return false;
        value = (value << NibbleBits) | static_cast<uint32_t>(nibble);
    }
    return true;
}

// Takes only the low count nibbles, ignores the bits above them and writes no terminator. For 0x7E
// and a count of 2, a shift of 4 gives 7 and a shift of 0 gives E.
static void writeNibbles(const char* alphabet, uint32_t value, uint32_t count, char* dest) {
    for (uint32_t i = 0; i < count; i++)
        dest[i] = alphabet[(value >> (NibbleBits * (count - 1 - i))) & NibbleMask];
}

// Address bit for the code bit at position (0 = the first letter's high bit).
static uint32_t addressBitOf(uint32_t position) {
    // Position 0 holds 'i', the ninth letter: 24 - 1 - 8 = address bit 15.
    return CheatAddressBits - 1 - static_cast<uint32_t>(gameGenieBitOrder[position] - 'a');
}

// Moves each set code bit to its address bit. Code bits 0x800000 have only position 0 set, which
// gives address 0x008000.
static uint32_t unshuffle(uint32_t codeBits) {
    uint32_t address = 0;
    for (uint32_t position = 0; position < CheatAddressBits; position++) {
        if ((codeBits >> (CheatAddressBits - 1 - position)) & 1)
            address |= 1u << addressBitOf(position);
    }
    return address;
}

// The inverse of unshuffle. Each letter a to x stands once in the order table, so no two address
// bits share a code bit and a round trip returns the same address.
static uint32_t shuffle(uint32_t address) {
    uint32_t codeBits = 0;
    for (uint32_t position = 0; position < CheatAddressBits; position++) {
        if ((address >> addressBitOf(position)) & 1)
            codeBits |= 1u << (CheatAddressBits - 1 - position);
    }
    return codeBits;
}

// Indexes text up to its ninth character, so the caller must have checked the length. out is
// filled only after all three groups have been read.
static bool decodeGameGenie(const char* text, CheatCode& out) {
    uint32_t value, high, low;
    if (text[GameGenieDash] != '-' || !readNibbles(gameGenieLetters, text, ValueNibbles, value) ||
        !readNibbles(gameGenieLetters, text + ValueNibbles, AddressHighNibbles, high) ||
        !readNibbles(gameGenieLetters, text + GameGenieDash + 1, AddressLowNibbles, low))
        return false;
    out.kind = GameGenieCheat;
    // The two letters before the dash are the top 8 code bits, the four after it the low 16.
    out.address = unshuffle((high << AddressLowBits) | low);
    out.value = value;
    return true;
}

static bool decodeProActionReplay(const char* text, bool colon, CheatCode& out) {
    // The value starts at index 6, or at 7 when a colon stands between: in "7E0010:05" it is "05".
    const char* valueText = text + ProActionReplayAddressDigits + (colon ? 1 : 0);
    uint32_t address, value;
    if ((colon && text[ProActionReplayAddressDigits] != ':') ||
        !readNibbles(hexDigits, text, ProActionReplayAddressDigits, address) ||
        !readNibbles(hexDigits, valueText, ValueNibbles, value))
        return false;
    out.kind = ProActionReplayCheat;
    out.address = address;
    out.value = value;
    return true;
}

bool decodeCheatCode(const char* text, CheatCode& out) {
    const size_t length = strlen(text);
    // Both nine-character forms meet here, and the dash decides. It is no hexadecimal digit, so no
    // Pro Action Replay code is lost to this branch.
    if (length == GameGenieLength && text[GameGenieDash] == '-')
        return decodeGameGenie(text, out);
    if (length == ProActionReplayLength)
        return decodeProActionReplay(text, false, out);
    if (length == ProActionReplayColonLength)
        return decodeProActionReplay(text, true, out);
    return false;
}

bool encodeGameGenie(uint32_t address, uint32_t value, char* dest) {
    if (address >= CheatAddressLimit || value >= CheatValueLimit)
        return false;
    // Address 0x008000 becomes code bits 0x800000; with value 0 the text is "DD6D-DDDD".
    const uint32_t codeBits = shuffle(address);
    writeNibbles(gameGenieLetters, value, ValueNibbles, dest);
    writeNibbles(gameGenieLetters, codeBits >> AddressLowBits, AddressHighNibbles,
                 dest + ValueNibbles);
    dest[GameGenieDash] = '-';
    // Passes all 24 code bits; writeNibbles masks out the upper 8, already written before the
    // dash.
    writeNibbles(gameGenieLetters, codeBits, AddressLowNibbles, dest + GameGenieDash + 1);
    dest[GameGenieLength] = '\0';
    return true;
}

bool encodeProActionReplay(uint32_t address, uint32_t value, char* dest) {
    if (address >= CheatAddressLimit || value >= CheatValueLimit)
        return false;
    writeNibbles(hexDigits, address, ProActionReplayAddressDigits, dest);
    writeNibbles(hexDigits, value, ValueNibbles, dest + ProActionReplayAddressDigits);
    dest[ProActionReplayLength] = '\0';
    return true;
}

constexpr uint32_t PairValueDigitsMax = 2;

static bool isBlank(char c) {
    return c == ' ' || c == '\t';
}

// "$VV", "0xVV" or "VV", one or two hex digits, with blanks around it as an ADDRESS has.
static bool readPairValue(const char* text, uint32_t& value) {
    while (isBlank(*text))
        text++;
    // The prefix is looked for only after the leading blanks. When text[0] is '0', text[1] is at
    // worst the terminator, so the test stays inside the string.
    if (text[0] == '$')
        text++;
    else if (text[0] == '0' && (text[1] == 'x' || text[1] == 'X'))
        text += 2;
    size_t count = strlen(text);
    while (count > 0 && isBlank(text[count - 1]))
        count--;
    // The count excludes prefix and blanks, so "$" alone has 0 digits and fails, as does "0x100"
    // with 3.
    if (count < 1 || count > PairValueDigitsMax)
        return false;
    return readNibbles(hexDigits, text, static_cast<uint32_t>(count), value);
}

bool parseCheatPair(const char* text, uint32_t& address, uint32_t& value) {
    // The address may hold a colon itself: "7E:0010:05" splits into "7E:0010" and "05". With a
    // single colon, "7E:10" is address 7E and value 10.
    const char* lastColon = strrchr(text, ':');
    uint32_t parsedAddress, parsedValue;
    // Both halves go into locals, so a bad address after a good value changes neither output.
    // Passing false for line makes text starting with '#' or ';' rejected, not skipped.
    if (lastColon == nullptr || !readPairValue(lastColon + 1, parsedValue) ||
        readStrictAddress(text, static_cast<size_t>(lastColon - text), false, parsedAddress) !=
            ReadAddress)
        return false;
    address = parsedAddress;
    value = parsedValue;
    return true;
}

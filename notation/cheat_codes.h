// Cheat codes: Game Genie ("XXYY-YYYY" in the device's own 16 letters, the address bits
// shuffled) and Pro Action Replay ("AAAAAAVV" or "AAAAAA:VV" in hexadecimal) to an address
// and a value, and back. Platform-free; touches only the buffers it is given.
#pragma once

#include <cstdint>

enum CheatKind : uint32_t {
    GameGenieCheat = 0,
    ProActionReplayCheat = 1,
};

struct CheatCode {
    CheatKind kind;
    uint32_t address; // 24 bits
    uint32_t value;   // 8 bits
};

constexpr uint32_t GameGenieTextSize = 10;        // "XXYY-YYYY" and its terminator
constexpr uint32_t ProActionReplayTextSize = 9;   // "AAAAAAVV" and its terminator
constexpr uint32_t CheatAddressLimit = 0x1000000; // addresses below this have a code
constexpr uint32_t CheatValueLimit = 0x100;

// Either form, letters in either case; false for anything else, leaving out as it was.
bool decodeCheatCode(const char* text, CheatCode& out);
// The codes of an address and value, in capitals; false (writing nothing) when either is
// out of range. dest holds GameGenieTextSize or ProActionReplayTextSize bytes.
bool encodeGameGenie(uint32_t address, uint32_t value, char* dest);
bool encodeProActionReplay(uint32_t address, uint32_t value, char* dest);

// "ADDRESS:VALUE", split at the last colon: the address in one of the strict forms of
// notation/address_forms.h, the value one or two hex digits after an optional "$" or "0x".
// False for anything else, leaving both as they were.
bool parseCheatPair(const char* text, uint32_t& address, uint32_t& value);

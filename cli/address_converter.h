// One address through the direct conversion core and its result line, plain or JSON,
// written straight into the output buffer. An address may arrive whole (an argument, a
// line inside one read) or in pieces (a line split between reads, or a long one); the
// start of it is held, and a JSON record echoes the whole text, however long.
#pragma once

#include <cstddef>
#include <cstdint>

#include "cli/json_text.h"
#include "cli/output_buffer.h"
#include "engine/engine.h"

struct ConvertSettings {
    EditedSide from = SnesSide;
    RomType romType = LoRom;
    bool includeCopierHeader = true;
    bool formatResults = true;
    bool json = false;
};

constexpr size_t HeldAddressSize = 4096; // the start of an address kept while it arrives

struct AddressConverter {
    ConvertSettings settings;
    OutputBuffer* out = nullptr;
    char held[HeldAddressSize] = {};
    size_t heldLength = 0;
    bool echoing = false; // longer than held: its JSON record has begun
    JsonStringWriter inputWriter = {};
};

void startAddressConverter(AddressConverter& converter, const ConvertSettings& settings,
                           OutputBuffer& out);

// A whole address: converts it and writes the result line.
void convertAddress(AddressConverter& converter, const char* bytes, size_t count);
void convertAddressText(AddressConverter& converter, const char* text); // NUL-terminated

// An address in pieces: begin, the bytes as they come, end (converts and writes).
void beginAddress(AddressConverter& converter);
void addAddressBytes(AddressConverter& converter, const char* bytes, size_t count);
void endAddress(AddressConverter& converter);

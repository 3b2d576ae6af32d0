// One address through the engine and its result line, plain or JSON. An address may
// arrive in pieces (a long line of standard input); only the start a field holds is kept
// for the conversion, while the JSON form echoes the whole text as it comes.
#pragma once

#include <cstddef>

#include "cli/cli_view.h"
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

struct AddressConverter {
    ConvertSettings settings;
    ConverterState state;
    CliView view{state};
    OutputBuffer* out = nullptr;
    JsonStringWriter inputWriter = {};
    char text[DisplayTextSize] = {}; // the start of the address, as a field would hold it
    size_t textLength = 0;
};

void startAddressConverter(AddressConverter& converter, const ConvertSettings& settings,
                           OutputBuffer& out);
void beginAddress(AddressConverter& converter);
void addAddressBytes(AddressConverter& converter, const char* bytes, size_t count);
void endAddress(AddressConverter& converter); // converts and writes the result line

void convertAddressText(AddressConverter& converter, const char* text);

// The name of a mapping type on the command line, or null for a value outside 0 to 6.
const char* romTypeName(RomType type);
bool findRomType(const char* name, RomType* type);

// One address through the direct conversion core and its result line, plain or JSON,
// written straight into the output buffer. By default the address must have one of the
// strict forms (notation/address_forms.h); one that has none is reported and counted, and the
// other addresses still convert. With asTyped it reads as the window's field does, and
// the result lines are those of earlier versions exactly. An address may arrive whole (an
// argument, a line inside one read) or in pieces (a line split between reads, or a long
// one); its start is held, and a JSON record echoes the whole text, however long.
#pragma once

#include <cstddef>
#include <cstdint>

#include "notation/address_forms.h"
#include "cli/json_text.h"
#include "cli/output_buffer.h"
#include "cli/subcommand.h"
#include "engine/engine.h"
#include "engine/mapping_choice.h"

struct ConvertSettings {
    EditedSide from = SnesSide;
    MappingChoice mapping;
    bool formatResults = true;
    bool json = false;
    bool asTyped = false;
    bool romHeld = false; // --rom: results say whether their file offset lies in the image
};

// The settings of a run from the command line's common options, converting from one side.
inline ConvertSettings convertSettingsOf(const CommonSettings& common, EditedSide from) {
    ConvertSettings settings;
    settings.from = from;
    settings.mapping = common.mapping;
    settings.formatResults = common.formatResults;
    settings.json = common.json;
    settings.romHeld = common.rom != nullptr;
    return settings;
}

constexpr size_t HeldAddressSize = 4096; // the start of an address kept while it arrives
constexpr size_t JsonHeadSize = 128;
// Blanks past the held start are kept as runs of one blank (the tab bit and a length) while
// nothing else has come: a line that stays blank or turns out a comment is skipped without
// a record, and any other is echoed byte for byte.
constexpr size_t BlankRunLimit = HeldAddressSize;
constexpr uint32_t BlankRunTab = 0x80000000u;
constexpr uint32_t BlankRunLengthMask = 0x7FFFFFFFu;

struct AddressConverter {
    ConvertSettings settings;
    OutputBuffer* out = nullptr;
    char held[HeldAddressSize] = {};
    size_t heldLength = 0;
    bool overflowed = false; // longer than held: read by the scan
    bool echoing = false;    // its JSON record has begun
    uint64_t lineNumber = 0; // of the address in pieces; 0 for an argument
    StrictScan scan = {};
    JsonStringWriter inputWriter = {};
    uint64_t rejected = 0;            // addresses that had no strict form
    char jsonHead[JsonHeadSize] = {}; // the keys from "from" to "snes", the same in every record
    size_t jsonHeadLength = 0;
    uint32_t blankRuns[BlankRunLimit] = {}; // blanks past the held start, no record begun yet
    size_t blankRunCount = 0;
};

void startAddressConverter(AddressConverter& converter, const ConvertSettings& settings,
                           OutputBuffer& out);

// A whole address: converts it and writes the result line, or reports it. lineNumber
// counts the lines of standard input from 1; 0 marks an argument.
void convertAddress(AddressConverter& converter, const char* bytes, size_t count,
                    uint64_t lineNumber);
void convertAddressText(AddressConverter& converter, const char* text); // an argument

// An address in pieces: begin, the bytes as they come, end (converts and writes).
void beginAddress(AddressConverter& converter, uint64_t lineNumber);
void addAddressBytes(AddressConverter& converter, const char* bytes, size_t count);
void endAddress(AddressConverter& converter);

// For addresses that come as numbers (a cheat code's): the conversion under the
// converter's settings (false for a type without a mapping), its plain result line, and
// its JSON keys from "from" on to the closing brace, the value text left out when asked.
bool convertAddressValue(const AddressConverter& converter, uint32_t value, Conversion& c);
void writeConversionLine(AddressConverter& converter, const Conversion& c);
void writeConversionJsonKeys(AddressConverter& converter, const Conversion& c, bool valueText);

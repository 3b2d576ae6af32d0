// One address through convertSnesAddress / convertPcAddress and its result written into the
// output buffer: the address text is read as the window's field reads it (its first 18
// bytes, hexadecimal digits only, the first six used) and the result line shows what the
// window's two labels and the other field would show. Touches the converter record and
// its output buffer.
#include "cli/address_converter.h"

#include <cstring>

#include "cli/rom_type_names.h"

constexpr size_t RecordTailSize = 512; // a result line, past the JSON echo of its input

static const char HexDigits[] = "0123456789ABCDEF";

void startAddressConverter(AddressConverter& converter, const ConvertSettings& settings,
                           OutputBuffer& out) {
    converter.settings = settings;
    converter.out = &out;
    converter.heldLength = 0;
    converter.echoing = false;
}

// The number the window's field reads from this text.
static uint32_t fieldValue(const char* bytes, size_t count) {
    char field[FieldReadSize];
    const size_t kept = count < FieldReadSize - 1 ? count : FieldReadSize - 1;
    memcpy(field, bytes, kept);
    field[kept] = '\0';
    return parseAddressText(field);
}

static char* putText(char* p, const char* text) {
    const size_t length = strlen(text);
    memcpy(p, text, length);
    return p + length;
}

// "%0NX": at least minDigits digits, more for a larger value.
static char* putHex(char* p, uint32_t value, uint32_t minDigits) {
    uint32_t count = minDigits;
    while (count < 8 && (value >> (4 * count)) != 0)
        count++;
    for (uint32_t i = count; i > 0; i--) {
        p[i - 1] = HexDigits[value & 0xF];
        value >>= 4;
    }
    return p + count;
}

// "$%02X:%04X", as the labels show an address.
static char* putBankForm(char* p, uint32_t value) {
    *p++ = '$';
    p = putHex(p, value >> 16, 2);
    *p++ = ':';
    return putHex(p, value & 0xFFFF, 4);
}

static char* putDecimal(char* p, uint32_t value) {
    char digits[10];
    size_t count = 0;
    do {
        digits[count++] = static_cast<char>('0' + value % 10);
        value /= 10;
    } while (value != 0);
    while (count > 0)
        *p++ = digits[--count];
    return p;
}

// What the other field shows: "$BB:OOOO", or "%06X" without the format option.
static char* putValue(char* p, uint32_t value, bool formatResults) {
    return formatResults ? putBankForm(p, value) : putHex(p, value, 6);
}

static bool convert(const ConvertSettings& settings, uint32_t value, Conversion& c) {
    if (settings.from == SnesSide)
        return convertSnesAddress(value, settings.romType, settings.includeCopierHeader, c);
    return convertPcAddress(value, settings.romType, settings.includeCopierHeader, c);
}

// "Caption $BB:OOOO -> Caption $BB:OOOO", the side typed into first.
static void writePlainResult(OutputBuffer& out, const ConvertSettings& settings,
                             const Conversion& c) {
    char* p = outputSpace(out, RecordTailSize);
    const bool fromSnes = settings.from == SnesSide;
    p = putText(p, fromSnes ? c.snesCaption : c.pcCaption);
    *p++ = ' ';
    p = putBankForm(p, fromSnes ? c.snesAddress : c.pcAddress);
    memcpy(p, " -> ", 4);
    p += 4;
    p = putText(p, fromSnes ? c.pcCaption : c.snesCaption);
    *p++ = ' ';
    p = putBankForm(p, fromSnes ? c.pcAddress : c.snesAddress);
    *p++ = '\n';
    outputCommit(out, p);
}

// The keys after "input". The captions are the engine's literals, plain ASCII that needs
// no escape.
static void writeJsonTail(OutputBuffer& out, const ConvertSettings& settings, const Conversion& c) {
    char* p = outputSpace(out, RecordTailSize);
    const bool fromSnes = settings.from == SnesSide;
    p = putText(p, fromSnes ? ",\"from\":\"snes\",\"type\":\"" : ",\"from\":\"pc\",\"type\":\"");
    p = putText(p, romTypeName(settings.romType));
    p = putText(p, settings.includeCopierHeader ? "\",\"header\":true,\"snes\":"
                                                : "\",\"header\":false,\"snes\":");
    p = putDecimal(p, c.snesAddress);
    p = putText(p, ",\"pc\":");
    p = putDecimal(p, c.pcAddress);
    p = putText(p, ",\"value\":\"");
    p = putValue(p, fromSnes ? c.pcAddress : c.snesAddress, settings.formatResults);
    p = putText(p, "\",\"snesCaption\":\"");
    p = putText(p, c.snesCaption);
    p = putText(p, "\",\"pcCaption\":\"");
    p = putText(p, c.pcCaption);
    p = putText(p, "\"}\n");
    outputCommit(out, p);
}

static void beginJsonRecord(AddressConverter& converter) {
    outputBytes(*converter.out, "{\"input\":", 9);
    beginJsonString(*converter.out, converter.inputWriter);
}

// Converts the address whose start is held (all of it unless echoing) and ends its record.
static void finishAddress(AddressConverter& converter, const char* start, size_t count) {
    OutputBuffer& out = *converter.out;
    const ConvertSettings& settings = converter.settings;
    Conversion c;
    if (!convert(settings, fieldValue(start, count), c))
        return; // a type without a mapping: no result (not reachable from the type table)
    if (!settings.json) {
        writePlainResult(out, settings, c);
        return;
    }
    if (!converter.echoing) {
        beginJsonRecord(converter);
        writeJsonBytes(out, converter.inputWriter, start, count);
    }
    endJsonString(out, converter.inputWriter);
    converter.echoing = false;
    writeJsonTail(out, settings, c);
}

void convertAddress(AddressConverter& converter, const char* bytes, size_t count) {
    converter.echoing = false;
    finishAddress(converter, bytes, count);
}

void convertAddressText(AddressConverter& converter, const char* text) {
    convertAddress(converter, text, strlen(text));
}

void beginAddress(AddressConverter& converter) {
    converter.heldLength = 0;
    converter.echoing = false;
}

void addAddressBytes(AddressConverter& converter, const char* bytes, size_t count) {
    const size_t room = HeldAddressSize - converter.heldLength;
    const size_t kept = count < room ? count : room;
    memcpy(converter.held + converter.heldLength, bytes, kept);
    converter.heldLength += kept;
    if (kept == count || !converter.settings.json)
        return;
    // Too long to hold: the record begins now and the rest is echoed as it comes.
    if (!converter.echoing) {
        beginJsonRecord(converter);
        writeJsonBytes(*converter.out, converter.inputWriter, converter.held, converter.heldLength);
        converter.echoing = true;
    }
    writeJsonBytes(*converter.out, converter.inputWriter, bytes + kept, count - kept);
}

void endAddress(AddressConverter& converter) {
    finishAddress(converter, converter.held, converter.heldLength);
}

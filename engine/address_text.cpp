// Address text: parsing a field's text into a number (only hexadecimal digits count, the
// first six of them), reading a field through the view, and the value and label texts.
// Writes only the text buffers it is given or the state's value texts.
#include <cstdio>

#include "engine/engine.h"
#include "engine/memory_map.h"

constexpr uint32_t ParsedDigitLimit = 6; // "%6X": six digits make a 24-bit address

static int hexDigitValue(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

uint32_t parseAddressText(const char* text) {
    if (text == nullptr)
        return 0;
    uint32_t value = 0;
    uint32_t digits = 0;
    for (uint32_t i = 0; i < ParseScanLimit && text[i] != '\0' && digits < ParsedDigitLimit; i++) {
        const int digit = hexDigitValue(text[i]);
        if (digit < 0)
            continue;
        value = (value << 4) | static_cast<uint32_t>(digit);
        digits++;
    }
    return value;
}

uint32_t readAddressField(ConverterView& view, EditedSide side) {
    char field[FieldReadSize] = {};
    view.fieldText(side, field);
    // Whatever the view wrote, nothing past the 18th byte is read.
    field[FieldReadSize - 1] = '\0';
    return parseAddressText(field);
}

static void formatValue(char* dest, uint32_t value, bool bankForm) {
    if (bankForm)
        snprintf(dest, DisplayTextSize, "$%02X:%04X", bankOf(value), offsetOf(value));
    else
        snprintf(dest, DisplayTextSize, "%06X", value);
}

void formatSnesValue(ConverterState& state) {
    formatValue(state.snesValueText, state.snesAddress, state.formatResults);
}

void formatPcValue(ConverterState& state) {
    formatValue(state.pcValueText, state.pcAddress, state.formatResults);
}

void formatLabel(char* dest, const char* caption, uint32_t value) {
    snprintf(dest, DisplayTextSize, "%s\r\n$%02X:%04X", caption, bankOf(value), offsetOf(value));
}

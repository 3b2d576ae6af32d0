// Address text: parsing a field's text into a number (only hexadecimal digits count, the
// first six of them), reading a field through the view, and the value and label texts.
// Writes only the text buffers it is given or the state's value texts.
#include "engine/engine.h"
#include "engine/memory_map.h"

constexpr uint32_t ParsedDigitLimit = 6; // "%6X": six digits make a 24-bit address

int hexDigitValue(char c) {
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

// The value and label texts are written by hand rather than by snprintf: they are made on
// every keystroke and by the million through zorvane-cli, and snprintf took most of that
// time. Each writer keeps to DisplayTextSize, terminator included, as snprintf would, and
// gives what "%0NX" gives (at least N digits, more for a larger value).
struct TextWriter {
    char* dest;
    uint32_t length;
};

static void put(TextWriter& w, char c) {
    if (w.length < DisplayTextSize - 1)
        w.dest[w.length++] = c;
}

static void putText(TextWriter& w, const char* text) {
    while (*text != '\0')
        put(w, *text++);
}

static void putHex(TextWriter& w, uint32_t value, uint32_t minDigits) {
    static const char digits[] = "0123456789ABCDEF";
    uint32_t count = 1;
    while (count < 8 && (value >> (4 * count)) != 0)
        count++;
    for (uint32_t i = count; i < minDigits; i++)
        put(w, '0');
    while (count > 0) {
        count--;
        put(w, digits[(value >> (4 * count)) & 0xF]);
    }
}

static void finish(TextWriter& w) {
    w.dest[w.length] = '\0';
}

// "$%02X:%04X": bank and offset.
static void putBankForm(TextWriter& w, uint32_t value) {
    put(w, '$');
    putHex(w, bankOf(value), 2);
    put(w, ':');
    putHex(w, offsetOf(value), 4);
}

static void formatValue(char* dest, uint32_t value, bool bankForm) {
    TextWriter w = {dest, 0};
    if (bankForm)
        putBankForm(w, value);
    else
        putHex(w, value, 6); // "%06X"
    finish(w);
}

void formatSnesValue(ConverterState& state) {
    formatValue(state.snesValueText, state.snesAddress, state.formatResults);
}

void formatPcValue(ConverterState& state) {
    formatValue(state.pcValueText, state.pcAddress, state.formatResults);
}

// "%s\r\n$%02X:%04X": the caption over the address.
void formatLabel(char* dest, const char* caption, uint32_t value) {
    TextWriter w = {dest, 0};
    putText(w, caption);
    put(w, '\r');
    put(w, '\n');
    putBankForm(w, value);
    finish(w);
}

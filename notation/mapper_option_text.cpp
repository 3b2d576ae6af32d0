// Reading the SA-1 bank registers and the BW-RAM block from their option values.
// Touches only the values it is given.
#include "notation/mapper_option_text.h"

#include "engine/engine.h"

constexpr uint32_t ByteDigitsMax = 2;
constexpr uint32_t BmapsDigitsMax = 2;
constexpr uint32_t DecimalBase = 10;

bool parseSa1Banks(const char* text, uint32_t banks[Sa1BankRegisterCount]) {
    uint32_t values[Sa1BankRegisterCount];
    const char* p = text;
    for (uint32_t i = 0; i < Sa1BankRegisterCount; i++) {
        if (i > 0 && *p++ != ',')
            return false;
        uint32_t value = 0;
        uint32_t digits = 0;
        for (int digit = hexDigitValue(*p); digit >= 0; digit = hexDigitValue(*p)) {
            if (++digits > ByteDigitsMax)
                return false;
            value = value * 16 + static_cast<uint32_t>(digit);
            p++;
        }
        if (digits == 0 || !validSa1BankRegister(value))
            return false;
        values[i] = value;
    }
    if (*p != '\0')
        return false;
    for (uint32_t i = 0; i < Sa1BankRegisterCount; i++)
        banks[i] = values[i];
    return true;
}

bool parseBmaps(const char* text, uint32_t& bmaps) {
    uint32_t value = 0;
    uint32_t digits = 0;
    for (const char* p = text; *p != '\0'; p++) {
        if (*p < '0' || *p > '9' || ++digits > BmapsDigitsMax)
            return false;
        value = value * DecimalBase + static_cast<uint32_t>(*p - '0');
    }
    if (digits == 0 || value >= BwRamBlockCount)
        return false;
    bmaps = value;
    return true;
}

// Reading the bank registers of the SA-1, S-DD1 and SPC7110 and the BW-RAM block from their
// option values.
// Touches only the values it is given.
#include "notation/mapper_option_text.h"

#include "engine/engine.h"

constexpr uint32_t ByteDigitsMax = 2;
constexpr uint32_t BmapsDigitsMax = 2;
constexpr uint32_t DecimalBase = 10;

// count hex bytes separated by commas, each accepted by valid; false, leaving banks, if not.
static bool parseBankList(const char* text, uint32_t count, bool (*valid)(uint32_t),
                          uint32_t* banks) {
    uint32_t values[Sa1BankRegisterCount];
    if (count > Sa1BankRegisterCount)
        return false;
    const char* p = text;
    for (uint32_t i = 0; i < count; i++) {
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
        if (digits == 0 || !valid(value))
            return false;
        values[i] = value;
    }
    if (*p != '\0')
        return false;
    for (uint32_t i = 0; i < count; i++)
        banks[i] = values[i];
    return true;
}

bool parseSa1Banks(const char* text, uint32_t banks[Sa1BankRegisterCount]) {
    return parseBankList(text, Sa1BankRegisterCount, validSa1BankRegister, banks);
}

bool parseChipBanks(const char* text, uint32_t count, uint32_t* banks) {
    return parseBankList(text, count, validChipBankRegister, banks);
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

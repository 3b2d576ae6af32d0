// Fuzz target for the address engine: address text parsing, and both conversions under every
// type (0-6 and damaged values), both header and format settings, through a fake view that
// re-enters like an edit control. The input is a type byte, a flag byte and a series of
// steps (type into a side, change an option, reconvert). After every step: each text is
// terminated inside its buffer and has the documented form, the field the user typed into
// keeps its text, a nested conversion publishes nothing, the texts agree with the numbers,
// and every ROM outcome survives the SNES-to-PC-to-SNES round trip.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "engine/engine.h"

namespace {

// Stored values that select no mapping, beside the seven that do.
const uint32_t DamagedTypes[] = {7, 8, 0x30, 0x7F, 0x80, 0xFF, 0x100, 0x7FFFFFFF, 0xFFFFFFFF};
constexpr uint32_t TypeSelectorMask = 0x0F; // 0-6 a type, 7-15 a damaged value

constexpr uint8_t FlagHeader = 1 << 0;
constexpr uint8_t FlagFormat = 1 << 1;
constexpr uint8_t FlagNoReentry = 1 << 2;
constexpr uint8_t FlagUnterminatedRead = 1 << 3; // the view writes all 19 bytes, no NUL

enum StepKind : uint8_t { TypeSnes, TypePc, ChangeOption, Reconvert, StepKinds };
constexpr uint32_t MaxAddress = 0xFFFFFF;
constexpr uint32_t ParsedDigits = 6;

void check(bool condition) {
    if (!condition)
        abort();
}

RomType typeFromSelector(uint8_t selector) {
    const uint32_t value = selector & TypeSelectorMask;
    if (value < RomTypeCount)
        return static_cast<RomType>(value);
    return static_cast<RomType>(DamagedTypes[value - RomTypeCount]);
}

bool terminatedWithin(const char* text) {
    return memchr(text, '\0', DisplayTextSize) != nullptr;
}

bool isHexUpper(char c) {
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F');
}

// "$BB:OOOO" exactly.
bool isBankForm(const char* t) {
    return t[0] == '$' && isHexUpper(t[1]) && isHexUpper(t[2]) && t[3] == ':' && isHexUpper(t[4]) &&
           isHexUpper(t[5]) && isHexUpper(t[6]) && isHexUpper(t[7]) && t[8] == '\0';
}

// A value text: empty (nothing converted yet), the bank form, or six or more digits.
bool isValueText(const char* t) {
    if (t[0] == '\0' || t[0] == '$')
        return t[0] == '\0' || isBankForm(t);
    size_t digits = 0;
    while (isHexUpper(t[digits]))
        digits++;
    return t[digits] == '\0' && digits >= ParsedDigits && digits <= 8;
}

const char* const Captions[] = {
    "SNES LoROM",      "SNES HiROM",     "SNES ExLoROM",  "SNES ExHiROM", "SNES RAM",
    "SNES VRAM",       "SNES SRAM",      "SNES Reserved", "SNES Invalid", "SNES N/A",
    "PC File Address", "PC SRAM Offset", "PC N/A",        "PC Invalid",   "ZSNES ZST",
    "ZSNES N/A",       "ZSNES Invalid",
};

// One of the captions, or "SNES " and a register name.
bool isCaption(const char* t, size_t length) {
    for (const char* caption : Captions) {
        if (strlen(caption) == length && memcmp(caption, t, length) == 0)
            return true;
    }
    const size_t prefix = 5; // "SNES "
    if (length <= prefix || memcmp(t, "SNES ", prefix) != 0)
        return false;
    for (size_t i = prefix; i < length; i++) {
        if (!(t[i] >= 'A' && t[i] <= 'Z') && !(t[i] >= '0' && t[i] <= '9'))
            return false;
    }
    return true;
}

// A label text: empty (nothing converted yet) or a caption over "$BB:OOOO".
bool isLabelText(const char* t) {
    if (t[0] == '\0')
        return true;
    const char* end = strstr(t, "\r\n");
    return end != nullptr && isCaption(t, static_cast<size_t>(end - t)) && isBankForm(end + 2);
}

// The first six hexadecimal digits among the first 256 characters, read a second way.
uint32_t expectedParse(const char* text) {
    std::string digits;
    for (size_t i = 0; i < ParseScanLimit && text[i] != '\0' && digits.size() < ParsedDigits; i++) {
        if (isxdigit(static_cast<unsigned char>(text[i])))
            digits.push_back(text[i]);
    }
    return digits.empty() ? 0 : static_cast<uint32_t>(strtoul(digits.c_str(), nullptr, 16));
}

class FuzzView final : public ConverterView {
  public:
    FuzzView(ConverterState& state, bool reenter, bool unterminatedRead)
        : state_(state), reenter_(reenter), unterminatedRead_(unterminatedRead) {}

    std::string field[2];
    std::string labelText[2];
    int depth = 0;           // conversions running now
    int nestedPublishes = 0; // view calls, other than reads, made by a nested conversion

    void type(EditedSide side, const std::string& text) {
        field[side] = text;
        run(side);
    }
    // An option changed: the last side converts again.
    void reconvertLast() {
        depth++;
        reconvert(state_, *this);
        depth--;
    }
    void fieldText(EditedSide side, char* dest) override {
        const size_t length =
            field[side].size() < FieldReadSize - 1 ? field[side].size() : FieldReadSize - 1;
        memcpy(dest, field[side].data(), length);
        dest[length] = '\0';
        if (unterminatedRead_)
            dest[FieldReadSize - 1] =
                'F'; // a full field then has no terminator: the engine ends it
    }
    void setFieldText(EditedSide side, const char* text) override {
        published();
        check(terminatedWithin(text) && isValueText(text));
        field[side] = text;
        if (reenter_)
            run(side);
    }
    void setLabelText(EditedSide side, const char* text) override {
        published();
        check(terminatedWithin(text) && isLabelText(text));
        labelText[side] = text;
    }
    void showArrow(EditedSide side) override {
        published();
        check(side == SnesSide || side == PcSide);
    }

  private:
    void published() {
        if (depth > 1)
            nestedPublishes++;
    }
    void run(EditedSide side) {
        depth++;
        if (side == SnesSide)
            convertFromSnes(state_, *this);
        else
            convertFromPc(state_, *this);
        depth--;
    }
    ConverterState& state_;
    bool reenter_;
    bool unterminatedRead_;
};

void checkStateTexts(const ConverterState& state) {
    check(terminatedWithin(state.snesValueText) && isValueText(state.snesValueText));
    check(terminatedWithin(state.pcValueText) && isValueText(state.pcValueText));
    check(terminatedWithin(state.snesLabelText) && isLabelText(state.snesLabelText));
    check(terminatedWithin(state.pcLabelText) && isLabelText(state.pcLabelText));
}

// A ROM offset leads back to a SNES address that gives the same offset.
void checkRoundTripFromSnes(uint32_t snes, RomType type, bool header) {
    Conversion there;
    if (!convertSnesAddress(snes, type, header, there)) {
        check(type >= RomTypeCount);
        return;
    }
    check(type < RomTypeCount && there.snesCaption != nullptr && there.pcCaption != nullptr);
    char label[DisplayTextSize];
    formatLabel(label, there.snesCaption, there.snesAddress);
    check(isLabelText(label));
    formatLabel(label, there.pcCaption, there.pcAddress);
    check(isLabelText(label));
    if (there.region != RegionRom)
        return;
    Conversion back;
    check(convertPcAddress(there.pcAddress, type, header, back) && back.region == RegionRom);
    Conversion again;
    check(convertSnesAddress(back.snesAddress, type, header, again));
    check(again.region == RegionRom && again.pcAddress == there.pcAddress);
}

void checkRoundTripFromPc(uint32_t pc, RomType type, bool header) {
    Conversion there;
    if (!convertPcAddress(pc, type, header, there)) {
        check(type >= RomTypeCount);
        return;
    }
    check(there.snesCaption != nullptr && there.pcCaption != nullptr);
    if (there.region != RegionRom)
        return;
    Conversion back;
    check(convertSnesAddress(there.snesAddress, type, header, back));
    check(back.region == RegionRom && back.pcAddress == pc);
}

uint32_t fieldValue(const FuzzView& view, EditedSide side) {
    return parseAddressText(view.field[side].substr(0, FieldReadSize - 1).c_str());
}

uint32_t labelAddress(const char* label) {
    return parseAddressText(strstr(label, "\r\n"));
}

// After a conversion under a type that maps: the labels carry the state's addresses, the
// edited field converts to them and the other field reads as its side's address.
void checkAgreement(const ConverterState& state, const FuzzView& view) {
    if (state.romType >= RomTypeCount || state.snesLabelText[0] == '\0')
        return;
    check(labelAddress(state.snesLabelText) == state.snesAddress);
    check(labelAddress(state.pcLabelText) == state.pcAddress);
    Conversion c;
    if (state.lastEdited == SnesSide) {
        check(convertSnesAddress(fieldValue(view, SnesSide), state.romType,
                                 state.includeCopierHeader, c));
        check(c.snesAddress == state.snesAddress && c.pcAddress == state.pcAddress);
        check(fieldValue(view, PcSide) == state.pcAddress);
    } else {
        check(convertPcAddress(fieldValue(view, PcSide), state.romType, state.includeCopierHeader,
                               c));
        check(c.pcAddress == state.pcAddress && c.snesAddress == state.snesAddress);
        check(fieldValue(view, SnesSide) == state.snesAddress);
    }
}

struct Reader {
    const uint8_t* data;
    size_t size;
    size_t at;
    bool more() const { return at < size; }
    uint8_t byte() { return at < size ? data[at++] : 0; }
    std::string text() {
        const size_t wanted = byte();
        const size_t length = wanted < size - at ? wanted : size - at;
        std::string t(reinterpret_cast<const char*>(data + at), length);
        at += length;
        return t;
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Reader in = {data, size, 0};
    ConverterState state;
    state.romType = typeFromSelector(in.byte());
    const uint8_t flags = in.byte();
    state.includeCopierHeader = (flags & FlagHeader) != 0;
    state.formatResults = (flags & FlagFormat) != 0;
    const bool reenter = (flags & FlagNoReentry) == 0;
    FuzzView view(state, reenter, (flags & FlagUnterminatedRead) != 0);
    // A window opens with both sides forced.
    state.snesAddress = ForceConversion;
    state.pcAddress = ForceConversion;

    while (in.more()) {
        const uint8_t op = in.byte();
        switch (op % StepKinds) {
        case TypeSnes:
        case TypePc: {
            const EditedSide side = op % StepKinds == TypeSnes ? SnesSide : PcSide;
            const std::string text = in.text();
            const uint32_t value = parseAddressText(text.c_str());
            check(value <= MaxAddress && value == expectedParse(text.c_str()));
            checkRoundTripFromSnes(value, state.romType, state.includeCopierHeader);
            checkRoundTripFromPc(value, state.romType, state.includeCopierHeader);
            view.type(side, text);
            if (reenter)
                check(view.field[side] == text); // what the user typed stays
            break;
        }
        case ChangeOption: {
            const uint8_t which = in.byte();
            if (which & 1)
                state.includeCopierHeader = !state.includeCopierHeader;
            if (which & 2)
                state.formatResults = !state.formatResults;
            if (which & 4)
                state.romType = typeFromSelector(which >> 4);
            const EditedSide side = state.lastEdited;
            const std::string before = view.field[side];
            view.reconvertLast();
            check(view.field[side] == before);
            break;
        }
        case Reconvert: view.reconvertLast(); break;
        }
        check(view.depth == 0 && view.nestedPublishes == 0);
        checkStateTexts(state);
        if (reenter)
            checkAgreement(state, view);
    }
    return 0;
}

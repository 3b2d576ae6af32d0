// Public face of the address conversion engine: the converter's one state record, the
// view through which it reaches the two input fields, and the conversions.
// The engine calls no platform function and allocates nothing; every text it produces
// lives in the fixed buffers of ConverterState. Include this header, not the parts.
#pragma once

#include <cstdint>

enum RomType : uint32_t {
    LoRom = 0,
    LoRomUpper = 1,
    HiRom = 2,
    ExLoRom = 3,
    ExHiRom = 4,
    ZsnesRam = 5,
    ZsnesVram = 6,
};
constexpr uint32_t RomTypeCount = 7; // stored values from 7 up select no mapping

// The types whose file offsets are those of an image file, which a copier header may lead;
// the savestate types' offsets are not.
inline bool romTypeMapsImage(RomType type) {
    return type <= ExHiRom;
}

enum EditedSide : uint32_t {
    SnesSide = 0,
    PcSide = 1,
};

constexpr uint32_t ForceConversion = 0xFFFFFFFFu; // no text parses to it
constexpr uint32_t CopierHeaderSize = 0x200;
constexpr uint32_t BankShift = 16;        // the bank in bits 16-23 of a SNES address
constexpr uint32_t ZstRamBase = 0xC13;    // ZST offset of work RAM 7E:0000
constexpr uint32_t ZstVramBase = 0x20C13; // ZST offset of video-RAM word 0000

constexpr uint32_t DisplayTextSize = 256; // value and label texts, the carried input text
constexpr uint32_t FieldReadSize = 19;    // a field is read as 18 bytes and a terminator
constexpr uint32_t ParseScanLimit = 256;  // characters examined when parsing

struct ConverterState {
    uint32_t snesAddress = 0;
    uint32_t pcAddress = 0;
    RomType romType = LoRom;
    EditedSide lastEdited = SnesSide;
    bool includeCopierHeader = true;
    bool formatResults = true;
    char snesValueText[DisplayTextSize] = {};
    char pcValueText[DisplayTextSize] = {};
    char snesLabelText[DisplayTextSize] = {};
    char pcLabelText[DisplayTextSize] = {};
};

// The process-wide record; tests may use records of their own.
extern ConverterState converterState;

// What the engine needs of a window. setFieldText may re-enter the opposite conversion
// before it returns (an edit control reports its change at once); the engine tolerates it.
class ConverterView {
  public:
    // Writes the side's field text, cut to its first 18 bytes, into dest (FieldReadSize bytes).
    virtual void fieldText(EditedSide side, char* dest) = 0;
    virtual void setFieldText(EditedSide side, const char* text) = 0;
    virtual void setLabelText(EditedSide side, const char* text) = 0;
    virtual void showArrow(EditedSide from) = 0;

  protected:
    ~ConverterView() = default;
};

// Address text.
int hexDigitValue(char c); // 0-15, or -1 for a character that is no hexadecimal digit
uint32_t parseAddressText(const char* text);
uint32_t readAddressField(ConverterView& view, EditedSide side);
void formatSnesValue(ConverterState& state);
void formatPcValue(ConverterState& state);
void formatLabel(char* dest, const char* caption, uint32_t value); // dest: DisplayTextSize

// What an address turned out to be, named from the SNES side.
enum AddressRegion : uint32_t {
    RegionRom,
    RegionWorkRam,
    RegionSram,
    RegionRegister,
    RegionReserved,
    RegionVram,
    RegionInvalid,
    RegionOpen, // nothing answers there on the board (board conversions only)
};

// One conversion as data: the address and caption each label shows, and whether each side
// has a value at all ("N/A" and "Invalid" captions have none). The captions point at the
// engine's own literals; nothing is allocated or formatted.
struct Conversion {
    uint32_t snesAddress;
    uint32_t pcAddress;
    const char* snesCaption;
    const char* pcCaption;
    AddressRegion region;
    bool snesHasValue;
    bool pcHasValue;
};

// The direct conversion core. Each returns false, leaving out as it was, for a type from
// RomTypeCount up: a damaged stored type selects no mapping. The format option changes only
// the texts made from the result, so it is not an input here.
bool convertSnesAddress(uint32_t snesAddress, RomType type, bool includeCopierHeader,
                        Conversion& out);
bool convertPcAddress(uint32_t pcAddress, RomType type, bool includeCopierHeader, Conversion& out);

// The window's conversions: read a field through the view, run the core, format the texts
// into the state and publish them.
void convertFromSnes(ConverterState& state, ConverterView& view);
void convertFromPc(ConverterState& state, ConverterView& view);
void reconvert(ConverterState& state, ConverterView& view);

// The caption of a hardware register offset in 2000-5FFF: "SNES <name>" or "SNES Reserved".
const char* registerName(uint32_t offset);

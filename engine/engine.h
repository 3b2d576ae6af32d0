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

enum EditedSide : uint32_t {
    SnesSide = 0,
    PcSide = 1,
};

constexpr uint32_t ForceConversion = 0xFFFFFFFFu; // no text parses to it
constexpr uint32_t CopierHeaderSize = 0x200;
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
uint32_t parseAddressText(const char* text);
uint32_t readAddressField(ConverterView& view, EditedSide side);
void formatSnesValue(ConverterState& state);
void formatPcValue(ConverterState& state);
void formatLabel(char* dest, const char* caption, uint32_t value); // dest: DisplayTextSize

// Conversions.
void convertFromSnes(ConverterState& state, ConverterView& view);
void convertFromPc(ConverterState& state, ConverterView& view);
void reconvert(ConverterState& state, ConverterView& view);

// Special SNES regions (SNES-to-PC direction only).
bool classifySpecialRegion(ConverterState& state);
bool applyWorkRam(ConverterState& state, uint32_t address);
bool applyHiRomSram(ConverterState& state, uint32_t address);
bool applyLoRomSram(ConverterState& state, uint32_t address);
bool applyReserved(ConverterState& state, uint32_t address);
bool applyRegister(ConverterState& state, uint32_t address);
const char* registerName(uint32_t offset); // caption "SNES <name>" or "SNES Reserved"

// PC-to-SNES validity and outcomes.
bool rejectInvalidPc(ConverterState& state);
bool applyPcInvalid(ConverterState& state);
bool applyZstRam(ConverterState& state);

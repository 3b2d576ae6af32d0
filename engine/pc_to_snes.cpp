// PC-to-SNES conversion: reads the PC-side field, checks a ROM offset against the size the
// mapping covers, turns it (or a savestate offset) into a SNES address and publishes.
// Writes pcAddress, snesAddress, snesValueText, both labels and lastEdited; never
// pcValueText.
#include "engine/captions.h"
#include "engine/engine.h"
#include "engine/memory_map.h"

constexpr uint32_t LoRomSize = 0x400000;    // LoROM and HiROM images cover 4 MiB
constexpr uint32_t ExLoRomSize = 0x7F0000;  // 8 MiB less the last 64 KiB (banks 7E-7F are RAM)
constexpr uint32_t ExHiRomSize = 0x800000;  // 8 MiB, less the two holes below
constexpr uint32_t ExHiRomHole1 = 0x7E0000; // 7E:0000-7E:7FFF is work RAM
constexpr uint32_t ExHiRomHole2 = 0x7F0000; // 7F:0000-7F:7FFF is work RAM
constexpr uint32_t ExHiRomHoleSize = 0x8000;
constexpr uint32_t LoRomHighBanksStart = 0x380000;  // LoROM offsets from here show in F0-FF
constexpr uint32_t ExHiRomMirroredStart = 0x7E0000; // upper halves of 7E-7F show in 3E-3F

// 32 KiB image banks into bits 16-22, the position inside into 8000-FFFF.
static uint32_t loPack(uint32_t v) {
    return ((v & LoRomPackedBanks) << 1) | LoRomBankSize | (v & LoRomBankMask);
}

static bool insideHole(uint32_t v, uint32_t hole) {
    return v >= hole && v - hole < ExHiRomHoleSize;
}

static bool writeOutcome(ConverterState& state, uint32_t snesAddress, const char* snesCaption,
                         const char* pcCaption) {
    state.snesAddress = snesAddress;
    formatSnesValue(state);
    formatLabel(state.snesLabelText, snesCaption, state.snesAddress);
    formatLabel(state.pcLabelText, pcCaption, state.pcAddress);
    return true;
}

bool applyPcInvalid(ConverterState& state) {
    return writeOutcome(state, 0, CaptionSnesNotApplicable, CaptionPcInvalid);
}

bool rejectInvalidPc(ConverterState& state) {
    const uint32_t header = headerSize(state);
    const uint32_t p = state.pcAddress;
    if (p < header)
        return applyPcInvalid(state); // inside the copier header
    const uint32_t v = p - header;
    bool valid;
    switch (state.romType) {
    case LoRom:
    case LoRomUpper:
    case HiRom: valid = v < LoRomSize; break;
    case ExLoRom: valid = v < ExLoRomSize; break;
    case ExHiRom:
        valid = v < ExHiRomSize && !insideHole(v, ExHiRomHole1) && !insideHole(v, ExHiRomHole2);
        break;
    default: return false; // not a ROM mapping: nothing to check
    }
    return valid ? false : applyPcInvalid(state);
}

bool applyZstRam(ConverterState& state) {
    const uint32_t p = state.pcAddress;
    if (p < ZstRamBase || p > ZstRamLast)
        return false;
    return writeOutcome(state, WorkRamBase + (p - ZstRamBase), CaptionSnesRam, CaptionZsnesZst);
}

static void computeFromPc(ConverterState& state, uint32_t header) {
    const uint32_t p = state.pcAddress;
    const uint32_t v = p - header; // used only once rejectInvalidPc has seen p >= header
    switch (state.romType) {
    case LoRom:
        if (!rejectInvalidPc(state))
            writeOutcome(state, loPack(v) + (v >= LoRomHighBanksStart ? UpperBanks : 0),
                         CaptionSnesLoRom, CaptionPcFileAddress);
        break;
    case LoRomUpper:
        if (!rejectInvalidPc(state))
            writeOutcome(state, loPack(v) + UpperBanks, CaptionSnesLoRom, CaptionPcFileAddress);
        break;
    case HiRom:
        if (!rejectInvalidPc(state))
            writeOutcome(state, v | HiRomBanks, CaptionSnesHiRom, CaptionPcFileAddress);
        break;
    case ExLoRom:
        if (!rejectInvalidPc(state))
            writeOutcome(state, loPack(v) + (v < ExtendedHalf ? UpperBanks : 0), CaptionSnesExLoRom,
                         CaptionPcFileAddress);
        break;
    case ExHiRom:
        if (rejectInvalidPc(state))
            break;
        if (v < ExtendedHalf)
            writeOutcome(state, v | HiRomBanks, CaptionSnesExHiRom, CaptionPcFileAddress);
        else if (v < ExHiRomMirroredStart)
            writeOutcome(state, v, CaptionSnesExHiRom, CaptionPcFileAddress);
        else
            writeOutcome(state, v - ExtendedHalf, CaptionSnesExHiRom, CaptionPcFileAddress);
        break;
    case ZsnesRam:
        if (!applyZstRam(state))
            writeOutcome(state, 0, CaptionSnesNotApplicable, CaptionZsnesInvalid);
        break;
    case ZsnesVram:
        if (p >= ZstVramBase && p < ZstVramEnd)
            writeOutcome(state, (p - ZstVramBase) >> 1, CaptionSnesVram, CaptionZsnesZst);
        else
            writeOutcome(state, 0, CaptionSnesNotApplicable, CaptionZsnesInvalid);
        break;
    default:
        // A damaged stored type selects no mapping: the state's texts stay as they are.
        break;
    }
}

void convertFromPc(ConverterState& state, ConverterView& view) {
    const uint32_t header = headerSize(state);
    const uint32_t p = readAddressField(view, PcSide);
    if (p == state.pcAddress)
        return;
    state.pcAddress = p;
    computeFromPc(state, header);

    // Every text is complete before the first call: writing the SNES field re-enters
    // convertFromSnes, which must find snesAddress already matching the text and stop.
    view.setFieldText(SnesSide, state.snesValueText);
    view.setLabelText(SnesSide, state.snesLabelText);
    view.setLabelText(PcSide, state.pcLabelText);
    view.showArrow(PcSide);
    state.lastEdited = PcSide;
}

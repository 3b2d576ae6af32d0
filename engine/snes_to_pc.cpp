// SNES-to-PC conversion: reads the SNES-side field, lets the special-region test claim
// RAM, SRAM, registers and reserved areas, applies the mapping's formula to the rest and
// publishes. Writes snesAddress, pcAddress, pcValueText, both labels and lastEdited; never
// snesValueText.
#include "engine/captions.h"
#include "engine/engine.h"
#include "engine/memory_map.h"

// (bank AND 7F) x 8000 + (offset AND 7FFF): bank bit 7 and offset bit 15 drop out.
static uint32_t loRomOffset(uint32_t address) {
    return ((address >> 1) & LoRomPackedBanks) | (address & LoRomBankMask);
}

// (bank AND 3F) x 10000 + offset: bank bits 6 and 7 drop out.
static uint32_t hiRomOffset(uint32_t address) {
    return address & HiRomMask;
}

// Banks 00-7F of an extended image show its second half.
static uint32_t extendedHalfOf(uint32_t address) {
    return address < UpperBanks ? ExtendedHalf : 0;
}

static void writeOutcome(ConverterState& state, uint32_t pcAddress, const char* snesCaption,
                         const char* pcCaption) {
    state.pcAddress = pcAddress;
    formatPcValue(state);
    formatLabel(state.snesLabelText, snesCaption, state.snesAddress);
    formatLabel(state.pcLabelText, pcCaption, state.pcAddress);
}

static void computeFromSnes(ConverterState& state, uint32_t header) {
    const uint32_t s = state.snesAddress;
    switch (state.romType) {
    case LoRom:
    case LoRomUpper:
        if (!classifySpecialRegion(state))
            writeOutcome(state, loRomOffset(s) + header, CaptionSnesLoRom, CaptionPcFileAddress);
        break;
    case HiRom:
        if (!classifySpecialRegion(state))
            writeOutcome(state, hiRomOffset(s) + header, CaptionSnesHiRom, CaptionPcFileAddress);
        break;
    case ExLoRom:
        if (!classifySpecialRegion(state))
            writeOutcome(state, loRomOffset(s) + header + extendedHalfOf(s), CaptionSnesExLoRom,
                         CaptionPcFileAddress);
        break;
    case ExHiRom:
        if (!classifySpecialRegion(state))
            writeOutcome(state, hiRomOffset(s) + header + extendedHalfOf(s), CaptionSnesExHiRom,
                         CaptionPcFileAddress);
        break;
    case ZsnesRam:
        // Only work RAM lies in a savestate; the region test names it.
        if (!classifySpecialRegion(state))
            writeOutcome(state, 0, CaptionSnesInvalid, CaptionZsnesNotApplicable);
        break;
    case ZsnesVram:
        if (s < VramWords)
            writeOutcome(state, ZstVramBase + 2 * s, CaptionSnesVram, CaptionZsnesZst);
        else
            writeOutcome(state, 0, CaptionSnesInvalid, CaptionZsnesNotApplicable);
        break;
    default:
        // A damaged stored type selects no mapping: the state's texts stay as they are.
        break;
    }
}

void convertFromSnes(ConverterState& state, ConverterView& view) {
    const uint32_t header = headerSize(state);
    const uint32_t s = readAddressField(view, SnesSide);
    if (s == state.snesAddress)
        return;
    state.snesAddress = s;
    computeFromSnes(state, header);

    // Every text is complete before the first call: writing the PC field re-enters
    // convertFromPc, which must find pcAddress already matching the text and stop.
    view.setLabelText(SnesSide, state.snesLabelText);
    view.setFieldText(PcSide, state.pcValueText);
    view.setLabelText(PcSide, state.pcLabelText);
    view.showArrow(SnesSide);
    state.lastEdited = SnesSide;
}

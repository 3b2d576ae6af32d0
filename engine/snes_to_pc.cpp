// SNES-to-PC conversion: the special-region test claims RAM, SRAM, registers and reserved
// areas, the mapping's formula gives the rest. convertSnesAddress is the core;
// convertFromSnes reads the SNES-side field, runs it and publishes, writing snesAddress,
// pcAddress, pcValueText, both labels and lastEdited, never snesValueText.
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

bool convertSnesAddress(uint32_t s, RomType type, bool includeCopierHeader, Conversion& out) {
    if (type >= RomTypeCount)
        return false;
    if (type != ZsnesVram && classifySpecialRegion(s, type, out))
        return true;
    const uint32_t header = headerSize(includeCopierHeader);
    switch (type) {
    case LoRom:
    case LoRomUpper: return romOutcome(out, s, loRomOffset(s) + header, CaptionSnesLoRom);
    case HiRom: return romOutcome(out, s, hiRomOffset(s) + header, CaptionSnesHiRom);
    case ExLoRom:
        return romOutcome(out, s, loRomOffset(s) + header + extendedHalfOf(s), CaptionSnesExLoRom);
    case ExHiRom:
        return romOutcome(out, s, hiRomOffset(s) + header + extendedHalfOf(s), CaptionSnesExHiRom);
    case ZsnesRam:
        // Only work RAM lies in a savestate, and the region test has named it.
        return setConversion(out, s, 0, CaptionSnesInvalid, CaptionZsnesNotApplicable,
                             RegionInvalid);
    case ZsnesVram:
        if (s < VramWords)
            return setConversion(out, s, ZstVramBase + 2 * s, CaptionSnesVram, CaptionZsnesZst,
                                 RegionVram);
        return setConversion(out, s, 0, CaptionSnesInvalid, CaptionZsnesNotApplicable,
                             RegionInvalid);
    }
    return false;
}

void convertFromSnes(ConverterState& state, ConverterView& view) {
    const uint32_t s = readAddressField(view, SnesSide);
    if (s == state.snesAddress)
        return;
    state.snesAddress = s;
    Conversion c;
    if (convertSnesAddress(s, state.romType, state.includeCopierHeader, c)) {
        state.snesAddress = c.snesAddress;
        state.pcAddress = c.pcAddress;
        formatPcValue(state);
        formatLabel(state.snesLabelText, c.snesCaption, c.snesAddress);
        formatLabel(state.pcLabelText, c.pcCaption, c.pcAddress);
    } else {
        // A damaged type converts nothing and the state's texts stay as they were. The stale
        // PC text is still published; the PC address is made to match it, so the re-entered
        // convertFromPc stops at its change test instead of publishing a stale SNES text over
        // the field being edited.
        state.pcAddress = parseAddressText(state.pcValueText);
    }

    // Every text is complete before the first call: writing the PC field re-enters
    // convertFromPc, which must find pcAddress already matching the text and stop.
    view.setLabelText(SnesSide, state.snesLabelText);
    view.setFieldText(PcSide, state.pcValueText);
    view.setLabelText(PcSide, state.pcLabelText);
    view.showArrow(SnesSide);
    state.lastEdited = SnesSide;
}

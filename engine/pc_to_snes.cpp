// PC-to-SNES conversion: a ROM offset is checked against the size the mapping covers and
// turned into a SNES address, a savestate offset into work RAM or a video-RAM word.
// convertPcAddress is the core; convertFromPc reads the PC-side field, runs it and
// publishes, writing pcAddress, snesAddress, snesValueText, both labels and lastEdited,
// never pcValueText.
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

// v is the offset past the copier header.
static bool validRomOffset(RomType type, uint32_t v) {
    switch (type) {
    case LoRom:
    case LoRomUpper:
    case HiRom: return v < LoRomSize;
    case ExLoRom: return v < ExLoRomSize;
    case ExHiRom:
        return v < ExHiRomSize && !insideHole(v, ExHiRomHole1) && !insideHole(v, ExHiRomHole2);
    default: return true; // not a ROM mapping: nothing to check
    }
}

static uint32_t exHiRomAddress(uint32_t v) {
    if (v < ExtendedHalf)
        return v | HiRomBanks;
    if (v < ExHiRomMirroredStart)
        return v;
    return v - ExtendedHalf;
}

bool convertPcAddress(uint32_t p, RomType type, bool includeCopierHeader, Conversion& out) {
    if (type >= RomTypeCount)
        return false;
    const uint32_t header = headerSize(includeCopierHeader);
    const bool romType = romTypeMapsImage(type);
    if (romType && (p < header || !validRomOffset(type, p - header)))
        return invalidOutcome(out, p, CaptionPcInvalid);
    const uint32_t v = p - header;
    switch (type) {
    case LoRom:
        return romOutcome(out, loPack(v) + (v >= LoRomHighBanksStart ? UpperBanks : 0), p,
                          CaptionSnesLoRom);
    case LoRomUpper: return romOutcome(out, loPack(v) + UpperBanks, p, CaptionSnesLoRom);
    case HiRom: return romOutcome(out, v | HiRomBanks, p, CaptionSnesHiRom);
    case ExLoRom:
        return romOutcome(out, loPack(v) + (v < ExtendedHalf ? UpperBanks : 0), p,
                          CaptionSnesExLoRom);
    case ExHiRom: return romOutcome(out, exHiRomAddress(v), p, CaptionSnesExHiRom);
    case ZsnesRam:
        if (p >= ZstRamBase && p <= ZstRamLast)
            return setConversion(out, WorkRamBase + (p - ZstRamBase), p, CaptionSnesRam,
                                 CaptionZsnesZst, RegionWorkRam);
        return invalidOutcome(out, p, CaptionZsnesInvalid);
    case ZsnesVram:
        if (p >= ZstVramBase && p < ZstVramEnd)
            return setConversion(out, (p - ZstVramBase) >> 1, p, CaptionSnesVram, CaptionZsnesZst,
                                 RegionVram);
        return invalidOutcome(out, p, CaptionZsnesInvalid);
    }
    return false;
}

void convertFromPc(ConverterState& state, ConverterView& view) {
    const uint32_t p = readAddressField(view, PcSide);
    if (p == state.pcAddress)
        return;
    state.pcAddress = p;
    Conversion c;
    if (convertPcAddress(p, state.romType, state.includeCopierHeader, c)) {
        state.snesAddress = c.snesAddress;
        formatSnesValue(state);
        formatLabel(state.snesLabelText, c.snesCaption, c.snesAddress);
        formatLabel(state.pcLabelText, c.pcCaption, c.pcAddress);
    } else {
        // A damaged type converts nothing and the state's texts stay as they were. The SNES
        // address is made to match the stale SNES text published below, so the re-entered
        // convertFromSnes stops at its change test instead of blanking the field being edited.
        state.snesAddress = parseAddressText(state.snesValueText);
    }

    // Every text is complete before the first call: writing the SNES field re-enters
    // convertFromSnes, which must find snesAddress already matching the text and stop.
    view.setFieldText(SnesSide, state.snesValueText);
    view.setLabelText(SnesSide, state.snesLabelText);
    view.setLabelText(PcSide, state.pcLabelText);
    view.showArrow(PcSide);
    state.lastEdited = PcSide;
}

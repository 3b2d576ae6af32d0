// NoROM: the linear space of assemblers, where a file offset is the SNES address (plus the
// copier header) both ways and no address is special. Touches nothing.
#include "engine/mapper_parts.h"

constexpr uint32_t NoRomSize = 0x1000000; // the whole 24-bit address space

bool noRomSnesToPc(uint32_t s, const MapperOptions& options, Conversion& out) {
    return romOutcome(out, s, s + headerSize(options.includeCopierHeader), CaptionSnesNoRom);
}

bool noRomPcToSnes(uint32_t p, const MapperOptions& options, Conversion& out) {
    const uint32_t header = headerSize(options.includeCopierHeader);
    if (p < header || p - header >= NoRomSize)
        return invalidOutcome(out, p, CaptionPcInvalid);
    return romOutcome(out, p - header, p, CaptionSnesNoRom);
}

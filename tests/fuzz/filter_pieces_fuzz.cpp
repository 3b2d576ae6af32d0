// Differential fuzz target for the address filter: any text, filtered whole and filtered in
// pieces of any sizes under the same settings, gives the same bytes and the same counts, so
// a token split between two reads is decided as one within a read. Input: a settings byte
// (side, format, annotation, header), a type byte, a piece-size seed, then the text.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "cli/address_filter.h"
#include "notation/mapping_names.h"

namespace {

constexpr size_t SettingsSize = 3;
constexpr uint8_t PcSideBit = 0x01;
constexpr uint8_t RawBit = 0x02;
constexpr uint8_t AnnotateBit = 0x04;
constexpr uint8_t HeaderBit = 0x08;
constexpr uint32_t PieceSizeMask = 0x1F; // pieces of 1 to 32 bytes

void check(bool condition) {
    if (!condition)
        abort();
}

struct Run {
    char* bytes = nullptr;
    size_t size = 0;
    uint64_t replaced = 0;
    uint64_t kept = 0;
};

// The text through one filter, in pieces when seed is non-zero.
void filterText(const FilterSettings& settings, const uint8_t* text, size_t size, uint32_t seed,
                Run& run) {
    static OutputBuffer out;
    static AddressFilter filter;
    FILE* stream = open_memstream(&run.bytes, &run.size);
    check(stream != nullptr);
    startOutput(out, stream);
    startAddressFilter(filter, settings, out);
    const char* p = reinterpret_cast<const char*>(text);
    for (size_t at = 0; at < size;) {
        size_t piece = size - at;
        if (seed != 0) {
            seed = seed * 1103515245u + 12345u;
            piece = 1 + ((seed >> 16) & PieceSizeMask);
            if (piece > size - at)
                piece = size - at;
        }
        filterBytes(filter, p + at, piece);
        at += piece;
    }
    finishFilter(filter);
    check(flushOutput(out));
    fclose(stream);
    run.replaced = filter.replaced;
    run.kept = filter.kept;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < SettingsSize)
        return 0;
    static MappingChoice choice;
    choice = MappingChoice{};
    setMappingType(romTypeNameAt(data[1] % romTypeNameCount()), choice);
    choice.options.includeCopierHeader = (data[0] & HeaderBit) != 0;
    FilterSettings settings;
    settings.from = (data[0] & PcSideBit) ? PcSide : SnesSide;
    settings.conversion =
        settings.from == SnesSide ? choiceSnesConversion(choice) : choicePcConversion(choice);
    settings.formatResults = (data[0] & RawBit) == 0;
    settings.annotate = (data[0] & AnnotateBit) != 0;

    Run whole, pieces;
    filterText(settings, data + SettingsSize, size - SettingsSize, 0, whole);
    filterText(settings, data + SettingsSize, size - SettingsSize, data[2] | 0x100u, pieces);
    check(whole.size == pieces.size && memcmp(whole.bytes, pieces.bytes, whole.size) == 0);
    check(whole.replaced == pieces.replaced && whole.kept == pieces.kept);
    // Nothing but tokens changes: without any, the text comes out as it went in.
    if (whole.replaced == 0)
        check(whole.size == size - SettingsSize &&
              memcmp(whole.bytes, data + SettingsSize, whole.size) == 0);
    free(whole.bytes);
    free(pieces.bytes);
    return 0;
}

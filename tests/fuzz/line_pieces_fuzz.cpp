// Differential fuzz target for the line input: any bytes, fed to the line splitter whole and
// in pieces of any sizes (down to one byte, up to past the held start of a long line) under
// the same settings, give the same output and the same count of rejected lines, plain or
// JSON, strict or as typed. Input: a settings byte, a type byte, a piece-size seed, then the
// lines. Plain rejections go to standard error; the fuzzing runs close it.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "cli/line_input.h"
#include "notation/mapping_names.h"

namespace {

constexpr size_t SettingsSize = 3;
constexpr uint8_t PcSideBit = 0x01;
constexpr uint8_t JsonBit = 0x02;
constexpr uint8_t AsTypedBit = 0x04;
constexpr uint8_t RawBit = 0x08;
constexpr uint8_t LongPiecesBit = 0x10; // pieces up to twice the held start, else up to 16
constexpr uint32_t ShortPieceMask = 0x0F;
constexpr uint32_t LongPieceLimit = 2 * HeldAddressSize;

void check(bool condition) {
    if (!condition)
        abort();
}

struct Run {
    char* bytes = nullptr;
    size_t size = 0;
    uint64_t rejected = 0;
};

void convertLines(const ConvertSettings& settings, const uint8_t* text, size_t size, uint32_t seed,
                  bool longPieces, Run& run) {
    static OutputBuffer out;
    static AddressConverter converter;
    FILE* stream = open_memstream(&run.bytes, &run.size);
    check(stream != nullptr);
    startOutput(out, stream);
    startAddressConverter(converter, settings, out);
    LineSplitter splitter;
    const char* p = reinterpret_cast<const char*>(text);
    for (size_t at = 0; at < size;) {
        size_t piece = size - at;
        if (seed != 0) {
            seed = seed * 1103515245u + 12345u;
            const uint32_t random = seed >> 8;
            piece = 1 + (longPieces ? random % LongPieceLimit : random & ShortPieceMask);
            if (piece > size - at)
                piece = size - at;
        }
        feedLines(converter, splitter, p + at, piece);
        at += piece;
    }
    finishLines(converter, splitter);
    check(flushOutput(out));
    fclose(stream);
    run.rejected = converter.rejected;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < SettingsSize)
        return 0;
    static ConvertSettings settings;
    settings = ConvertSettings{};
    setMappingType(romTypeNameAt(data[1] % romTypeNameCount()), settings.mapping);
    settings.from = (data[0] & PcSideBit) ? PcSide : SnesSide;
    settings.json = (data[0] & JsonBit) != 0;
    settings.asTyped = (data[0] & AsTypedBit) != 0;
    settings.formatResults = (data[0] & RawBit) == 0;
    const bool longPieces = (data[0] & LongPiecesBit) != 0;

    Run whole, pieces;
    convertLines(settings, data + SettingsSize, size - SettingsSize, 0, false, whole);
    convertLines(settings, data + SettingsSize, size - SettingsSize, data[2] | 0x100u, longPieces,
                 pieces);
    check(whole.size == pieces.size && memcmp(whole.bytes, pieces.bytes, whole.size) == 0);
    check(whole.rejected == pieces.rejected);
    free(whole.bytes);
    free(pieces.bytes);
    return 0;
}

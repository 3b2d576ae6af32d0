// Throughput of zorvane-cli's standard-input mode inside one process: a million address
// lines through the line splitter, the strict reading, the direct conversion core and the result
// lines, in 64 KiB pieces as read() delivers them, to /dev/null.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include "cli/address_converter.h"
#include "cli/line_input.h"
#include "cli/output_buffer.h"

constexpr int MillionLines = 1000000;

// Addresses as scripts produce them: bank:offset forms across the whole space, so every
// mapping row, special region and register lookup takes its share.
static const std::string& millionLines() {
    static std::string lines;
    if (lines.empty()) {
        char text[32];
        uint32_t x = 12345;
        for (int i = 0; i < MillionLines; i++) {
            x = x * 1103515245u + 12345u;
            const uint32_t address = (x >> 8) & 0xFFFFFF;
            if (i % 2 == 0)
                snprintf(text, sizeof text, "%06X\r\n", address);
            else
                snprintf(text, sizeof text, "$%02X:%04X\n", address >> 16, address & 0xFFFF);
            lines += text;
        }
    }
    return lines;
}

static void convertMillionLines(benchmark::State& state, EditedSide from, RomType type, bool json) {
    const std::string& input = millionLines();
    FILE* sink = fopen("/dev/null", "wb");
    static OutputBuffer out;
    static AddressConverter converter;
    ConvertSettings settings;
    settings.from = from;
    settings.mapping.romType = type;
    settings.json = json;
    for (auto _ : state) {
        startOutput(out, sink);
        startAddressConverter(converter, settings, out);
        LineSplitter splitter;
        for (size_t at = 0; at < input.size(); at += InputChunkSize) {
            const size_t piece =
                input.size() - at < InputChunkSize ? input.size() - at : InputChunkSize;
            feedLines(converter, splitter, input.data() + at, piece);
            flushOutput(out);
        }
        finishLines(converter, splitter);
        flushOutput(out);
    }
    state.SetItemsProcessed(state.iterations() * MillionLines);
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(input.size()));
    fclose(sink);
}

static void BM_Snes2PcLoRomPlain(benchmark::State& state) {
    convertMillionLines(state, SnesSide, LoRom, false);
}
static void BM_Snes2PcHiRomJson(benchmark::State& state) {
    convertMillionLines(state, SnesSide, HiRom, true);
}
static void BM_Pc2SnesExHiRomPlain(benchmark::State& state) {
    convertMillionLines(state, PcSide, ExHiRom, false);
}
static void BM_Pc2SnesLoRomJson(benchmark::State& state) {
    convertMillionLines(state, PcSide, LoRom, true);
}
BENCHMARK(BM_Snes2PcLoRomPlain)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Snes2PcHiRomJson)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Pc2SnesExHiRomPlain)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Pc2SnesLoRomJson)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();

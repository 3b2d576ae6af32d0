// The memory map scan of zorvane-cli map against its floor: a bare loop that converts every
// SNES address of the type and counts where the region changes, with no captions compared
// and no banks grouped. Each iteration times both; the counters give their ratio.
#include <benchmark/benchmark.h>

#include <chrono>

#include "engine/mapping_choice.h"
#include "engine/memory_map_scan.h"
#include "notation/mapping_names.h"

constexpr uint32_t AddressCount = 0x1000000;

static MemoryMap map;

static uint32_t floorScan(const MappingChoice& choice) {
    uint32_t changes = 0;
    AddressRegion previous = RegionInvalid;
    for (uint32_t a = 0; a < AddressCount; a++) {
        Conversion c;
        convertSnesWithChoice(a, choice, c);
        changes += c.region != previous ? 1 : 0;
        previous = c.region;
    }
    return changes;
}

static void scanAgainstFloor(benchmark::State& state, const char* typeName) {
    MappingChoice choice;
    findMappingChoice(typeName, choice);
    double scanSeconds = 0;
    double floorSeconds = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(scanMemoryMap(choice, map));
        const auto middle = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(floorScan(choice));
        const auto end = std::chrono::steady_clock::now();
        scanSeconds += std::chrono::duration<double>(middle - start).count();
        floorSeconds += std::chrono::duration<double>(end - middle).count();
    }
    const double iterations = static_cast<double>(state.iterations());
    state.counters["zorvane_ms"] = 1000 * scanSeconds / iterations;
    state.counters["floor_ms"] = 1000 * floorSeconds / iterations;
    state.counters["ratio"] = scanSeconds / floorSeconds;
}

BENCHMARK_CAPTURE(scanAgainstFloor, lorom, "lorom")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(scanAgainstFloor, sa1, "sa1")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(scanAgainstFloor, superfx, "superfx")->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();

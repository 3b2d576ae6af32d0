// zorvane-cli --filter against its floor (filter_floor.c) on one generated trace log, in
// one run: a debugger's lines ("808123 lda $80C000,x  A:0000 X:0000 Y:0000 P:envmxdizc"),
// every token a LoROM ROM address, filtered with the default tokens and with the bare form
// that opens each line. The outputs are compared first; then the best CPU time of a few runs
// each, the bytes per second, their ratio and zorvane-cli's peak resident memory. By hand:
//   build/native/tests/bench/filter_bench [LINES]
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "bench_process.h"

#ifndef ZORVANE_CLI
#error "ZORVANE_CLI must name the built program"
#endif
#ifndef ZORVANE_FILTER_FLOOR
#error "ZORVANE_FILTER_FLOOR must name the floor program"
#endif

constexpr long DefaultLines = 2000000;

static uint32_t romAddress(std::mt19937& random) {
    return (0x80 + random() % 0x80) << 16 | (0x8000 + random() % 0x8000);
}

static std::string writeTrace(const std::string& dir, long lines, long& bytes) {
    const std::string path = dir + "/trace.log";
    FILE* file = fopen(path.c_str(), "wb");
    std::mt19937 random(7);
    bytes = 0;
    for (long i = 0; i < lines; i++) {
        const int n = fprintf(
            file, "%06x lda $%06X,x  A:%04X X:%04X Y:%04X P:envmxdizc\n", romAddress(random),
            romAddress(random), static_cast<unsigned>(random() & 0xFFFF),
            static_cast<unsigned>(random() & 0xFFFF), static_cast<unsigned>(random() & 0xFFFF));
        bytes += n;
    }
    fclose(file);
    return path;
}

int main(int argc, char** argv) {
    const long lines = argc > 1 ? atol(argv[1]) : DefaultLines;
    char pattern[] = "/tmp/zorvane-bench-XXXXXX";
    if (mkdtemp(pattern) == nullptr)
        return 1;
    const std::string dir = pattern;
    long bytes = 0;
    const std::string trace = writeTrace(dir, lines, bytes);

    struct Mode {
        const char* name;
        std::vector<const char*> cli;
        const char* floorMode;
    };
    const Mode modes[] = {
        {"default", {ZORVANE_CLI, "snes2pc", "--filter"}, "dollar"},
        {"bare,dollar", {ZORVANE_CLI, "snes2pc", "--filter", "--tokens=bare,dollar"}, "bare"},
    };
    printf("%ld lines (%.1f MB), best CPU time of %d runs each\n", lines, bytes / 1e6, Runs);
    printf("%-12s %14s %14s %7s %9s\n", "tokens", "zorvane MB/s", "floor MB/s", "ratio",
           "peak RSS");
    int status = 0;
    for (const Mode& mode : modes) {
        const std::vector<const char*> floor = {ZORVANE_FILTER_FLOOR, mode.floorMode};
        const std::string cliOut = dir + "/cli.out";
        const std::string floorOut = dir + "/floor.out";
        Measure m;
        if (!runProgram(mode.cli, trace, cliOut.c_str(), m) ||
            !runProgram(floor, trace, floorOut.c_str(), m) || !sameFiles(cliOut, floorOut)) {
            printf("%-12s outputs differ or a run failed\n", mode.name);
            status = 1;
            continue;
        }
        Measure cli, base;
        if (!best(mode.cli, trace, cli) || !best(floor, trace, base)) {
            status = 1;
            continue;
        }
        printf("%-12s %14.1f %14.1f %6.2fx %6ld KB\n", mode.name, bytes / cli.cpuSeconds / 1e6,
               bytes / base.cpuSeconds / 1e6, cli.cpuSeconds / base.cpuSeconds, cli.peakKilobytes);
    }
    for (const char* name : {"/trace.log", "/cli.out", "/floor.out"})
        remove((dir + name).c_str());
    rmdir(dir.c_str());
    return status;
}

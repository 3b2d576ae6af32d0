// zorvane-cli against its floor (cli_floor.c) on the same 5 M-line input, in one run: each
// mode is run a few times by both programs, with standard input from a file and output to
// /dev/null, and the best CPU time counts. Prints addresses per second for both, the ratio
// of their CPU times and zorvane-cli's peak resident memory; the outputs are compared once
// first (--as-typed against the plain floor; --rom and --rom --board on an image that keeps
// every line as it is, so their ratio to plain is the cost of the image and the board). Run
// by hand:
//   build/native/tests/bench/cli_floor_bench [LINES]
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "bench_process.h"

#ifndef ZORVANE_CLI
#error "ZORVANE_CLI must name the built program"
#endif
#ifndef ZORVANE_CLI_FLOOR
#error "ZORVANE_CLI_FLOOR must name the floor program"
#endif

constexpr long DefaultLines = 5000000;

// LoROM ROM addresses (banks 80-FF, offsets 8000-FFFF) or the file offsets of such ROM,
// as six hexadecimal digits: every line is one the floor writes alike.
static std::string writeInput(const std::string& dir, const char* name, bool pcSide, long lines) {
    const std::string path = dir + "/" + name;
    FILE* file = fopen(path.c_str(), "wb");
    std::mt19937 random(5);
    for (long i = 0; i < lines; i++) {
        const uint32_t value = pcSide
                                   ? 0x200 + random() % 0x400000
                                   : (0x80 + random() % 0x80) << 16 | (0x8000 + random() % 0x8000);
        fprintf(file, "%06X\n", value);
    }
    fclose(file);
    return path;
}

// A 4 MiB LoROM image behind a copier header, declaring no SRAM: with --rom (and --board)
// every input line converts as the floor's plain mode writes it.
static std::string writeImage(const std::string& dir) {
    constexpr size_t Copier = 0x200, Size = 0x400000, Header = Copier + 0x7FC0;
    std::vector<unsigned char> bytes(Copier + Size, 0);
    memcpy(&bytes[Header], "ZORVANE BENCH        ", 21);
    bytes[Header + 0x15] = 0x20; // LoROM
    bytes[Header + 0x17] = 0x0C; // 4 MiB
    bytes[Header + 0x1C] = 0xFF; // complement FFFF, checksum 0000: they agree
    bytes[Header + 0x1D] = 0xFF;
    bytes[Header + 0x3D] = 0x80; // reset 8000
    const std::string path = dir + "/image.smc";
    FILE* file = fopen(path.c_str(), "wb");
    fwrite(bytes.data(), 1, bytes.size(), file);
    fclose(file);
    return path;
}

int main(int argc, char** argv) {
    const long lines = argc > 1 ? atol(argv[1]) : DefaultLines;
    char pattern[] = "/tmp/zorvane-bench-XXXXXX";
    if (mkdtemp(pattern) == nullptr)
        return 1;
    const std::string dir = pattern;
    const std::string snesInput = writeInput(dir, "snes.txt", false, lines);
    const std::string pcInput = writeInput(dir, "pc.txt", true, lines);
    const std::string image = writeImage(dir);

    struct Mode {
        const char* name;
        std::vector<const char*> cli;
        const char* floorMode;
        const std::string& input;
    };
    const Mode modes[] = {
        {"plain", {ZORVANE_CLI, "snes2pc", "-"}, "plain", snesInput},
        {"--json", {ZORVANE_CLI, "snes2pc", "--json", "-"}, "json", snesInput},
        {"--as-typed", {ZORVANE_CLI, "snes2pc", "--as-typed", "-"}, "plain", snesInput},
        {"pc2snes", {ZORVANE_CLI, "pc2snes", "-"}, "pc2snes", pcInput},
        {"--rom", {ZORVANE_CLI, "snes2pc", "--rom", image.c_str(), "-"}, "plain", snesInput},
        {"--board",
         {ZORVANE_CLI, "snes2pc", "--rom", image.c_str(), "--board", "-"},
         "plain",
         snesInput},
    };
    constexpr size_t RomMode = 4, BoardMode = 5; // their places in modes
    double seconds[sizeof modes / sizeof modes[0]] = {};
    printf("%ld lines, best CPU time of %d runs each\n", lines, Runs);
    printf("%-11s %14s %14s %7s %9s\n", "mode", "zorvane M/s", "floor M/s", "ratio", "peak RSS");
    int status = 0;
    for (const Mode& mode : modes) {
        const std::vector<const char*> floor = {ZORVANE_CLI_FLOOR, mode.floorMode};
        const std::string cliOut = dir + "/cli.out";
        const std::string floorOut = dir + "/floor.out";
        Measure m;
        if (!runProgram(mode.cli, mode.input, cliOut.c_str(), m) ||
            !runProgram(floor, mode.input, floorOut.c_str(), m) || !sameFiles(cliOut, floorOut)) {
            printf("%-11s outputs differ or a run failed\n", mode.name);
            status = 1;
            continue;
        }
        Measure cli, base;
        if (!best(mode.cli, mode.input, cli) || !best(floor, mode.input, base)) {
            status = 1;
            continue;
        }
        printf("%-11s %14.1f %14.1f %6.2fx %6ld KB\n", mode.name, lines / cli.cpuSeconds / 1e6,
               lines / base.cpuSeconds / 1e6, cli.cpuSeconds / base.cpuSeconds, cli.peakKilobytes);
        seconds[&mode - modes] = cli.cpuSeconds;
    }
    // --board against --rom alone, the two runs taking turns so that a busy machine slows
    // both alike.
    if (seconds[RomMode] > 0 && seconds[BoardMode] > 0) {
        double rom = 1e9, board = 1e9;
        for (int i = 0; i < 3 * Runs; i++) {
            Measure m;
            if (runProgram(modes[RomMode].cli, snesInput, "/dev/null", m) && m.cpuSeconds < rom)
                rom = m.cpuSeconds;
            if (runProgram(modes[BoardMode].cli, snesInput, "/dev/null", m) && m.cpuSeconds < board)
                board = m.cpuSeconds;
        }
        printf("--board against --rom alone, %d turns each: %.2fx\n", 3 * Runs, board / rom);
    }
    for (const char* name : {"/snes.txt", "/pc.txt", "/image.smc", "/cli.out", "/floor.out"})
        remove((dir + name).c_str());
    rmdir(dir.c_str());
    return status;
}

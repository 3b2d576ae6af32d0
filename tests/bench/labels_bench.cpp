// zorvane-cli labels sym -> mlb against its floor (labels_floor.c) in one run: a generated
// asar symbol file of LoROM ROM labels, one million by default, converted by both programs
// in turns, a few times each, with standard input from the file and output to /dev/null; the best
// CPU time counts. Prints labels per second for both and their ratio, and zorvane-cli's peak
// resident memory for the file and for one four times its size, which must not grow with it. The
// outputs are compared once first. Run by hand:
//   build/native/tests/bench/labels_bench [LABELS]
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "bench_process.h"

#ifndef ZORVANE_CLI
#error "ZORVANE_CLI must name the built program"
#endif
#ifndef ZORVANE_LABELS_FLOOR
#error "ZORVANE_LABELS_FLOOR must name the floor program"
#endif

constexpr long DefaultLabels = 1000000;
constexpr int LargerFactor = 4;
constexpr long GrowthAllowanceKilobytes = 256;
constexpr int InterleavedRuns = 11;

// The programs take turns, so a change in the machine's load meets both alike; the best
// CPU time of each counts.
static bool interleaved(const std::vector<const char*>& a, const std::vector<const char*>& b,
                        const std::string& input, Measure& bestA, Measure& bestB) {
    bestA = {1e9, 0};
    bestB = {1e9, 0};
    for (int i = 0; i < InterleavedRuns; i++) {
        Measure m;
        for (int side = 0; side < 2; side++) {
            Measure& best = side == 0 ? bestA : bestB;
            if (!runProgram(side == 0 ? a : b, input, "/dev/null", m))
                return false;
            if (m.cpuSeconds < best.cpuSeconds)
                best.cpuSeconds = m.cpuSeconds;
            if (m.peakKilobytes > best.peakKilobytes)
                best.peakKilobytes = m.peakKilobytes;
        }
    }
    return true;
}

// Banks 00-3F, offsets 8000-FFFF: labels the floor writes alike.
static std::string writeSymbols(const std::string& dir, const char* name, long labels) {
    const std::string path = dir + "/" + name;
    FILE* file = fopen(path.c_str(), "wb");
    fputs("; wla symbolic information file\n\n[labels]\n", file);
    std::mt19937 random(19);
    for (long i = 0; i < labels; i++) {
        const uint32_t bank = random() % 0x40;
        const uint32_t offset = 0x8000 + random() % 0x8000;
        fprintf(file, "%02X:%04X Routine_%ld\n", bank, offset, i);
    }
    fclose(file);
    return path;
}

int main(int argc, char** argv) {
    const long labels = argc > 1 ? atol(argv[1]) : DefaultLabels;
    char pattern[] = "/tmp/zorvane-bench-XXXXXX";
    if (mkdtemp(pattern) == nullptr)
        return 1;
    const std::string dir = pattern;
    const std::string input = writeSymbols(dir, "labels.sym", labels);
    const std::string larger = writeSymbols(dir, "larger.sym", labels * LargerFactor);
    const std::vector<const char*> cli = {ZORVANE_CLI, "labels", "--to=mlb", "--no-header", "-"};
    const std::vector<const char*> floor = {ZORVANE_LABELS_FLOOR};

    const std::string cliOut = dir + "/cli.mlb";
    const std::string floorOut = dir + "/floor.mlb";
    Measure m, cliBest, floorBest, largerBest;
    int status = 0;
    if (!runProgram(cli, input, cliOut.c_str(), m) ||
        !runProgram(floor, input, floorOut.c_str(), m) || !sameFiles(cliOut, floorOut)) {
        printf("outputs differ or a run failed\n");
        status = 1;
    } else if (!interleaved(cli, floor, input, cliBest, floorBest) ||
               !best(cli, larger, largerBest)) {
        printf("a run failed\n");
        status = 1;
    } else {
        printf("%ld labels sym -> mlb, best CPU time of %d runs each, taking turns\n", labels,
               InterleavedRuns);
        printf("%14s %14s %7s %12s %12s\n", "zorvane M/s", "floor M/s", "ratio", "peak RSS",
               "at 4x labels");
        printf("%14.2f %14.2f %6.2fx %9ld KB %9ld KB\n", labels / cliBest.cpuSeconds / 1e6,
               labels / floorBest.cpuSeconds / 1e6, cliBest.cpuSeconds / floorBest.cpuSeconds,
               cliBest.peakKilobytes, largerBest.peakKilobytes);
        if (largerBest.peakKilobytes > cliBest.peakKilobytes + GrowthAllowanceKilobytes) {
            printf("memory grows with the file\n");
            status = 1;
        }
    }
    for (const std::string& path : {input, larger, cliOut, floorOut})
        remove(path.c_str());
    rmdir(dir.c_str());
    return status;
}

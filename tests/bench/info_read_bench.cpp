// The header report's whole-image read beside its floor, on a generated 64 Mbit image with a
// warm cache: the report through a file stream against a plain read() loop in the block size
// cat uses, in one process; and zorvane-cli info against cat FILE > /dev/null, as programs.
// Prints the median of each and their ratio. Run by hand: build/native/tests/bench/info_read_bench
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "rom/header_report.h"
#include "rom/byte_source.h"

#ifndef ZORVANE_CLI
#error "ZORVANE_CLI must name the built program"
#endif

extern char** environ;

namespace {

constexpr size_t ImageSize = 8 * 1024 * 1024; // 64 Mbit
constexpr size_t CatBlockSize = 128 * 1024;   // what GNU cat reads at a time
constexpr int Rounds = 41;                    // odd, so the median is one run

using Clock = std::chrono::steady_clock;

double millisecondsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

double median(std::vector<double> times) {
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

// Varied bytes with a HiROM header whose complement agrees, so info takes its usual path.
bool writeImage(const std::string& path) {
    std::vector<uint8_t> image(ImageSize);
    uint32_t state = 1;
    for (uint8_t& byte : image) {
        state = state * 1103515245u + 12345u;
        byte = static_cast<uint8_t>(state >> 23);
    }
    const uint32_t header = 0xFFC0;
    image[header + 0x15] = 0x31; // fast HiROM
    image[header + 0x1C] = 0x5A; // complement A55A, checksum 5AA5
    image[header + 0x1D] = 0xA5;
    image[header + 0x1E] = 0xA5;
    image[header + 0x1F] = 0x5A;
    FILE* out = fopen(path.c_str(), "wb");
    if (out == nullptr) {
        return false;
    }
    bool written = fwrite(image.data(), 1, image.size(), out) == image.size();
    return fclose(out) == 0 && written;
}

double reportThroughStream(const char* path) {
    Clock::time_point start = Clock::now();
    FILE* stream = fopen(path, "rb");
    RomByteSource source;
    static HeaderReport report;
    if (stream != nullptr && romStreamSource(stream, source)) {
        reportRomHeader(source, report);
    }
    if (stream != nullptr) {
        fclose(stream);
    }
    return millisecondsSince(start);
}

double readLikeCat(const char* path) {
    static char block[CatBlockSize];
    Clock::time_point start = Clock::now();
    int fd = open(path, O_RDONLY);
    uint32_t touched = 0;
    ssize_t count;
    while (fd >= 0 && (count = read(fd, block, sizeof block)) > 0) {
        touched += static_cast<uint8_t>(block[count - 1]);
    }
    if (fd >= 0) {
        close(fd);
    }
    double elapsed = millisecondsSince(start);
    if (touched == UINT32_MAX) { // keeps the reads from being dropped
        puts("");
    }
    return elapsed;
}

// Runs a program with its output on /dev/null and waits for it; status gets its exit status.
double runProgram(const std::vector<const char*>& argv, int& exitStatus) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    Clock::time_point start = Clock::now();
    pid_t pid;
    std::vector<char*> args;
    for (const char* a : argv) {
        args.push_back(const_cast<char*>(a));
    }
    args.push_back(nullptr);
    int status = 0;
    exitStatus = -1;
    if (posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ) == 0 &&
        waitpid(pid, &status, 0) == pid && WIFEXITED(status)) {
        exitStatus = WEXITSTATUS(status);
    }
    double elapsed = millisecondsSince(start);
    posix_spawn_file_actions_destroy(&actions);
    return elapsed;
}

void printRow(const char* what, double zorvane, double floor) {
    printf("%-34s %9.3f ms %9.3f ms %7.2fx\n", what, zorvane, floor, zorvane / floor);
}

} // namespace

int main() {
    char pattern[] = "/tmp/zorvane-info-bench-XXXXXX";
    int fd = mkstemp(pattern);
    if (fd < 0) {
        perror("mkstemp");
        return 1;
    }
    close(fd);
    std::string path = pattern;
    if (!writeImage(path)) {
        perror("writing the image");
        std::remove(path.c_str());
        return 1;
    }

    std::vector<double> report, floor, program, cat;
    readLikeCat(path.c_str()); // warm the cache
    int infoStatus = 0, catStatus = 0;
    for (int round = 0; round < Rounds; ++round) {
        report.push_back(reportThroughStream(path.c_str()));
        floor.push_back(readLikeCat(path.c_str()));
        program.push_back(runProgram({ZORVANE_CLI, "info", path.c_str()}, infoStatus));
        cat.push_back(runProgram({"cat", path.c_str()}, catStatus));
    }
    std::remove(path.c_str());
    if (infoStatus != 0 || catStatus != 0) {
        fprintf(stderr, "info exited with %d, cat with %d\n", infoStatus, catStatus);
        return 1;
    }

    printf("64 Mbit image, warm cache, median of %d rounds\n", Rounds);
    printf("%-34s %12s %12s %8s\n", "", "Zorvane", "floor", "ratio");
    printRow("report alone vs read() 128 KiB", median(report), median(floor));
    printRow("zorvane-cli info vs cat > null", median(program), median(cat));
    return 0;
}

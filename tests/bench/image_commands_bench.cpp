// read, free and checksum beside their floors, as programs on generated images with a warm
// cache: free over a 64 Mbit image against a minimal C scan for runs of 00/FF
// (free_floor.c), checksum against cat FILE > /dev/null, and read and read --pointers on a
// 1 MiB and a 64 Mbit image (they read only what they show, so the two sizes take the
// same time). Prints the median of each and their ratio. Run by hand:
//   build/native/tests/bench/image_commands_bench [ROUNDS]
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

#ifndef ZORVANE_CLI
#error "ZORVANE_CLI must name the built program"
#endif
#ifndef ZORVANE_FREE_FLOOR
#error "ZORVANE_FREE_FLOOR must name the floor program"
#endif

extern char** environ;

namespace {

constexpr size_t LargeSize = 8 * 1024 * 1024; // 64 Mbit
constexpr size_t SmallSize = 1024 * 1024;
constexpr int DefaultRounds = 21;

using Clock = std::chrono::steady_clock;

// Varied bytes with stretches of 00 and FF of many lengths (free space as real images
// have it) and a LoROM header whose complement agrees.
std::vector<uint8_t> makeImage(size_t size) {
    std::vector<uint8_t> image(size);
    uint32_t state = 1;
    auto next = [&state]() {
        state = state * 1103515245u + 12345u;
        return state >> 8;
    };
    for (size_t at = 0; at < size;) {
        const size_t length = std::min<size_t>(size - at, 16 + next() % 4096);
        const uint32_t kind = next() % 10;
        for (size_t i = 0; i < length; i++)
            image[at + i] = kind == 0 ? 0x00 : kind == 1 ? 0xFF : static_cast<uint8_t>(next());
        at += length;
    }
    const size_t header = 0x7FC0;
    image[header + 0x15] = 0x20;
    image[header + 0x1C] = 0x5A; // complement A55A, checksum 5AA5
    image[header + 0x1D] = 0xA5;
    image[header + 0x1E] = 0xA5;
    image[header + 0x1F] = 0x5A;
    return image;
}

bool writeFile(const std::string& path, const std::vector<uint8_t>& bytes) {
    FILE* out = fopen(path.c_str(), "wb");
    if (out == nullptr)
        return false;
    const bool written = fwrite(bytes.data(), 1, bytes.size(), out) == bytes.size();
    return fclose(out) == 0 && written;
}

// Milliseconds one run takes, its output to /dev/null; negative when it did not exit with
// one of the statuses allowed (checksum exits 1 for a wrong pair).
double timeRun(const std::vector<std::string>& args, int allowedStatus = 0) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    std::vector<char*> argv;
    for (const std::string& arg : args)
        argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    const Clock::time_point start = Clock::now();
    pid_t pid;
    int status = 0;
    const bool ran = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ) == 0 &&
                     waitpid(pid, &status, 0) == pid && WIFEXITED(status) &&
                     (WEXITSTATUS(status) == 0 || WEXITSTATUS(status) == allowedStatus);
    const double elapsed = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    posix_spawn_file_actions_destroy(&actions);
    return ran ? elapsed : -1;
}

struct Row {
    const char* what;
    std::vector<std::string> zorvane;
    std::vector<std::string> floor;
    int allowedStatus;
    std::vector<double> zorvaneTimes, floorTimes;
};

double median(std::vector<double> times) {
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

} // namespace

int main(int argc, char** argv) {
    const int rounds = argc > 1 ? std::max(1, atoi(argv[1])) : DefaultRounds;
    char folder[] = "/tmp/zorvane-image-bench-XXXXXX";
    if (mkdtemp(folder) == nullptr) {
        perror("mkdtemp");
        return 1;
    }
    const std::string large = std::string(folder) + "/large.sfc";
    const std::string small = std::string(folder) + "/small.sfc";
    if (!writeFile(large, makeImage(LargeSize)) || !writeFile(small, makeImage(SmallSize))) {
        perror("writing the images");
        return 1;
    }
    const std::string cli = ZORVANE_CLI;
    std::vector<Row> rows = {
        {"free vs C scan (64 Mbit)", {cli, "free", large}, {ZORVANE_FREE_FLOOR, large}, 0, {}, {}},
        {"checksum vs cat (64 Mbit)", {cli, "checksum", large}, {"cat", large}, 1, {}, {}},
        {"read 256 bytes: 64 Mbit vs 1 MiB",
         {cli, "read", "--rom", large, "80:8000", "256"},
         {cli, "read", "--rom", small, "80:8000", "256"},
         0,
         {},
         {}},
        {"read --pointers=64: 64 Mbit vs 1 MiB",
         {cli, "read", "--rom", large, "--pointers=64", "80:9000"},
         {cli, "read", "--rom", small, "--pointers=64", "80:9000"},
         0,
         {},
         {}},
    };
    for (Row& row : rows) { // warm the cache and check that each runs
        if (timeRun(row.zorvane, row.allowedStatus) < 0 || timeRun(row.floor) < 0) {
            fprintf(stderr, "%s: a run failed\n", row.what);
            return 1;
        }
    }
    for (int round = 0; round < rounds; round++) {
        for (Row& row : rows) {
            row.zorvaneTimes.push_back(timeRun(row.zorvane, row.allowedStatus));
            row.floorTimes.push_back(timeRun(row.floor));
        }
    }
    std::remove(large.c_str());
    std::remove(small.c_str());
    rmdir(folder);

    printf("warm cache, median of %d rounds\n", rounds);
    printf("%-38s %12s %12s %8s\n", "", "Zorvane", "floor", "ratio");
    for (const Row& row : rows) {
        const double zorvane = median(row.zorvaneTimes), floor = median(row.floorTimes);
        printf("%-38s %9.3f ms %9.3f ms %7.2fx\n", row.what, zorvane, floor, zorvane / floor);
    }
    return 0;
}

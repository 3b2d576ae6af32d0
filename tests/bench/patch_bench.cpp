// `zorvane-cli patch` on generated 64 Mbit BPS patches, side by side with its floor, `cat`
// reading the same patch (and the source, where --source builds the target to count the
// changed bytes): both run as programs with standard output to /dev/null, turn about, and
// the table gives the median times and their ratio. Run by hand:
//   build/native/tests/bench/patch_bench [ROUNDS]
#include <spawn.h>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "tests/patch/patch_writers.h"

#ifndef ZORVANE_CLI
#error "ZORVANE_CLI must name the built program"
#endif

extern char** environ;

constexpr uint64_t RomSize = 8 * 1024 * 1024; // 64 Mbit
constexpr int DefaultRounds = 15;

// A whole-ROM translation: text and graphics rewritten in short runs between untouched
// stretches, some blocks moved (source copies) and repeated (target copies).
static Bytes translationPatch(uint32_t sourceCrc = 0) {
    BpsWriter writer(RomSize, RomSize, "<bench>whole-ROM translation</bench>");
    uint32_t x = 20240613;
    auto next = [&x]() {
        x = x * 1103515245u + 12345u;
        return x >> 8;
    };
    uint64_t output = 0;
    uint64_t sourcePosition = 0;
    uint64_t targetPosition = 0;
    while (output < RomSize) {
        const uint64_t length = std::min<uint64_t>(RomSize - output, 1 + next() % 128);
        const uint32_t pick = next() % 100;
        if (pick < 45) {
            writer.sourceRead(length);
        } else if (pick < 85 || output < length) {
            writer.targetRead(Bytes(length, static_cast<uint8_t>(next())));
        } else if (pick < 95) {
            const uint64_t from = next() % (RomSize - length);
            writer.sourceCopy(length,
                              static_cast<int64_t>(from) - static_cast<int64_t>(sourcePosition));
            sourcePosition = from + length;
        } else {
            const uint64_t from = next() % output;
            writer.targetCopy(length,
                              static_cast<int64_t>(from) - static_cast<int64_t>(targetPosition));
            targetPosition = from + length;
        }
        output += length;
    }
    return writer.end(sourceCrc);
}

// The image the translation is for: bytes of a few values, so many writes repeat one.
static Bytes sourceImage() {
    Bytes image(RomSize);
    for (uint64_t i = 0; i < RomSize; i++)
        image[i] = static_cast<uint8_t>((i * 7) >> 9);
    return image;
}

// Every byte rewritten: the patch is the whole 64 Mbit image in 64 KiB target reads.
static Bytes rewritePatch() {
    BpsWriter writer(RomSize, RomSize);
    for (uint64_t output = 0; output < RomSize; output += 0x10000)
        writer.targetRead(Bytes(0x10000, static_cast<uint8_t>(output >> 16)));
    return writer.end();
}

static bool writeFile(const std::string& path, const Bytes& bytes) {
    FILE* file = fopen(path.c_str(), "wb");
    if (file == nullptr)
        return false;
    const bool written = fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    return fclose(file) == 0 && written;
}

// Milliseconds one run takes, its standard output to /dev/null; negative when it failed.
static double timeRun(const std::vector<std::string>& args) {
    std::vector<char*> argv;
    for (const std::string& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    const int spawned = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0)
        return -1;
    int status = 0;
    waitpid(pid, &status, 0);
    const auto end = std::chrono::steady_clock::now();
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return -1;
    return std::chrono::duration<double, std::milli>(end - start).count();
}

static double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

int main(int argc, char** argv) {
    const int rounds = argc > 1 ? std::max(1, atoi(argv[1])) : DefaultRounds;
    char folder[] = "/tmp/zorvane-patch-bench-XXXXXX";
    if (mkdtemp(folder) == nullptr) {
        perror("mkdtemp");
        return 1;
    }
    struct Row {
        const char* name;
        Bytes bytes;
        bool withSource;
    };
    const Bytes source = sourceImage();
    const std::string sourcePath = std::string(folder) + "/game.sfc";
    if (!writeFile(sourcePath, source)) {
        fprintf(stderr, "cannot write %s\n", sourcePath.c_str());
        return 1;
    }
    const Row rows[] = {{"translation", translationPatch(), false},
                        {"rewrite", rewritePatch(), false},
                        {"--source", translationPatch(referenceCrc32(source)), true}};

    printf("%-12s %10s %12s %9s %7s %11s\n", "64 Mbit BPS", "patch", "zorvane-cli", "cat", "ratio",
           "patch MB/s");
    int status = 0;
    for (const Row& row : rows) {
        const std::string path = std::string(folder) + "/" + row.name + ".bps";
        if (!writeFile(path, row.bytes)) {
            fprintf(stderr, "cannot write %s\n", path.c_str());
            status = 1;
            break;
        }
        std::vector<std::string> zorvane = {ZORVANE_CLI, "patch", "-t", "exhirom", "--no-header"};
        std::vector<std::string> cat = {"cat", path};
        if (row.withSource) {
            zorvane.insert(zorvane.end(), {"--source", sourcePath});
            cat.push_back(sourcePath);
        }
        zorvane.push_back(path);
        timeRun(cat); // the patch into the page cache for both
        std::vector<double> zorvaneTimes, catTimes;
        for (int i = 0; i < rounds; i++) {
            zorvaneTimes.push_back(timeRun(zorvane));
            catTimes.push_back(timeRun(cat));
        }
        const double z = median(zorvaneTimes);
        const double c = median(catTimes);
        if (*std::min_element(zorvaneTimes.begin(), zorvaneTimes.end()) < 0 ||
            *std::min_element(catTimes.begin(), catTimes.end()) < 0) {
            fprintf(stderr, "a run failed on %s\n", path.c_str());
            status = 1;
        }
        printf("%-12s %8.2fMB %10.2fms %7.2fms %6.1fx %11.0f\n", row.name, row.bytes.size() / 1e6,
               z, c, z / c, row.bytes.size() / 1e3 / z);
        remove(path.c_str());
    }
    remove(sourcePath.c_str());
    rmdir(folder);
    return status;
}

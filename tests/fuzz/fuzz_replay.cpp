// Replays a corpus through a fuzz target without libFuzzer, so the seeds run as a plain
// test in every native tree (g++ included): the empty input first, as libFuzzer does,
// then every file named on the command line or found in a folder named there, in name
// order. A target reports a broken invariant by aborting. Reads files only.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <system_error>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace fs = std::filesystem;

constexpr int ExitNoInput = 2;

static bool collect(const char* argument, std::vector<fs::path>& files) {
    std::error_code error;
    const fs::path path(argument);
    if (fs::is_regular_file(path, error)) {
        files.push_back(path);
        return true;
    }
    if (!fs::is_directory(path, error))
        return false;
    for (const fs::directory_entry& entry : fs::directory_iterator(path, error)) {
        if (entry.is_regular_file(error))
            files.push_back(entry.path());
    }
    return !error;
}

int main(int argc, char** argv) {
    std::vector<fs::path> files;
    for (int i = 1; i < argc; ++i) {
        if (!collect(argv[i], files)) {
            fprintf(stderr, "no corpus at %s\n", argv[i]);
            return ExitNoInput;
        }
    }
    if (files.empty()) {
        fprintf(stderr, "no input to replay\n");
        return ExitNoInput;
    }
    std::sort(files.begin(), files.end());

    LLVMFuzzerTestOneInput(nullptr, 0);
    for (const fs::path& file : files) {
        std::ifstream in(file, std::ios::binary);
        const std::vector<char> bytes((std::istreambuf_iterator<char>(in)),
                                      std::istreambuf_iterator<char>());
        // An exact-size heap copy, so a read past the input's end is seen by a sanitizer.
        std::vector<uint8_t> input(bytes.begin(), bytes.end());
        LLVMFuzzerTestOneInput(input.empty() ? nullptr : input.data(), input.size());
    }
    printf("replayed %zu inputs\n", files.size() + 1);
    return 0;
}

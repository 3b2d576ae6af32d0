// A test fixture with a temporary folder of its own, removed with all it holds after each
// test, and a writer for the files a test puts there. Shared by the program tests of every
// area (POSIX only).
#pragma once

#include <gtest/gtest.h>

#include <stdlib.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

class ScratchFolder : public testing::Test {
  protected:
    void SetUp() override {
        char pattern[] = "/tmp/zorvane-test-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir = pattern;
    }
    void TearDown() override {
        if (dir.empty())
            return;
        std::error_code ignored;
        std::filesystem::remove_all(dir, ignored);
    }

    // Writes bytes to the file name in the folder; its path.
    std::string write(const std::string& name, const std::vector<uint8_t>& bytes) {
        const std::string path = dir + "/" + name;
        FILE* out = std::fopen(path.c_str(), "wb");
        EXPECT_NE(out, nullptr) << path;
        if (out != nullptr) {
            if (!bytes.empty()) {
                EXPECT_EQ(std::fwrite(bytes.data(), 1, bytes.size(), out), bytes.size());
            }
            std::fclose(out);
        }
        return path;
    }

    std::string dir;
};

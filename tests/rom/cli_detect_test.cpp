// zorvane-cli detect as a program (native tree): output, JSON records, errors and exit
// statuses on generated image files.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "tests/rom/rom_test_images.h"

#ifndef ZORVANE_CLI
#error "ZORVANE_CLI must name the built program"
#endif

namespace {

struct RunResult {
    // Stays -1 when the pipe can't be made or the program doesn't exit normally, so it never
    // equals a real exit status.
    int status = -1;
    std::string out;
    std::string err;
};

// Reads until end of file, which a pipe reports only once every copy of its write end is closed.
// Takes over fd and closes it.
std::string drain(int fd) {
    std::string text;
    char buffer[4096];
    ssize_t count;
    while ((count = read(fd, buffer, sizeof buffer)) > 0) {
        text.append(buffer, static_cast<size_t>(count));
    }
    close(fd);
    return text;
}

// Runs the program; its standard error goes to a file so neither pipe can fill up.
RunResult run(const std::vector<std::string>& args, const std::string& errorFile) {
    int out[2];
    if (pipe(out) != 0) {
        return {};
    }
    pid_t pid = fork();
    if (pid == 0) {
        FILE* err = fopen(errorFile.c_str(), "w");
        // The child's standard output becomes the pipe and its standard error the file. The
        // original pipe descriptors are closed afterwards, as descriptor 1 now holds the write
        // end.
        dup2(out[1], 1);
        dup2(fileno(err), 2);
        close(out[0]);
        close(out[1]);
        // The pointers refer to strings owned by args, which outlive the execv call. The casts are
        // needed only because execv takes char* const[]; it doesn't modify the strings.
        std::vector<char*> argv{const_cast<char*>(ZORVANE_CLI), const_cast<char*>("detect")};
        for (const std::string& a : args) {
            argv.push_back(const_cast<char*>(a.c_str()));
        }
        argv.push_back(nullptr);
        execv(ZORVANE_CLI, argv.data());
        // Reached only when execv fails. _exit skips the exit handlers and stdio flushing that the
        // child inherited from the test process.
        _exit(127);
    }
    // The parent's own write end has to go first, or drain would wait forever for end of file.
    close(out[1]);
    RunResult result;
    // Drained before waitpid: a child with more output than the pipe holds would block on writing
    // while the parent waited for it to exit.
    result.out = drain(out[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    FILE* err = fopen(errorFile.c_str(), "r");
    if (err) {
        char buffer[4096];
        size_t count;
        while ((count = fread(buffer, 1, sizeof buffer, err)) > 0) {
            result.err.append(buffer, count);
        }
        fclose(err);
    }
    return result;
}

// Gives each test its own temporary directory. Files made through write() are listed in files,
// since rmdir in TearDown succeeds only on an empty directory.
class CliDetect : public testing::Test {
  protected:
    void SetUp() override {
        // A writable array, because mkdtemp replaces the X characters in place.
        char pattern[] = "/tmp/zorvane-detect-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir = pattern;
    }
    void TearDown() override {
        for (const std::string& file : files) {
            std::remove(file.c_str());
        }
        // run() creates this file itself, so it is not in files.
        std::remove((dir + "/stderr").c_str());
        rmdir(dir.c_str());
    }
    std::string write(const std::string& name, const std::vector<uint8_t>& bytes) {
        std::string path = dir + "/" + name;
        FILE* out = std::fopen(path.c_str(), "wb");
        EXPECT_NE(out, nullptr);
        // An empty vector may have a null data(), so fwrite is skipped and the file stays at zero
        // bytes.
        if (!bytes.empty()) {
            EXPECT_EQ(std::fwrite(bytes.data(), 1, bytes.size(), out), bytes.size());
        }
        std::fclose(out);
        files.push_back(path);
        return path;
    }
    // Every call reuses the same error file; run() opens it with "w", so text from an earlier call
    // is gone.
    RunResult detect(const std::vector<std::string>& args) { return run(args, dir + "/stderr"); }

    std::string dir;
    std::vector<std::string> files;
};

const char Sa1Line[] = "SA-1 ROM Detected! This game uses the SA-1 MMC chip, which can use bank "
                       "switching to change which parts of the ROM are accessed for a given bank. "
                       "Address conversion may not always be accurate.\n";
const char Sdd1Line[] = "S-DD1 ROM Detected! This game uses the S-DD1 MMC chip, which can use "
                        "bank switching to change which parts of the ROM are accessed for a given "
                        "bank. Address conversion may not be accurate.\n";

TEST_F(CliDetect, PrintsTypeHeaderAndNotice) {
    struct Case {
        const char* name;
        uint32_t size;
        HeaderSpec header;
        std::string plain;
        const char* type;
        // The JSON text with its quotes included; nullptr stands for a JSON null.
        const char* notice;
    };
    // The images with a copier header are 0x200 bytes longer and have their internal header
    // shifted as much: 0x81D5 is 0x7FD5 + 0x200.
    const Case cases[] = {
        {"lorom.smc", 0x80200, passingHeader(0x81D5, 0x20), "lorom header\n", "lorom", nullptr},
        {"upper.sfc", 0x100000, passingHeader(0x7FD5, 0x30), "lorom-upper no-header\n",
         "lorom-upper", nullptr},
        {"hirom.sfc", 0x400000, passingHeader(0xFFD5, 0x31), "hirom no-header\n", "hirom", nullptr},
        {"exlorom.sfc", 0x600000, passingHeader(0x7FD5, 0x20), "exlorom no-header\n", "exlorom",
         nullptr},
        {"exhirom.smc", 0x600200, passingHeader(0x101D5, 0x25), "exhirom header\n", "exhirom",
         nullptr},
        {"sa1.sfc", 0x200000, passingHeader(0x7FD5, 0x23),
         std::string("hirom no-header\n") + Sa1Line, "hirom", "\"SA-1\""},
        {"sdd1.sfc", 0x400000, passingHeader(0x7FD5, 0x32),
         std::string("hirom no-header\n") + Sdd1Line, "hirom", "\"S-DD1\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string path = write(c.name, makeImage(c.size, c.header));
        RunResult plain = detect({path});
        EXPECT_EQ(plain.status, 0);
        EXPECT_EQ(plain.out, c.plain);
        EXPECT_EQ(plain.err, "");

        RunResult json = detect({"--json", path});
        EXPECT_EQ(json.status, 0);
        // Bit 9 is set in 0x80200 and 0x600200 but clear in the sizes that are multiples of 0x400.
        bool header = c.size & 0x200;
        EXPECT_EQ(json.out, "{\"file\":\"" + path + "\",\"header\":" + (header ? "true" : "false") +
                                ",\"type\":\"" + c.type + "\",\"notice\":" +
                                (c.notice ? c.notice : "null") + ",\"error\":null}\n");
    }
}

// Plain mode reports on standard error and leaves standard output empty; JSON mode does the
// reverse, with the error inside the record. Both exit with 1.
TEST_F(CliDetect, FailuresExitWithOne) {
    const char Unknown[] = "Cannot determine ROM memory map type.";
    const char CannotOpen[] = "Could not access ROM!";
    struct Case {
        std::string path;
        const char* header;
        const char* error;
    };
    // 0x7FFFF also has bit 9 set, hence "true" for the short image. Files that can't be read as
    // images report "false".
    const Case cases[] = {
        {write("empty.smc", {}), "false", Unknown},
        // Bit 9 of the size says "copier header", but the header sits unshifted.
        {write("shifted.smc", makeImage(0x80200, passingHeader(0x7FD5, 0x20))), "true", Unknown},
        {write("short.smc", makeImage(0x7FFFF, passingHeader(0x7FD5, 0x20))), "true", Unknown},
        {dir + "/missing.smc", "false", CannotOpen},
        {dir, "false", CannotOpen}, // a directory is no image
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        RunResult plain = detect({c.path});
        EXPECT_EQ(plain.status, 1);
        EXPECT_EQ(plain.out, "");
        EXPECT_EQ(plain.err, "zorvane-cli: " + c.path + ": " + c.error + "\n");

        // Here the option follows the path, while the test above puts it first; both orders must
        // work.
        RunResult json = detect({c.path, "--json"});
        EXPECT_EQ(json.status, 1);
        EXPECT_EQ(json.err, "");
        EXPECT_EQ(json.out, "{\"file\":\"" + c.path + "\",\"header\":" + c.header +
                                ",\"type\":null,\"notice\":null,\"error\":\"" + c.error + "\"}\n");
    }
}

TEST_F(CliDetect, FileNamesAreEscapedAndMayFollowDoubleDash) {
    std::string path = write("-we\"ird\\.smc", makeImage(0x80000, passingHeader(0x7FD5, 0x20)));
    RunResult json = detect({"--json", "--", path});
    EXPECT_EQ(json.status, 0);
    // The expected JSON puts a backslash before the quote and doubles the backslash in the name.
    std::string escaped = dir + "/-we\\\"ird\\\\.smc";
    EXPECT_EQ(json.out, "{\"file\":\"" + escaped +
                            "\",\"header\":false,\"type\":\"lorom\",\"notice\":null,\"error\":"
                            "null}\n");

    std::string dashed = dir + "/-x.smc";
    // Listed before the rename so TearDown removes the new name; removing the old one then simply
    // fails.
    files.push_back(dashed);
    std::rename(path.c_str(), dashed.c_str());
    char previous[4096];
    ASSERT_NE(getcwd(previous, sizeof previous), nullptr);
    // The argument must itself begin with a dash, which needs a relative name. The forked child
    // inherits this directory, so a relative ZORVANE_CLI would no longer resolve; the error file's
    // path is absolute.
    ASSERT_EQ(chdir(dir.c_str()), 0);
    EXPECT_EQ(detect({"--", "-x.smc"}).out, "lorom no-header\n");
    EXPECT_EQ(detect({"-x.smc"}).status, 2); // without "--" it is an option
    // The working directory belongs to the whole process, so later tests would otherwise start in
    // a removed directory.
    ASSERT_EQ(chdir(previous), 0);
}

TEST_F(CliDetect, UsageErrorsExitWithTwo) {
    std::string path = write("a.smc", makeImage(0x80000, passingHeader(0x7FD5, 0x20)));
    // In order: no arguments, an option without a file, two files, and an unknown option with a
    // valid file.
    const std::vector<std::string> cases[] = {{}, {"--json"}, {path, path}, {"--raw", path}};
    for (const std::vector<std::string>& args : cases) {
        RunResult result = detect(args);
        EXPECT_EQ(result.status, 2);
        EXPECT_EQ(result.out, "");
        // Only the prefix is checked, so the wording of usage messages can change freely.
        EXPECT_NE(result.err.find("zorvane-cli: "), std::string::npos);
    }
}

} // namespace

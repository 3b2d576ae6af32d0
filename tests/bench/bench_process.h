// Runs a benchmark's programs as child processes: standard input from a file, output to a
// file, the CPU time and peak resident memory each took, the best of several runs, and a
// byte-for-byte comparison of two outputs. Shared by the benchmarks that run zorvane-cli
// beside a floor program.
#pragma once

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/time.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

constexpr int Runs = 5;

struct Measure {
    double cpuSeconds;
    long peakKilobytes;
};

// Runs argv with stdin from inputPath and stdout to outputPath; false when it failed.
inline bool runProgram(const std::vector<const char*>& argv, const std::string& inputPath,
                       const char* outputPath, Measure& measure) {
    const pid_t pid = fork();
    if (pid == 0) {
        const int in = open(inputPath.c_str(), O_RDONLY);
        const int out = open(outputPath, O_WRONLY | O_CREAT | O_TRUNC, 0600);
        dup2(in, 0);
        dup2(out, 1);
        close(in);
        close(out);
        std::vector<char*> args;
        for (const char* a : argv)
            args.push_back(const_cast<char*>(a));
        args.push_back(nullptr);
        execv(args[0], args.data());
        _exit(127);
    }
    int status = 0;
    rusage usage = {};
    if (wait4(pid, &status, 0, &usage) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return false;
    measure.cpuSeconds = usage.ru_utime.tv_sec + usage.ru_utime.tv_usec / 1e6 +
                         usage.ru_stime.tv_sec + usage.ru_stime.tv_usec / 1e6;
    measure.peakKilobytes = usage.ru_maxrss;
    return true;
}

inline bool best(const std::vector<const char*>& argv, const std::string& input, Measure& out) {
    out = {1e9, 0};
    for (int i = 0; i < Runs; i++) {
        Measure m;
        if (!runProgram(argv, input, "/dev/null", m))
            return false;
        if (m.cpuSeconds < out.cpuSeconds)
            out.cpuSeconds = m.cpuSeconds;
        if (m.peakKilobytes > out.peakKilobytes)
            out.peakKilobytes = m.peakKilobytes;
    }
    return true;
}

inline bool sameFiles(const std::string& a, const std::string& b) {
    FILE* x = fopen(a.c_str(), "rb");
    FILE* y = fopen(b.c_str(), "rb");
    bool same = x != nullptr && y != nullptr;
    while (same) {
        const int c = fgetc(x);
        same = c == fgetc(y);
        if (c == EOF)
            break;
    }
    if (x)
        fclose(x);
    if (y)
        fclose(y);
    return same;
}

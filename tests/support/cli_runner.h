// Runs the built zorvane-cli (ZORVANE_CLI) as a child process for the program tests of every
// area: its standard input fed from a string while both outputs are collected, or taken from
// a descriptor or file the caller chooses (a generator's pipe, a file, a device, or none at
// all), optionally in another working folder.
#pragma once

#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <string>
#include <vector>

#ifndef ZORVANE_CLI
#error "ZORVANE_CLI must name the built program"
#endif

struct RunResult {
    int status = -1; // the exit status, -1 when the program did not exit (a signal)
    std::string out;
    std::string err;
};

struct Child {
    pid_t pid = -1;
    int in = -1, out = -1, err = -1;
};

constexpr int StreamPipe = -1;                  // a pipe to or from the caller
constexpr int StreamClosed = -2;                // the program starts with the stream closed
constexpr unsigned RunnerHangGuardSeconds = 60; // a program that waits forever dies by SIGALRM

// Starts the program, in the working folder directory unless it is null. input and output:
// StreamPipe, StreamClosed, or a descriptor for the program's standard input or output (the
// caller keeps its own copy).
inline Child spawn(const std::vector<std::string>& args, int input = StreamPipe,
                   int output = StreamPipe, const char* directory = nullptr) {
    int in[2] = {-1, -1}, out[2] = {-1, -1}, err[2];
    if ((input == StreamPipe && pipe(in) != 0) || (output == StreamPipe && pipe(out) != 0) ||
        pipe(err) != 0)
        return {};
    Child child;
    child.pid = fork();
    if (child.pid == 0) {
        alarm(RunnerHangGuardSeconds); // survives exec
        if (directory != nullptr && chdir(directory) != 0)
            _exit(127);
        const int inputFd = input == StreamPipe ? in[0] : input;
        const int outputFd = output == StreamPipe ? out[1] : output;
        if (inputFd >= 0)
            dup2(inputFd, 0);
        if (outputFd >= 0)
            dup2(outputFd, 1);
        dup2(err[1], 2);
        for (int fd : {in[0], in[1], out[0], out[1], err[0], err[1], input, output})
            if (fd > 2)
                close(fd);
        if (input == StreamClosed)
            close(0);
        if (output == StreamClosed)
            close(1);
        std::vector<char*> argv;
        argv.push_back(const_cast<char*>(ZORVANE_CLI));
        for (const std::string& a : args)
            argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        execv(ZORVANE_CLI, argv.data());
        _exit(127);
    }
    for (int fd : {in[0], out[1], err[1]})
        if (fd >= 0)
            close(fd);
    child.in = in[1];
    child.out = out[0];
    child.err = err[0];
    return child;
}

inline int finish(Child& child) {
    int status = 0;
    while (waitpid(child.pid, &status, 0) < 0 && errno == EINTR) {
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Writes input to the program (closing its standard input after it, at once when it is
// empty), collects what it writes until it closes both outputs, then waits for it.
inline RunResult collect(Child& child, const std::string& input = "") {
    RunResult result;
    size_t written = 0;
    if (child.in >= 0 && input.empty()) {
        close(child.in);
        child.in = -1;
    }
    while (child.out >= 0 || child.err >= 0) {
        pollfd fds[3] = {{child.out, POLLIN, 0}, {child.err, POLLIN, 0}, {child.in, POLLOUT, 0}};
        if (poll(fds, 3, -1) < 0) {
            if (errno == EINTR)
                continue;
            break;
        }
        char buffer[65536];
        for (int i = 0; i < 2; i++) {
            int& fd = i == 0 ? child.out : child.err;
            if (fd >= 0 && (fds[i].revents & (POLLIN | POLLHUP))) {
                const ssize_t n = read(fd, buffer, sizeof buffer);
                if (n <= 0) {
                    close(fd);
                    fd = -1;
                } else {
                    (i == 0 ? result.out : result.err).append(buffer, n);
                }
            }
        }
        if (child.in >= 0 && (fds[2].revents & (POLLOUT | POLLERR))) {
            // POLLOUT promises room for PIPE_BUF bytes; more could block this side while
            // the program waits for room on its own outputs.
            const size_t left = input.size() - written;
            const ssize_t n =
                write(child.in, input.data() + written, left < PIPE_BUF ? left : PIPE_BUF);
            if (n > 0)
                written += n;
            if (n <= 0 || written == input.size()) {
                close(child.in);
                child.in = -1;
            }
        }
    }
    if (child.in >= 0)
        close(child.in);
    result.status = finish(child);
    return result;
}

// Runs the program with the given standard input and collects both outputs.
inline RunResult run(const std::vector<std::string>& args, const std::string& input = "") {
    Child child = spawn(args);
    if (child.pid <= 0)
        return RunResult();
    return collect(child, input);
}

// Runs the program with its standard input and output as given (see spawn) and collects
// what it writes through the remaining pipes.
inline RunResult runWith(const std::vector<std::string>& args, int input, int output) {
    Child child = spawn(args, input, output);
    if (child.pid <= 0)
        return RunResult();
    return collect(child);
}

// Runs the program in the working folder directory, with the given standard input.
inline RunResult runIn(const std::string& directory, const std::vector<std::string>& args,
                       const std::string& input = "") {
    Child child = spawn(args, StreamPipe, StreamPipe, directory.c_str());
    if (child.pid <= 0)
        return RunResult();
    return collect(child, input);
}

// Runs the program with the file at inputPath as its standard input.
inline RunResult runFrom(const std::string& inputPath, const std::vector<std::string>& args) {
    const int input = open(inputPath.c_str(), O_RDONLY);
    if (input < 0)
        return RunResult();
    RunResult result = runWith(args, input, StreamPipe);
    close(input);
    return result;
}

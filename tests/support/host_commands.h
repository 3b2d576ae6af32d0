// Runs programs of the host system (xdotool, xclip, import) from a test program under Wine,
// as a person's input devices and tools act on the X display. Wine starts a Unix program
// from CreateProcess but gives no handle to wait on, so each command runs under /bin/sh,
// which writes its exit status to a file in the caller's scratch folder once it ends.
// Every command has a time limit of its own. Header only; touches that folder only.
#pragma once

#include <windows.h>

#include <cstdio>
#include <string>

#include "tests/support/test_paths.h"
#include "tests/support/window_wait.h"

constexpr int HostCommandSeconds = 20;
constexpr DWORD HostWaitMs = 25000;

struct HostShell {
    std::string folder; // a host path, with no blanks or quotes
    int next = 0;

    // Runs `command` (a host command line without double quotes); true when it ran in
    // time and exited with 0.
    bool run(const std::string& command) {
        const std::string status = folder + "/host-" + std::to_string(next++) + ".status";
        const std::string line = "/bin/sh -c \"timeout " + std::to_string(HostCommandSeconds) +
                                 " " + command + " >/dev/null 2>&1; echo $? >" + status +
                                 ".part; mv " + status + ".part " + status + "\"";
        STARTUPINFOA startup = {};
        startup.cb = sizeof startup;
        PROCESS_INFORMATION process = {};
        std::string mutableLine = line;
        if (!CreateProcessA(nullptr, &mutableLine[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                            &startup, &process))
            return false;
        CloseHandle(process.hThread);
        CloseHandle(process.hProcess);
        const std::wstring path = windowsPath(status.c_str());
        int code = -1;
        waitUntil(
            [&] {
                FILE* in = _wfopen(path.c_str(), L"r");
                if (!in)
                    return false;
                if (std::fscanf(in, "%d", &code) != 1)
                    code = -1;
                std::fclose(in);
                return true;
            },
            HostWaitMs);
        DeleteFileW(path.c_str());
        return code == 0;
    }
};

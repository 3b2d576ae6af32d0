// Window start-up benchmark, run by hand under Wine: starts Zorvane.exe and the bare dialog
// (the floor: the same two edit fields, nothing else) by turns, times each from
// CreateProcess to its first visible top-level window, then, once it waits for input, reads
// its resident memory (VmRSS) and private memory (RssAnon: resident pages of its own, no
// file or shared ones) from the host's /proc, seen through drive Z: (Wine's own counters
// leave the private figure at zero), closes it, and prints the medians and Zorvane's
// ratios. Windows console program; touches only the processes it starts and Zorvane's
// settings key in the prefix it runs in.
//
//   window_start_bench [RUNS [ZORVANE_EXE [FLOOR_EXE]]]
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <string>
#include <vector>

#include "tests/support/test_paths.h"

#ifndef ZORVANE_EXE
#error "ZORVANE_EXE names the program measured"
#endif
#ifndef BARE_DIALOG_EXE
#error "BARE_DIALOG_EXE names the floor"
#endif

namespace {

const wchar_t* const SettingsKey = L"Software\\Quillfen\\Zorvane\\Settings";
const int DefaultRuns = 15;
const int WarmUpRuns = 1;   // per program, not counted: page cache and registry settle
const DWORD WaitMs = 20000; // any single step that takes longer is a failure
const DWORD SettleMs = 300; // after input-idle, for the first paint to finish
const DWORD CloseWaitMs = 10000;
const size_t StatusBytes = 8192;
const size_t CmdlineBytes = 4096;

struct Sample {
    double startMs;
    long residentKb;
    long privateKb;
};

struct Program {
    const char* name;
    std::wstring path;
    std::vector<Sample> samples;
};

// A path in one comparable form: drive Z: dropped, forward slashes, lower case.
std::string comparablePath(const std::string& path) {
    std::string out;
    size_t from = 0;
    if (path.size() >= 2 && (path[0] == 'Z' || path[0] == 'z') && path[1] == ':')
        from = 2;
    for (size_t i = from; i < path.size(); ++i) {
        char c = path[i] == '\\' ? '/' : path[i];
        out.push_back(c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c);
    }
    return out;
}

std::string narrow(const std::wstring& text) {
    char buffer[MAX_PATH * 4] = {};
    WideCharToMultiByte(CP_UTF8, 0, text.c_str(), -1, buffer, sizeof buffer, nullptr, nullptr);
    return buffer;
}

// Reads a whole small file (the /proc files report size 0, so read until the end).
size_t readSmallFile(const wchar_t* path, char* buffer, size_t capacity) {
    HANDLE file = CreateFileW(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                              OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return 0;
    size_t total = 0;
    DWORD got = 0;
    while (
        total + 1 < capacity &&
        ReadFile(file, buffer + total, static_cast<DWORD>(capacity - 1 - total), &got, nullptr) &&
        got > 0)
        total += got;
    buffer[total] = 0;
    CloseHandle(file);
    return total;
}

// The host process id of the Wine process running `program`: its command line starts with
// the program's path, in the host's or in Wine's form. Zero when none is found.
unsigned long hostProcessId(const std::wstring& program) {
    const std::string wanted = comparablePath(narrow(program));
    WIN32_FIND_DATAW entry;
    HANDLE search = FindFirstFileW(L"Z:\\proc\\*", &entry);
    if (search == INVALID_HANDLE_VALUE)
        return 0;
    unsigned long found = 0;
    do {
        wchar_t* end = nullptr;
        unsigned long pid = wcstoul(entry.cFileName, &end, 10);
        if (pid == 0 || *end != 0)
            continue;
        std::wstring path = std::wstring(L"Z:\\proc\\") + entry.cFileName + L"\\cmdline";
        char cmdline[CmdlineBytes];
        if (readSmallFile(path.c_str(), cmdline, sizeof cmdline) == 0)
            continue;
        if (comparablePath(cmdline) == wanted) // the first NUL ends the program's path
            found = pid;
    } while (!found && FindNextFileW(search, &entry));
    FindClose(search);
    return found;
}

long statusField(const char* status, const char* name) {
    const char* at = strstr(status, name);
    return at ? strtol(at + strlen(name), nullptr, 10) : -1;
}

struct Search {
    DWORD process;
    HWND found;
};

BOOL CALLBACK findVisible(HWND window, LPARAM param) {
    Search* s = reinterpret_cast<Search*>(param);
    DWORD process = 0;
    GetWindowThreadProcessId(window, &process);
    if (process == s->process && IsWindowVisible(window)) {
        s->found = window;
        return FALSE;
    }
    return TRUE;
}

double elapsedMs(const LARGE_INTEGER& from, const LARGE_INTEGER& frequency) {
    LARGE_INTEGER now;
    QueryPerformanceCounter(&now);
    return double(now.QuadPart - from.QuadPart) * 1000.0 / double(frequency.QuadPart);
}

// One start of the program; false (with a line on standard error) when any step fails.
bool measureStart(const std::wstring& program, Sample* sample) {
    LARGE_INTEGER frequency, started;
    QueryPerformanceFrequency(&frequency);
    std::wstring command = L"\"" + program + L"\"";
    STARTUPINFOW startup = {};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process = {};
    QueryPerformanceCounter(&started);
    if (!CreateProcessW(program.c_str(), &command[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                        &startup, &process)) {
        fprintf(stderr, "cannot start %s (error %lu)\n", narrow(program).c_str(), GetLastError());
        return false;
    }
    Search search = {process.dwProcessId, nullptr};
    while (!search.found && elapsedMs(started, frequency) < WaitMs &&
           WaitForSingleObject(process.hProcess, 0) == WAIT_TIMEOUT) {
        EnumWindows(findVisible, reinterpret_cast<LPARAM>(&search));
        if (!search.found)
            Sleep(1);
    }
    sample->startMs = elapsedMs(started, frequency);

    bool ok = search.found != nullptr;
    if (ok) {
        WaitForInputIdle(process.hProcess, WaitMs);
        Sleep(SettleMs);
        char status[StatusBytes] = {};
        const unsigned long pid = hostProcessId(program);
        wchar_t path[64];
        swprintf(path, 64, L"Z:\\proc\\%lu\\status", pid);
        ok = pid != 0 && readSmallFile(path, status, sizeof status) > 0;
        sample->residentKb = statusField(status, "VmRSS:");
        sample->privateKb = statusField(status, "RssAnon:");
        ok = ok && sample->residentKb > 0 && sample->privateKb > 0;
        if (!ok)
            fprintf(stderr, "no memory figures for %s\n", narrow(program).c_str());
        PostMessageW(search.found, WM_CLOSE, 0, 0);
    } else {
        fprintf(stderr, "no visible window from %s\n", narrow(program).c_str());
    }
    if (WaitForSingleObject(process.hProcess, CloseWaitMs) != WAIT_OBJECT_0) {
        TerminateProcess(process.hProcess, 1);
        WaitForSingleObject(process.hProcess, CloseWaitMs);
    }
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return ok;
}

template <typename Value> double median(std::vector<Value> values) {
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n % 2 ? double(values[n / 2]) : (double(values[n / 2 - 1]) + double(values[n / 2])) / 2;
}

struct Medians {
    double startMs, residentMb, privateMb;
};

Medians mediansOf(const Program& program) {
    std::vector<double> start;
    std::vector<long> resident, priv;
    for (const Sample& s : program.samples) {
        start.push_back(s.startMs);
        resident.push_back(s.residentKb);
        priv.push_back(s.privateKb);
    }
    return {median(start), median(resident) / 1024.0, median(priv) / 1024.0};
}

} // namespace

int main(int argc, char** argv) {
    const int runs = argc > 1 ? atoi(argv[1]) : DefaultRuns;
    if (runs < 1) {
        fprintf(stderr, "usage: window_start_bench [RUNS [ZORVANE_EXE [FLOOR_EXE]]]\n");
        return 2;
    }
    Program zorvane = {"Zorvane", windowsPath(argc > 2 ? argv[2] : ZORVANE_EXE), {}};
    Program bare = {"bare dialog", windowsPath(argc > 3 ? argv[3] : BARE_DIALOG_EXE), {}};
    Program* order[] = {&bare, &zorvane};
    // Every run then starts as the second run of a new user does: the warm-up run stores
    // the first-run settings (the Expanded layout) and each later run finds them.
    RegDeleteKeyW(HKEY_CURRENT_USER, SettingsKey);

    // Alternating starts share whatever drifts on the machine; the warm-up runs are dropped.
    for (int round = 0; round < WarmUpRuns + runs; ++round) {
        for (Program* program : order) {
            Sample sample;
            if (!measureStart(program->path, &sample))
                return 1;
            if (round >= WarmUpRuns)
                program->samples.push_back(sample);
        }
    }

    const Medians z = mediansOf(zorvane);
    const Medians f = mediansOf(bare);
    printf("window start-up under Wine, median of %d starts each\n", runs);
    printf("%-12s %14s %14s %14s\n", "", "to window ms", "resident MB", "private MB");
    printf("%-12s %14.1f %14.1f %14.1f\n", bare.name, f.startMs, f.residentMb, f.privateMb);
    printf("%-12s %14.1f %14.1f %14.1f\n", zorvane.name, z.startMs, z.residentMb, z.privateMb);
    printf("%-12s %13.2fx %13.2fx %13.2fx\n", "ratio", z.startMs / f.startMs,
           z.residentMb / f.residentMb, z.privateMb / f.privateMb);
    return 0;
}

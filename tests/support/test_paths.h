// Paths for the test programs: a file name in the temporary folder, and (Windows) a build
// path given in the host's form as the Wine program sees it. Header only.
#pragma once

#include <cstdlib>
#include <string>

// `name` in the folder of TMPDIR (or TEMP on Windows), else in the current folder.
inline std::string tempPath(const char* name) {
    const char* dir = std::getenv("TMPDIR");
#ifdef _WIN32
    if (!dir) {
        dir = std::getenv("TEMP");
    }
    std::string separator = "\\";
#else
    std::string separator = "/";
#endif
    if (!dir) {
        dir = ".";
    }
    return std::string(dir) + separator + name;
}

#ifdef _WIN32
// Build paths arrive in the host's form; Wine shows the host's root as drive Z:.
inline std::wstring windowsPath(const char* path) {
    std::wstring out;
    if (path[0] == '/') {
        out = L"Z:";
    }
    for (const char* p = path; *p; ++p) {
        out.push_back(*p == '/' ? L'\\' : static_cast<wchar_t>(*p));
    }
    return out;
}
#endif

// The self-integrity check: reads the running executable and compares the PE checksum
// stored in it with the one computed on its bytes. Reads only the program's own file.
#include "ui/self_check.h"

#include <windows.h>
#include <cstdio>
#include <cstdlib>

#include "text/file_calls.h"
#include "text/text_convert.h"
#include "text/utf8_text.h"
#include "ui/pe_checksum.h"

constexpr DWORD ModulePathChars = 32768;          // the longest path the platform gives
constexpr long MaxImageSize = 256L * 1024 * 1024; // far above any build of the program

static WideChar modulePathWide[ModulePathChars];
static char modulePathAnsi[ModulePathChars];

ImageCheck checkImage(const uint8_t* image, size_t size) {
    size_t offset = 0;
    if (!peChecksumFieldOffset(image, size, &offset) || offset + 4 > size)
        return ImageNotPe;
    const uint32_t stored = uint32_t(image[offset]) | uint32_t(image[offset + 1]) << 8 |
                            uint32_t(image[offset + 2]) << 16 | uint32_t(image[offset + 3]) << 24;
    if (stored == 0)
        return ImageUnstamped;
    return peImageChecksum(image, size, offset) == stored ? ImageMatches : ImageMismatch;
}

ImageCheck checkImageFile(const char* path) {
    FILE* file = OpenFileUtf8(path, "rb");
    if (!file)
        return ImageNotPe;
    ImageCheck result = ImageNotPe;
    long size = -1;
    if (fseek(file, 0, SEEK_END) == 0)
        size = ftell(file);
    if (size > 0 && size <= MaxImageSize && fseek(file, 0, SEEK_SET) == 0) {
        auto* image = static_cast<uint8_t*>(malloc(static_cast<size_t>(size)));
        if (image && fread(image, 1, static_cast<size_t>(size), file) == size_t(size))
            result = checkImage(image, static_cast<size_t>(size));
        free(image);
    }
    fclose(file);
    return result;
}

// The executable's path in UTF-8 (heap), or null when the platform cannot give it whole.
static char* modulePathUtf8() {
    if (UseWideCalls) {
        const DWORD length = GetModuleFileNameW(nullptr, modulePathWide, ModulePathChars);
        if (length == 0 || length >= ModulePathChars)
            return nullptr;
        return WideToUtf8Heap(modulePathWide, nullptr);
    }
    const DWORD length = GetModuleFileNameA(nullptr, modulePathAnsi, ModulePathChars);
    if (length == 0 || length >= ModulePathChars)
        return nullptr;
    return AnsiToUtf8Heap(modulePathAnsi, nullptr);
}

bool selfIntegrityCheck() {
    char* path = modulePathUtf8();
    if (!path)
        return true; // nothing to compare is not a mismatch
    const ImageCheck result = checkImageFile(path);
    ReleaseNarrow(path);
    return result != ImageMismatch;
}

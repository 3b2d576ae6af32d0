// The self-integrity check: reads the running executable once, in pieces, and compares the
// PE checksum stored in it with the one computed on its bytes. Reads only the program's own
// file (or the file a caller names).
#include "ui/self_check.h"

#include <windows.h>
#include <cstdio>

#include "text/file_calls.h"
#include "text/text_convert.h"
#include "text/utf8_text.h"
#include "ui/pe_checksum.h"

constexpr DWORD ModulePathChars = 32768;            // the longest path the platform gives
constexpr size_t MaxImageSize = 256u * 1024 * 1024; // far above any build of the program
// The file is read in pieces of this size. Even, so that no word straddles two pieces; and
// the first piece holds the headers of any image a linker writes.
constexpr size_t ImagePieceSize = 32 * 1024;

static WideChar modulePathWide[ModulePathChars];
static char modulePathAnsi[ModulePathChars];
static uint8_t imagePiece[ImagePieceSize];

static uint32_t read32(const uint8_t* p) {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

// One pass over the file: the first piece gives the stored checksum, and every piece is
// summed as it arrives, so the image is never held whole.
ImageCheck checkImageFile(const char* path) {
    FILE* file = OpenFileUtf8(path, "rb");
    if (!file)
        return ImageNotPe;
    size_t got = fread(imagePiece, 1, ImagePieceSize, file);
    size_t offset = 0;
    ImageCheck result = ImageNotPe;
    if (peChecksumFieldOffset(imagePiece, got, &offset) && offset + 4 <= got) {
        const uint32_t stored = read32(imagePiece + offset);
        PeChecksumRun run;
        peChecksumStart(&run, offset);
        bool whole = true;
        while (got > 0 && whole) {
            peChecksumAdd(&run, imagePiece, got);
            whole = run.position <= MaxImageSize;
            if (got < ImagePieceSize)
                break; // the end of the file, or a read error that ferror tells
            got = fread(imagePiece, 1, ImagePieceSize, file);
        }
        if (whole && !ferror(file)) {
            if (stored == 0)
                result = ImageUnstamped;
            else
                result = peChecksumFinish(&run) == stored ? ImageMatches : ImageMismatch;
        }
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

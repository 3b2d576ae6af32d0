// Writes the PE image checksum into an executable's optional header after linking, so that
// the program's start-up check finds its own file intact. Host tool run by the build;
// rewrites only the four bytes of the CheckSum field of the file it is given.
#include <cstdio>
#include <vector>

#include "ui/pe_checksum.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: pe-stamp EXECUTABLE\n");
        return 2;
    }
    const char* path = argv[1];
    FILE* f = std::fopen(path, "r+b");
    if (!f) {
        std::perror(path);
        return 1;
    }
    std::vector<uint8_t> image;
    uint8_t chunk[65536];
    size_t n;
    while ((n = std::fread(chunk, 1, sizeof chunk, f)) > 0)
        image.insert(image.end(), chunk, chunk + n);
    size_t offset = 0;
    if (std::ferror(f) || !peChecksumFieldOffset(image.data(), image.size(), &offset)) {
        std::fprintf(stderr, "pe-stamp: %s is not a readable PE image\n", path);
        std::fclose(f);
        return 1;
    }
    uint32_t sum = peImageChecksum(image.data(), image.size(), offset);
    uint8_t field[4] = {static_cast<uint8_t>(sum), static_cast<uint8_t>(sum >> 8),
                        static_cast<uint8_t>(sum >> 16), static_cast<uint8_t>(sum >> 24)};
    bool ok = std::fseek(f, static_cast<long>(offset), SEEK_SET) == 0 &&
              std::fwrite(field, 1, sizeof field, f) == sizeof field;
    ok = std::fclose(f) == 0 && ok;
    if (!ok) {
        std::fprintf(stderr, "pe-stamp: cannot write %s\n", path);
        return 1;
    }
    return 0;
}

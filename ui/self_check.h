// The start-up check of the program's own executable against the PE image checksum
// stored in its optional header.
#pragma once

#include <cstddef>
#include <cstdint>

enum ImageCheck : uint32_t {
    ImageMatches = 0,   // the stored checksum equals the computed one
    ImageUnstamped = 1, // the stored checksum is 0: nothing to compare
    ImageMismatch = 2,  // stored and computed differ: the file was altered
    ImageNotPe = 3,     // no optional header found
};

// Checks a file by its UTF-8 path. A file that cannot be read, or whose headers do not lie
// in its first 32 KiB, is reported as ImageNotPe.
ImageCheck checkImageFile(const char* path);
// False only when the running executable carries a non-zero checksum that does not match.
bool selfIntegrityCheck();

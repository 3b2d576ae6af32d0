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

// Compares the stored checksum of an image in memory with the one computed on its bytes.
ImageCheck checkImage(const uint8_t* image, size_t size);
// Checks a file by its UTF-8 path. A file that cannot be read is reported as ImageNotPe.
ImageCheck checkImageFile(const char* path);
// False only when the running executable carries a non-zero checksum that does not match.
bool selfIntegrityCheck();

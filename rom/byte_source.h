// Where image and patch bytes come from: the byte source record the readers take, and its
// two kinds, an image in memory and a C runtime file stream (its size from the file status
// and positioned reads). C stdio only; used by the window, the command line and the tests.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>

// A file as the readers see it: its size, and a way to copy bytes from it.
// read copies up to count bytes from offset into dest and returns how many it copied;
// a reader asks only for bytes inside size and counts every byte not delivered as zero.
struct RomByteSource {
    uint64_t size;
    size_t (*read)(void* context, uint64_t offset, uint8_t* dest, size_t count);
    void* context;
};

// An in-memory image as a byte source (context: a RomMemoryImage).
struct RomMemoryImage {
    const uint8_t* bytes;
    size_t length;
};
size_t readRomMemoryImage(void* context, uint64_t offset, uint8_t* dest, size_t count);

// The stream's size from its file status. False when the status cannot be taken or the
// stream is not a regular file (a directory opened by path, a device): not an image.
bool romStreamSize(FILE* stream, uint64_t& size);

// RomByteSource::read on a FILE* context: seeks from the start and reads; a failed seek
// or read delivers nothing, so those bytes count as zero.
size_t readRomStream(void* context, uint64_t offset, uint8_t* dest, size_t count);

// A byte source on an open stream; false when romStreamSize fails.
bool romStreamSource(FILE* stream, RomByteSource& source);

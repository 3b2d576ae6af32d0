// A C runtime file stream as a byte source for the detection core: its size from the file
// status and positioned reads. Used by the window's detection and by the command line.
#pragma once

#include <cstdint>
#include <cstdio>

#include "rom/rom_detect.h"

// The stream's size from its file status. False when the status cannot be taken or the
// stream is not a regular file (a directory opened by path, a device): not an image.
bool romStreamSize(FILE* stream, uint64_t& size);

// RomByteSource::read on a FILE* context: seeks from the start and reads; a failed seek
// or read delivers nothing, so those bytes count as zero.
size_t readRomStream(void* context, uint64_t offset, uint8_t* dest, size_t count);

// A byte source on an open stream; false when romStreamSize fails.
bool romStreamSource(FILE* stream, RomByteSource& source);

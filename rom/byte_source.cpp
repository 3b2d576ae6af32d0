// The byte sources: an image in memory, and a C runtime stream (the size from the file
// status, 64-bit on every platform; seeking from the start and reading). Touches only the
// image or stream it is given.
#include "rom/byte_source.h"

#include <cstring>

#include <sys/stat.h>
#include <sys/types.h>

#ifndef _WIN32
#include <cstdint>
#endif

bool romStreamSize(FILE* stream, uint64_t& size) {
    size = 0;
    if (!stream) {
        return false;
    }
#ifdef _WIN32
    struct _stat64 status;
    if (_fstat64(_fileno(stream), &status) != 0) {
        return false;
    }
    if ((status.st_mode & _S_IFMT) != _S_IFREG || status.st_size < 0) {
        return false;
    }
#else
    struct stat status;
    if (fstat(fileno(stream), &status) != 0) {
        return false;
    }
    if (!S_ISREG(status.st_mode) || status.st_size < 0) {
        return false;
    }
#endif
    size = static_cast<uint64_t>(status.st_size);
    return true;
}

size_t readRomStream(void* context, uint64_t offset, uint8_t* dest, size_t count) {
    FILE* stream = static_cast<FILE*>(context);
    if (offset > static_cast<uint64_t>(INT64_MAX)) {
        return 0;
    }
#ifdef _WIN32
    int sought = _fseeki64(stream, static_cast<__int64>(offset), SEEK_SET);
#else
    int sought = fseeko(stream, static_cast<off_t>(offset), SEEK_SET);
#endif
    if (sought != 0) {
        return 0;
    }
    // Byte-sized elements, so a short read keeps the bytes it did find.
    return fread(dest, 1, count, stream);
}

bool romStreamSource(FILE* stream, RomByteSource& source) {
    source.size = 0;
    source.read = readRomStream;
    source.context = stream;
    return romStreamSize(stream, source.size);
}

size_t readRomMemoryImage(void* context, uint64_t offset, uint8_t* dest, size_t count) {
    const RomMemoryImage* image = static_cast<const RomMemoryImage*>(context);
    if (offset >= image->length) {
        return 0;
    }
    size_t available = image->length - static_cast<size_t>(offset);
    size_t copied = count < available ? count : available;
    std::memcpy(dest, image->bytes + offset, copied);
    return copied;
}

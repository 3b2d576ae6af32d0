// The forward patch reader, its running CRC32 (zlib's), the problem texts and the format
// test. Touches the reader record and the source it reads.
#include "patch/patch_reader.h"

#include <cstring>
#include <zlib.h>

// A patch is pulled from its source one chunk at a time, and callers take bytes from that chunk in
// forward order. Reads and skips share one path, advance, which loads chunks through loadChunk;
// single bytes take a shorter path to the same loader. The CRC is updated when a chunk loads, so
// it may run ahead of the bytes handed out. Each reader needs startPatchReader before use, and
// after a failed source read it loads nothing more. The format test reads the source directly and
// needs no reader.
static const uint8_t IpsMagic[] = {'P', 'A', 'T', 'C', 'H'};
static const uint8_t BpsMagic[] = {'B', 'P', 'S', '1'};

// Keeps a pointer to source, which must outlive the reader's use. An empty chunk makes the first
// read load from offset 0. A crcEnd of 0 turns the CRC off; otherwise it covers the bytes before
// crcEnd.
void startPatchReader(PatchReader& reader, const RomByteSource& source, uint64_t crcEnd) {
    reader.source = &source;
    reader.chunkStart = 0;
    reader.chunkLength = 0;
    reader.position = 0;
    reader.failed = false;
    reader.crcOn = crcEnd > 0;
    reader.crcEnd = crcEnd;
    reader.crc = static_cast<uint32_t>(crc32(0, Z_NULL, 0));
}

uint64_t patchOffset(const PatchReader& reader) {
    return reader.chunkStart + reader.position;
}

// Moves to the next chunk; false at the end of the source or when a read failed.
static bool loadChunk(PatchReader& reader) {
    const uint64_t start = reader.chunkStart + reader.chunkLength;
    const uint64_t size = reader.source->size;
    if (reader.failed || start >= size)
        return false;
    const uint64_t left = size - start;
    const size_t wanted = left < PatchChunkSize ? static_cast<size_t>(left) : PatchChunkSize;
    const size_t got = reader.source->read(reader.source->context, start, reader.chunk, wanted);
    // A short read counts as a failure, since wanted was already cut to what the source holds. The
    // failed flag lets callers tell this from a plain end of source, which leaves it false.
    if (got != wanted) {
        reader.failed = true;
        return false;
    }
    reader.chunkStart = start;
    reader.chunkLength = got;
    reader.position = 0;
    if (reader.crcOn && start < reader.crcEnd) {
        // The chunk holding crcEnd is counted in part: with start 0, crcEnd 10 and 14 bytes
        // loaded, 10 enter the CRC. The value is complete once that chunk is loaded.
        const uint64_t covered = reader.crcEnd - start;
        const size_t counted = covered < got ? static_cast<size_t>(covered) : got;
        reader.crc =
            static_cast<uint32_t>(crc32(reader.crc, reader.chunk, static_cast<uInt>(counted)));
    }
    return true;
}

// Whether count more bytes lie in the source from the reader's place.
static bool remaining(const PatchReader& reader, uint64_t count) {
    const uint64_t offset = patchOffset(reader);
    // Subtracting from the size instead of adding count to the offset avoids overflow for a huge
    // count taken from a patch.
    return offset <= reader.source->size && reader.source->size - offset >= count;
}

// Moves count bytes on, copying them to dest unless it is null. Every chunk is loaded on the
// way, so the running CRC sees skipped bytes too.
static bool advance(PatchReader& reader, uint8_t* dest, uint64_t count) {
    // Checking the whole count first means a request past the end moves nothing and writes
    // nothing. A source read that fails midway can still leave dest partly filled and the position
    // advanced.
    if (!remaining(reader, count))
        return false;
    while (count > 0) {
        if (reader.position == reader.chunkLength && !loadChunk(reader))
            return false;
        const size_t available = reader.chunkLength - reader.position;
        // A request may span chunks: with 3 bytes left in this one, a count of 5 takes 3, loads
        // the next and takes 2. A count of 0 succeeds without loading.
        const size_t part = count < available ? static_cast<size_t>(count) : available;
        if (dest != nullptr) {
            memcpy(dest, reader.chunk + reader.position, part);
            dest += part;
        }
        reader.position += part;
        count -= part;
    }
    return true;
}

bool readPatchBytes(PatchReader& reader, uint8_t* dest, size_t count) {
    return advance(reader, dest, count);
}

bool skipPatchBytes(PatchReader& reader, uint64_t count) {
    return advance(reader, nullptr, count);
}

// Skips the length check of advance, because loadChunk already returns false at the end of the
// source.
bool readPatchByte(PatchReader& reader, uint8_t& byte) {
    if (reader.position == reader.chunkLength && !loadChunk(reader))
        return false;
    byte = reader.chunk[reader.position++];
    return true;
}

const char* patchErrorText(PatchError error) {
    switch (error) {
    case PatchOk: return "no problem";
    case PatchReadFailed: return "cannot read the patch";
    case PatchUnknownFormat: return "not an IPS or BPS patch";
    case IpsTruncatedRecord: return "truncated record";
    case IpsMissingEnd: return "no EOF marker";
    case IpsTruncatedSize: return "truncated size after EOF";
    case IpsBytesAfterEnd: return "bytes after the end of the patch";
    case BpsTooShort: return "too short for a BPS patch";
    case BpsTruncatedNumber: return "number runs into the checksums";
    case BpsNumberTooLarge: return "number too large";
    case BpsTruncatedMetadata: return "metadata runs into the checksums";
    case BpsTruncatedTargetRead: return "target read runs into the checksums";
    case BpsSourceReadOutside: return "source read past the end of the source";
    case BpsSourceCopyOutside: return "source copy outside the source";
    case BpsTargetCopyOutside: return "target copy outside the bytes written";
    case BpsPastTargetSize: return "action writes past the target size";
    case BpsTargetIncomplete: return "actions end before the target is complete";
    case BpsPatchCrcMismatch: return "patch CRC32 does not match";
    }
    // Reached for a value outside the listed errors, so the result is never null.
    return "unknown problem";
}

// Returns false so that a caller can record the problem and fail in one return statement.
bool setPatchProblem(PatchProblem& problem, PatchError error, uint64_t offset) {
    problem.error = error;
    problem.offset = offset;
    return false;
}

static bool startsWith(const RomByteSource& source, const uint8_t* magic, size_t length) {
    // Sized for the longer of the two magics; a magic that did not fit would be reported as no
    // match, not read past the array.
    uint8_t head[sizeof IpsMagic];
    if (source.size < length || length > sizeof head)
        return false;
    if (source.read(source.context, 0, head, length) != length)
        return false;
    return memcmp(head, magic, length) == 0;
}

// A source that is too short or cannot be read also comes out as PatchUnknown, so that result does
// not prove the content is of another format.
PatchFormat patchFormatOf(const RomByteSource& source) {
    if (startsWith(source, IpsMagic, sizeof IpsMagic))
        return PatchIps;
    if (startsWith(source, BpsMagic, sizeof BpsMagic))
        return PatchBps;
    return PatchUnknown;
}

const char* patchFormatName(PatchFormat format) {
    switch (format) {
    case PatchIps: return "ips";
    case PatchBps: return "bps";
    case PatchUnknown: break;
    }
    // Callers must handle null for PatchUnknown before printing the name.
    return nullptr;
}

// Fuzz target for the mapping detection: any 64-bit file size, short reads, and the
// bytes around the four places a header can lie (LoROM and HiROM, with and without a
// copier header) taken from the input; then the input itself as an in-memory image. The
// detection asks only for bytes inside the file, reports the header bit of the size, finds a
// header only where the complement and checksum match, prefers the LoROM place, names
// only the five ROM types, gives a notice only with HiROM, and decides the same twice.
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "rom/rom_detect.h"

namespace {

constexpr uint32_t SizeBytes = 8;
constexpr uint32_t WindowSize = 32;
// Each window starts 0x15 bytes before a map-mode byte and holds the whole header tail.
const uint64_t WindowStarts[] = {0x7FC0, 0x7FC0 + CopierHeaderSize, 0xFFC0,
                                 0xFFC0 + CopierHeaderSize};
constexpr uint32_t WindowCount = sizeof WindowStarts / sizeof WindowStarts[0];
constexpr uint32_t ComplementFromMapMode = LoRomHeaderComplement - LoRomHeaderMapMode;
constexpr uint32_t ChecksumFromMapMode = LoRomHeaderChecksum - LoRomHeaderMapMode;

void check(bool condition) {
    if (!condition)
        abort();
}

// A sparse image: the windows hold input bytes, everything else is zero.
struct WindowedImage {
    uint64_t size;
    size_t shortRead; // at most this many bytes per read; 0: all that is asked
    const uint8_t* content;
    size_t contentLength;
};

uint8_t imageByte(const WindowedImage& image, uint64_t offset) {
    for (uint32_t w = 0; w < WindowCount; w++) {
        if (offset >= WindowStarts[w] && offset - WindowStarts[w] < WindowSize) {
            const size_t index = w * WindowSize + static_cast<size_t>(offset - WindowStarts[w]);
            return index < image.contentLength ? image.content[index] : 0;
        }
    }
    return 0;
}

size_t readWindowed(void* context, uint64_t offset, uint8_t* dest, size_t count) {
    const WindowedImage& image = *static_cast<const WindowedImage*>(context);
    check(dest != nullptr && offset < image.size && count <= image.size - offset);
    const size_t delivered =
        image.shortRead != 0 && image.shortRead < count ? image.shortRead : count;
    for (size_t i = 0; i < delivered; i++)
        dest[i] = imageByte(image, offset + i);
    return delivered;
}

uint16_t modelWord(const WindowedImage& image, uint64_t offset) {
    const uint8_t low = offset < image.size ? imageByte(image, offset) : 0;
    const uint8_t high = offset + 1 < image.size ? imageByte(image, offset + 1) : 0;
    return static_cast<uint16_t>(low | (high << 8));
}

bool modelHoldsHeader(const WindowedImage& image, uint64_t place) {
    return (modelWord(image, place + ComplementFromMapMode) ^
            modelWord(image, place + ChecksumFromMapMode)) == 0xFFFF;
}

bool sameOutcome(const RomDetection& a, const RomDetection& b) {
    return a.copierHeader == b.copierHeader && a.headerFound == b.headerFound &&
           a.romType == b.romType && a.notice == b.notice && a.headerPlace == b.headerPlace;
}

void checkOutcome(const RomByteSource& source, bool found, const RomDetection& outcome) {
    const uint64_t h = source.size & CopierHeaderSizeBit;
    check(found == outcome.headerFound);
    check(outcome.copierHeader == (h != 0));
    if (!found) {
        check(outcome.romType == LoRom && outcome.notice == NoNotice);
        return;
    }
    const uint64_t loPlace = h + LoRomHeaderMapMode;
    check(outcome.headerPlace == loPlace || outcome.headerPlace == loPlace + HiRomHeaderShift);
    // Bytes past the end count as zero, so the whole complement word lies inside the file.
    check(outcome.headerPlace + ComplementFromMapMode + 1 < source.size);
    check(outcome.romType <= ExHiRom);
    check(outcome.notice == NoNotice || outcome.romType == HiRom);
    check(outcome.notice <= Sdd1Notice);
    RomDetection again;
    check(detectRomOutcome(source, again) == found && sameOutcome(again, outcome));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < SizeBytes + 1)
        return 0;
    WindowedImage image = {};
    for (uint32_t i = 0; i < SizeBytes; i++)
        image.size |= static_cast<uint64_t>(data[i]) << (8 * i);
    image.shortRead = data[SizeBytes] % 4; // 0: full reads, else 1-3 bytes at a time
    image.content = data + SizeBytes + 1;
    image.contentLength = size - SizeBytes - 1;

    const RomByteSource windowed = {image.size, readWindowed, &image};
    RomDetection outcome;
    const bool found = detectRomOutcome(windowed, outcome);
    checkOutcome(windowed, found, outcome);
    if (image.shortRead == 0) {
        const uint64_t loPlace = (image.size & CopierHeaderSizeBit) + LoRomHeaderMapMode;
        const bool lo = modelHoldsHeader(image, loPlace);
        const bool hi = modelHoldsHeader(image, loPlace + HiRomHeaderShift);
        check(found == (lo || hi));
        check(!found || outcome.headerPlace == (lo ? loPlace : loPlace + HiRomHeaderShift));
    }

    // The input bytes as a whole image, through the in-memory source.
    RomMemoryImage memory = {data, size};
    const RomByteSource whole = {size, readRomMemoryImage, &memory};
    RomDetection wholeOutcome;
    checkOutcome(whole, detectRomOutcome(whole, wholeOutcome), wholeOutcome);
    return 0;
}

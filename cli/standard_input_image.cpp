// Standard input read whole into one growing buffer, once per run. Owns that buffer and
// its record; touches only standard input.
#include "cli/standard_input_image.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "cli/platform_io.h"

namespace {

// Bytes arrive through readAll, which fills a doubling buffer, and standardInputImage stores the
// outcome in the one image record that its callers share.
constexpr int StandardInputDescriptor = 0;
constexpr size_t FirstCapacity = 1024 * 1024;
const char TooLargeReason[] = "standard input holds more than 128 MiB";

StandardInputImage image;
bool imageRead = false;

// Expects null and 0 on entry, so the first realloc acts as a plain allocation. On failure, bytes
// and length still describe what had arrived.
StandardInputResult readAll(uint8_t*& bytes, size_t& length) {
    size_t capacity = 0;
    for (;;) {
        if (length == capacity) {
            // Capacity passes the limit only in its last size, limit + 1, so a full buffer here
            // proves the input is too long.
            if (capacity > StandardInputImageLimit) {
                return StandardInputTooLarge;
            }
            // One byte past the limit tells a stream of exactly the limit from a longer one.
            size_t grown = capacity == 0 ? FirstCapacity : capacity * 2;
            // Doubling from 1 MiB lands on 128 MiB exactly, which passes; the next step, 256 MiB,
            // is cut to 134217729 bytes.
            if (grown > StandardInputImageLimit) {
                grown = StandardInputImageLimit + 1;
            }
            uint8_t* larger = static_cast<uint8_t*>(realloc(bytes, grown));
            if (larger == nullptr) {
                image.error = ENOMEM;
                return StandardInputFailed;
            }
            bytes = larger;
            capacity = grown;
        }
        long count = readInput(StandardInputDescriptor, reinterpret_cast<char*>(bytes + length),
                               capacity - length);
        if (count < 0) {
            image.error = errno;
            return StandardInputFailed;
        }
        if (count == 0) {
            return length > StandardInputImageLimit ? StandardInputTooLarge : StandardInputRead;
        }
        length += static_cast<size_t>(count);
    }
}

} // namespace

const StandardInputImage& standardInputImage() {
    if (!imageRead) {
        // Set before the read, so a failure is kept too and standard input is never read twice.
        imageRead = true;
        uint8_t* bytes = nullptr;
        size_t length = 0;
        image.result = readAll(bytes, length);
        image.bytes = bytes;
        image.length = image.result == StandardInputRead ? length : 0;
    }
    return image;
}

const char* standardInputFailureReason(const StandardInputImage& image) {
    return image.result == StandardInputTooLarge ? TooLargeReason : strerror(image.error);
}

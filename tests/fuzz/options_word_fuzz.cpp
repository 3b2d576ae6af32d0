// Fuzz target for the stored options word, both ways: any word unpacks into fields in range
// and packs back to itself when its reserved bits are carried; any fields pack into a word
// that unpacks to the same fields (layout and type cut to their widths); and a stored value
// of any length reads only its own bytes, little-endian.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "settings/options_word.h"

namespace {

constexpr size_t WordBytes = 4;
constexpr size_t FieldBytes = 13; // flags, layout, type, stored word

void check(bool condition) {
    if (!condition)
        abort();
}

uint32_t littleEndian(const uint8_t* bytes, size_t count) {
    uint32_t value = 0;
    for (size_t i = 0; i < count; i++)
        value |= static_cast<uint32_t>(bytes[i]) << (8 * i);
    return value;
}

bool sameFields(const StoredOptions& a, const StoredOptions& b) {
    return a.includeCopierHeader == b.includeCopierHeader && a.topMost == b.topMost &&
           a.formatResults == b.formatResults && a.lastEdited == b.lastEdited &&
           a.pcOnLeft == b.pcOnLeft && a.layout == b.layout && a.romType == b.romType;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // A stored value of this exact length, in a buffer of exactly that size.
    const std::vector<uint8_t> stored(data, data + size);
    const size_t counted = size < WordBytes ? size : WordBytes;
    check(storedDword(stored.empty() ? nullptr : stored.data(), static_cast<uint32_t>(size)) ==
          littleEndian(data, counted));

    if (size >= WordBytes) {
        const uint32_t word = littleEndian(data, WordBytes);
        StoredOptions options;
        unpackOptionsWord(word, options);
        check(options.layout <= OptionLayoutMask && options.romType <= OptionRomTypeMask);
        check(options.lastEdited == SnesSide || options.lastEdited == PcSide);
        check(packOptionsWord(options, true, word) == word);
        check(packOptionsWord(options, false, 0) ==
              ((word & ~ReservedOptionBits) | DefaultReservedBits));
    }

    if (size >= FieldBytes) {
        const uint8_t flags = data[0];
        StoredOptions options;
        options.includeCopierHeader = (flags & 1) != 0;
        options.topMost = (flags & 2) != 0;
        options.formatResults = (flags & 4) != 0;
        options.lastEdited = (flags & 8) != 0 ? PcSide : SnesSide;
        options.pcOnLeft = (flags & 16) != 0;
        const bool storedRead = (flags & 32) != 0;
        options.layout = littleEndian(data + 1, WordBytes);
        options.romType = littleEndian(data + 5, WordBytes);
        const uint32_t storedWord = littleEndian(data + 9, WordBytes);

        const uint32_t word = packOptionsWord(options, storedRead, storedWord);
        StoredOptions back;
        unpackOptionsWord(word, back);
        StoredOptions expected = options;
        expected.layout &= OptionLayoutMask;
        expected.romType &= OptionRomTypeMask;
        check(sameFields(back, expected));
        const uint32_t reserved =
            storedRead ? storedWord & ReservedOptionBits : DefaultReservedBits;
        check((word & ReservedOptionBits) == reserved);
    }
    return 0;
}

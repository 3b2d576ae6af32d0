// Differential fuzz target for the range splitter: ranges of any type's file offsets (every
// -t type, the header on or off, any SA-1 bank registers and BMAPS) cut with the mapping's
// stride give exactly the pieces that converting every offset gives. Input: a type byte, an
// options byte, the SA-1 registers, then ranges of a 4-byte start, 2-byte length and a kind.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "notation/mapping_names.h"
#include "patch/patch_ranges.h"

namespace {

constexpr size_t SettingsSize = 2 + Sa1BankRegisterCount;
constexpr size_t RangeSize = 7;
constexpr size_t RangeLimit = 8;              // ranges per input, each up to 64 KiB and a bank
constexpr uint32_t NearFourGiB = 0xFFF00000u; // starts this high reach the 32-bit end
constexpr uint8_t HeaderBit = 0x01;
constexpr uint8_t AdjacentBit = 0x80; // a range starts where the one before ended

void check(bool condition) {
    if (!condition)
        abort();
}

void keep(void* context, const SnesPiece& piece) {
    static_cast<std::vector<SnesPiece>*>(context)->push_back(piece);
}

bool same(const SnesPiece& a, const SnesPiece& b) {
    return a.pcStart == b.pcStart && a.pcEnd == b.pcEnd && a.snesStart == b.snesStart &&
           a.snesEnd == b.snesEnd && a.snesHasValue == b.snesHasValue &&
           a.inCopierHeader == b.inCopierHeader && a.kind == b.kind &&
           (a.snesCaption == b.snesCaption ||
            (a.snesCaption != nullptr && b.snesCaption != nullptr &&
             strcmp(a.snesCaption, b.snesCaption) == 0));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < SettingsSize)
        return 0;
    static MappingChoice choice;
    choice = MappingChoice{};
    setMappingType(romTypeNameAt(data[0] % romTypeNameCount()), choice);
    choice.options.includeCopierHeader = (data[1] & HeaderBit) != 0;
    choice.options.bmaps = (data[1] >> 1) % BwRamBlockCount;
    for (uint32_t i = 0; i < Sa1BankRegisterCount; i++)
        choice.options.sa1Banks[i] = data[2 + i] & (Sa1BankLoRomFollows | Sa1BankBlockMask);
    const PatchMapping strided = choiceMapping(choice);
    PatchMapping every = strided;
    every.stride = 0;

    std::vector<SnesPiece> fast, slow;
    PieceSplitter fastSplitter, slowSplitter;
    startSplit(fastSplitter, strided, PieceSink{keep, &fast});
    startSplit(slowSplitter, every, PieceSink{keep, &slow});
    uint64_t end = 0;
    const uint8_t* p = data + SettingsSize;
    for (size_t n = 0; n < RangeLimit && p + RangeSize <= data + size; n++, p += RangeSize) {
        uint32_t start = static_cast<uint32_t>(p[0]) << 24 | p[1] << 16 | p[2] << 8 | p[3];
        if ((p[0] & 0xF0) == 0xF0)
            start = NearFourGiB | (start & 0xFFFFF);
        const uint64_t length = (static_cast<uint64_t>(p[4]) << 8 | p[5]) + 1 + (p[6] & 0x7F);
        ChangedRange range = {(p[6] & AdjacentBit) ? end : start, length,
                              static_cast<ChangeKind>(1 + p[6] % 3)};
        if (range.start < end)
            range.start = end; // ranges come in file order, apart or adjacent
        splitRange(fastSplitter, range);
        splitRange(slowSplitter, range);
        end = range.start + range.length;
    }
    finishSplit(fastSplitter);
    finishSplit(slowSplitter);
    check(fast.size() == slow.size());
    for (size_t i = 0; i < fast.size(); i++)
        check(same(fast[i], slow[i]));
    return 0;
}

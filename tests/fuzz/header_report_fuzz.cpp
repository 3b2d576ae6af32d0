// Fuzz target for the internal-header report: the input bytes as a whole image, or images of
// any size (up to 64 bits) filled with one byte, with input bytes at the copier header and
// around the four header places, read through a source that may fail past a limit. The
// report asks only for bytes inside the file, computes the checksum the mirroring rule
// gives, scores each place by its documented points, chooses as documented, keeps every
// text terminated and valid UTF-8, and decides the same twice.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <initializer_list>

#include "rom/header_report.h"

namespace {

enum Mode : uint8_t { WholeInput = 0, Windowed = 1, HugeSize = 2 };
constexpr uint32_t ModeCount = 3;
// Windowed images reach past the last header place (40FFC0 + 40, after a copier header);
// all but one in eight stay within the first two places, so that most runs are quick.
constexpr uint64_t WindowedSizeLimit = 0x420400;
constexpr uint64_t SmallWindowedSizeLimit = 0x10400;
constexpr uint64_t LargeWindowedBits = uint64_t{7} << 61;
// A huge image delivers nothing past this offset, so its checksum pass fails at once.
constexpr uint64_t ReadLimit = 0x10000;
constexpr uint32_t WindowLength = ExtendedHeaderLength + HeaderLength;
constexpr uint32_t CopierWindowLength = 16;
constexpr uint32_t WindowCount = 1 + HeaderPlaceCount;
constexpr uint32_t ChecksumMask = 0xFFFF;
constexpr uint16_t RomAreaStart = 0x8000;
constexpr uint64_t BankOffsetMask = 0x7FFF;
constexpr int32_t MinimumScore = 8;
constexpr size_t TextSampleLimit = 64;

// The weight of each point, as the help documents them.
const int32_t PointWeights[ScorePointCount] = {4, 4, 2, 2, 8, 4, -4, -8, 2, 2};
constexpr uint32_t StartPoints =
    PointLikelyStart | PointPlausibleStart | PointImplausibleStart | PointImpossibleStart;

void check(bool condition) {
    if (!condition)
        abort();
}

// An image of fill bytes with the input's bytes in a few windows.
struct Model {
    uint64_t size;
    bool limited; // reads past ReadLimit deliver nothing
    uint8_t fill;
    uint64_t windowStart[WindowCount];
    uint32_t windowLength[WindowCount];
    const uint8_t* content[WindowCount];
};

uint8_t modelByte(const Model& model, uint64_t offset) {
    for (uint32_t w = 0; w < WindowCount; w++) {
        if (offset >= model.windowStart[w] && offset - model.windowStart[w] < model.windowLength[w])
            return model.content[w][offset - model.windowStart[w]];
    }
    return model.fill;
}

size_t readModel(void* context, uint64_t offset, uint8_t* dest, size_t count) {
    const Model& model = *static_cast<const Model*>(context);
    check(dest != nullptr && offset <= model.size && count <= model.size - offset);
    if (model.limited && (offset >= ReadLimit || count > ReadLimit - offset))
        return 0;
    memset(dest, model.fill, count);
    for (uint32_t w = 0; w < WindowCount; w++) {
        for (uint32_t i = 0; i < model.windowLength[w]; i++) {
            const uint64_t at = model.windowStart[w] + i;
            if (at >= offset && at - offset < count)
                dest[at - offset] = model.content[w][i];
        }
    }
    return count;
}

// The plain sum of [start, start + length), modulo 2^16.
uint32_t rangeSum(const Model& model, uint64_t start, uint64_t length) {
    uint64_t sum = (model.fill * (length & ChecksumMask)) & ChecksumMask;
    for (uint32_t w = 0; w < WindowCount; w++) {
        for (uint32_t i = 0; i < model.windowLength[w]; i++) {
            const uint64_t at = model.windowStart[w] + i;
            if (at >= start && at - start < length)
                sum += model.content[w][i] + (ChecksumMask + 1) - model.fill;
        }
    }
    return static_cast<uint32_t>(sum & ChecksumMask);
}

// The mirroring rule: the largest power-of-two part, then the rest (counted the same way,
// as long as its own next power of two) repeated until it is as long as that part.
uint32_t mirroredSum(const Model& model, uint64_t start, uint64_t length, uint64_t& counted) {
    if (length == 0 || (length & (length - 1)) == 0) {
        counted = length;
        return rangeSum(model, start, length);
    }
    uint64_t part = uint64_t{1} << 63;
    while (part > length)
        part >>= 1;
    uint64_t restCounted = 0;
    const uint32_t rest = mirroredSum(model, start + part, length - part, restCounted);
    const uint64_t repeats = part / restCounted;
    counted = part * 2;
    return (rangeSum(model, start, part) + rest * static_cast<uint32_t>(repeats & ChecksumMask)) &
           ChecksumMask;
}

uint16_t modelWord(const Model& model, uint64_t offset) {
    return static_cast<uint16_t>(modelByte(model, offset) | (modelByte(model, offset + 1) << 8));
}

// NUL-terminated inside size bytes, and well-formed UTF-8 up to the terminator.
bool terminatedUtf8(const char* text, size_t size) {
    const size_t length = strnlen(text, size);
    if (length == size)
        return false;
    for (size_t i = 0; i < length; i++) {
        const unsigned char lead = static_cast<unsigned char>(text[i]);
        if (lead < 0x80)
            continue;
        size_t more;
        if (lead >= 0xC2 && lead <= 0xDF)
            more = 1;
        else if (lead >= 0xE0 && lead <= 0xEF)
            more = 2;
        else if (lead >= 0xF0 && lead <= 0xF4)
            more = 3;
        else
            return false;
        if (i + more >= length)
            return false;
        for (; more > 0; more--) {
            if ((static_cast<unsigned char>(text[++i]) & 0xC0) != 0x80)
                return false;
        }
    }
    return true;
}

void checkPlaces(const Model& model, const HeaderReport& report) {
    const uint64_t copier = report.fileSize - report.imageSize;
    bool anyInside = false;
    int32_t firstComplement = -1;
    for (uint32_t i = 0; i < HeaderPlaceCount; i++) {
        const PlaceScore& score = report.scores[i];
        check(score.place == HeaderPlaces[i]);
        check(score.inside == (score.place + HeaderLength <= report.imageSize));
        if (!score.inside)
            continue;
        anyInside = true;
        const uint64_t header = copier + score.place;
        const uint16_t complement = modelWord(model, header + HeaderComplement);
        const uint16_t checksum = modelWord(model, header + HeaderChecksum);
        const uint16_t reset = modelWord(model, header + HeaderEmulationReset);
        check(((score.points & PointComplement) != 0) == ((complement ^ checksum) == 0xFFFF));
        check(((score.points & PointChecksum) != 0) == (checksum == report.computedChecksum));
        check(score.eligible == (reset >= RomAreaStart));
        // The first instruction: the vector's offset in the 32 KiB block of the header.
        const uint64_t start =
            copier + ((score.place & ~BankOffsetMask) | (reset & BankOffsetMask));
        check(!score.eligible || score.firstOpcode == modelByte(model, start));
        check(((score.points & PointResetVector) != 0) == score.eligible);
        const uint32_t starts = score.points & StartPoints;
        check((starts & (starts - 1)) == 0 && (score.eligible || starts == 0));
        check(score.points < (1u << ScorePointCount));
        int32_t sum = 0;
        for (uint32_t p = 0; p < ScorePointCount; p++) {
            if (score.points & (1u << p))
                sum += PointWeights[p];
        }
        check(score.score == sum);
        if (firstComplement < 0 && (score.points & PointComplement))
            firstComplement = static_cast<int32_t>(i);
    }
    if (!anyInside) {
        check(report.status == ReportTooSmall);
        return;
    }
    int32_t best = -1;
    for (uint32_t i = 0; i < HeaderPlaceCount; i++) {
        const PlaceScore& score = report.scores[i];
        if (score.inside && score.eligible && (best < 0 || score.score > report.scores[best].score))
            best = static_cast<int32_t>(i);
    }
    if (firstComplement >= 0) {
        check(report.status == ReportChosen && report.choice == ChoiceComplement);
        check(report.placeIndex == static_cast<uint32_t>(firstComplement));
    } else if (best >= 0 && report.scores[best].score >= MinimumScore) {
        check(report.status == ReportChosen && report.choice == ChoiceScore);
        check(report.placeIndex == static_cast<uint32_t>(best));
    } else {
        check(report.status == ReportNoHeader);
    }
}

void checkReport(const Model& model, const RomByteSource& source) {
    static HeaderReport report;
    const bool chosen = reportRomHeader(source, report);
    check(chosen == (report.status == ReportChosen));
    check(report.fileSize == model.size);
    check(report.copierHeader == ((model.size & CopierHeaderSizeBit) != 0));
    check(report.imageSize == model.size - (model.size & CopierHeaderSizeBit));
    check(strnlen(report.reason, ReasonTextSize) < ReasonTextSize);
    check(reportStatusText(report.status) != nullptr && copierKindName(report.copierKind) &&
          choiceName(report.choice) != nullptr);
    const bool unreadable = model.limited && model.size > ReadLimit;
    check((report.status == ReportReadFailed) == unreadable);
    if (unreadable)
        return;
    check(report.checksumRead);
    uint64_t counted = 0;
    check(report.computedChecksum ==
          mirroredSum(model, model.size - report.imageSize, report.imageSize, counted));
    checkPlaces(model, report);
    if (chosen) {
        check(report.placeIndex < HeaderPlaceCount &&
              report.place == HeaderPlaces[report.placeIndex]);
        check(terminatedUtf8(report.title, TitleTextSize));
        check(terminatedUtf8(report.makerCode, MakerCodeTextSize));
        check(terminatedUtf8(report.gameCode, GameCodeTextSize));
        check(report.mapping != nullptr && coprocessorName(report.coprocessor) != nullptr);
        check(report.checksumOk == (report.checksum == report.computedChecksum));
        check(report.suggestedType <= ZsnesVram);
    }
    // The same again.
    static HeaderReport again;
    check(reportRomHeader(source, again) == chosen);
    check(again.status == report.status && again.computedChecksum == report.computedChecksum &&
          again.placeIndex == report.placeIndex && again.choice == report.choice &&
          memcmp(again.scores, report.scores, sizeof again.scores) == 0 &&
          strcmp(again.reason, report.reason) == 0 && strcmp(again.title, report.title) == 0);
}

void checkHeaderText(const uint8_t* bytes, size_t count) {
    char text[TextSampleLimit * Utf8PerHeaderByte + 1];
    for (const bool drop : {false, true}) {
        const size_t length = decodeHeaderText(bytes, count, drop, text);
        check(length <= count * Utf8PerHeaderByte && text[length] == '\0');
        check(strlen(text) == length && terminatedUtf8(text, length + 1));
        check(!drop || length == 0 || text[length - 1] != ' ');
    }
}

uint64_t readNumber(const uint8_t* data, uint32_t bytes) {
    uint64_t value = 0;
    for (uint32_t i = 0; i < bytes; i++)
        value |= static_cast<uint64_t>(data[i]) << (8 * i);
    return value;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    constexpr uint32_t PrefixBytes = 10; // mode, fill, 8 size bytes
    if (size < 1)
        return 0;
    checkHeaderText(data, size < TextSampleLimit ? size : TextSampleLimit);
    Model model = {};
    const Mode mode = static_cast<Mode>(data[0] % ModeCount);
    if (mode == WholeInput || size < PrefixBytes) {
        model.size = size;
        model.windowStart[0] = 0;
        model.windowLength[0] = static_cast<uint32_t>(size);
        model.content[0] = data;
    } else {
        model.fill = data[1];
        const uint64_t number = readNumber(data + 2, 8);
        const uint64_t limit = (number & LargeWindowedBits) == LargeWindowedBits
                                   ? WindowedSizeLimit
                                   : SmallWindowedSizeLimit;
        model.size = mode == HugeSize ? number : number % (limit + 1);
        model.limited = mode == HugeSize;
        // The copier header's first bytes, then each place's extended header and header.
        const uint64_t copier = model.size & CopierHeaderSizeBit;
        const uint8_t* content = data + PrefixBytes;
        size_t left = size - PrefixBytes;
        for (uint32_t w = 0; w < WindowCount; w++) {
            const uint32_t wanted = w == 0 ? CopierWindowLength : WindowLength;
            const uint32_t length = left < wanted ? static_cast<uint32_t>(left) : wanted;
            model.windowStart[w] = w == 0 ? 0 : copier + HeaderPlaces[w - 1] - ExtendedHeaderLength;
            model.windowLength[w] = length;
            model.content[w] = content;
            content += length;
            left -= length;
        }
    }
    const RomByteSource source = {model.size, readModel, &model};
    checkReport(model, source);
    return 0;
}

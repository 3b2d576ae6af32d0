// The internal-header report: the copier-header kind, the choice among the four header places
// (by complement, else by score) and the decoding of the chosen header's fields. Touches only
// the report record it is given; reads through the caller's byte source (the whole image
// through the checksum pass).
#include "rom/header_report.h"

#include <cstdio>
#include <cstring>

#include "rom/image_checksum.h"

namespace {

// Copier headers: the kinds by their marks, and the block count in bytes 0-1.
constexpr uint32_t CopierMarkLength = 16; // the longest mark, the Game Doctor text
constexpr uint32_t SwcMarkOffset = 8;
constexpr uint8_t SwcMark[] = {0xAA, 0xBB, 0x04};
constexpr char Gd3Mark[] = "GAME DOCTOR SF 3";
constexpr uint32_t FigMarkOffset = 4;
constexpr uint8_t FigMarks[][2] = {{0x77, 0x83}, {0x47, 0x83}, {0xF7, 0x83},
                                   {0xFD, 0x82}, {0xDD, 0x82}, {0xDD, 0x02}};
constexpr uint64_t CopierBlockSize = 8 * 1024;

// Map modes: bits 7-5 are 001, bit 4 the speed, the low nibble the mapping.

struct MapModeName {
    uint8_t mapping; // the low nibble
    const char* name;
    uint32_t agreesWith; // bit i: it names the mapping of HeaderPlaces[i]
};
constexpr uint32_t AtLo = 1u << PlaceLoRom, AtHi = 1u << PlaceHiRom;
constexpr uint32_t AtExLo = 1u << PlaceExLoRom, AtExHi = 1u << PlaceExHiRom;
const MapModeName MapModeNames[] = {
    {0x0, "LoROM", AtLo | AtExLo},   {0x1, "HiROM", AtHi},
    {0x2, "LoROM + S-DD1", AtLo},    {0x3, "LoROM + SA-1", AtLo},
    {0x5, "ExHiROM", AtHi | AtExHi}, {0xA, "HiROM + SPC7110", AtHi},
};

// Cartridge types: the low nibble says what is on the board, the high nibble which
// coprocessor when there is one.
struct CartContents {
    uint8_t low;
    bool coprocessor;
    bool ram;
    bool battery;
    bool rtc;
};
const CartContents CartContentsTable[] = {
    {0x0, false, false, false, false}, {0x1, false, true, false, false},
    {0x2, false, true, true, false},   {0x3, true, false, false, false},
    {0x4, true, true, false, false},   {0x5, true, true, true, false},
    {0x6, true, false, true, false},   {0x9, true, true, true, true},
    {0xA, true, true, true, false},
};
constexpr uint8_t CartContentsMask = 0x0F;
constexpr uint32_t CartChipShift = 4;
const Coprocessor CoprocessorByHighNibble[16] = {
    CoprocessorDsp,   CoprocessorSuperFx, CoprocessorObc1,  CoprocessorSa1,
    CoprocessorSdd1,  CoprocessorSrtc,    CoprocessorOther, CoprocessorOther,
    CoprocessorOther, CoprocessorOther,   CoprocessorOther, CoprocessorOther,
    CoprocessorOther, CoprocessorOther,   CoprocessorOther, CoprocessorOther,
};
constexpr uint8_t CustomChipNibble = 0xF; // the chip is named by the extended header
struct CustomChip {
    uint8_t subType;
    Coprocessor chip;
};
const CustomChip CustomChips[] = {
    {0x00, CoprocessorSpc7110},
    {0x01, CoprocessorSt010},
    {0x02, CoprocessorSt018},
    {0x10, CoprocessorCx4},
};
const char* const CoprocessorNames[] = {
    "none",  "DSP",     "SuperFX",     "OBC1",  "SA-1", "S-DD1",
    "S-RTC", "SPC7110", "ST010/ST011", "ST018", "Cx4",  "other",
};

// Declared sizes: 1 KiB shifted left by the code; codes beyond the last fit no size.
constexpr uint64_t DeclaredSizeUnit = 1024;
constexpr uint8_t DeclaredSizeMaxCode = 53; // 1 KiB << 53 is the largest that fits 64 bits

struct RegionName {
    const char* name;
    const char* video;
};
const RegionName Regions[] = {
    {"Japan", "NTSC"},    {"North America", "NTSC"},
    {"Europe", "PAL"},    {"Sweden/Scandinavia", "PAL"},
    {"Finland", "PAL"},   {"Denmark", "PAL"},
    {"France", "PAL"},    {"Netherlands", "PAL"},
    {"Spain", "PAL"},     {"Germany", "PAL"},
    {"Italy", "PAL"},     {"China", "PAL"},
    {"Indonesia", "PAL"}, {"Korea", "NTSC"},
    {"Common", "NTSC"},   {"Canada", "NTSC"},
    {"Brazil", "NTSC"},   {"Australia", "PAL"},
};
constexpr uint32_t RegionCount = sizeof Regions / sizeof Regions[0];

// The score of a place: one line per point.
struct PointRule {
    ScorePoint point;
    int32_t weight;
    const char* name;
};
const PointRule PointRules[ScorePointCount] = {
    {PointComplement, 4, "complement"},
    {PointChecksum, 4, "checksum"},
    {PointMapMode, 2, "mapMode"},
    {PointResetVector, 2, "resetVector"},
    {PointLikelyStart, 8, "likelyStart"},
    {PointPlausibleStart, 4, "plausibleStart"},
    {PointImplausibleStart, -4, "implausibleStart"},
    {PointImpossibleStart, -8, "impossibleStart"},
    {PointTitle, 2, "title"},
    {PointRomSize, 2, "romSize"},
};
constexpr uint16_t RomAreaStart = 0x8000; // a reset vector below it points at RAM or I/O
// A place chosen by score needs, beside its reset vector, a likely first instruction or a
// few other signs together; the bytes of a place that holds no header rarely reach it.
constexpr int32_t MinimumScore = 8;
constexpr uint64_t BankOffsetMask = 0x7FFF;

// First instructions of a reset handler, by how likely a game starts with them.
struct StartOpcode {
    uint8_t opcode;
    ScorePoint point;
};
const StartOpcode StartOpcodes[] = {
    {0x78, PointLikelyStart},      // SEI
    {0x18, PointLikelyStart},      // CLC (CLC; XCE)
    {0x38, PointLikelyStart},      // SEC
    {0x9C, PointLikelyStart},      // STZ abs
    {0x4C, PointLikelyStart},      // JMP abs
    {0x5C, PointLikelyStart},      // JML long
    {0xC2, PointPlausibleStart},   // REP #
    {0xE2, PointPlausibleStart},   // SEP #
    {0xA9, PointPlausibleStart},   // LDA #
    {0xA2, PointPlausibleStart},   // LDX #
    {0xA0, PointPlausibleStart},   // LDY #
    {0xAD, PointPlausibleStart},   // LDA abs
    {0xAE, PointPlausibleStart},   // LDX abs
    {0xAC, PointPlausibleStart},   // LDY abs
    {0xAF, PointPlausibleStart},   // LDA long
    {0x20, PointPlausibleStart},   // JSR
    {0x22, PointPlausibleStart},   // JSL
    {0x40, PointImplausibleStart}, // RTI
    {0x60, PointImplausibleStart}, // RTS
    {0x6B, PointImplausibleStart}, // RTL
    {0xCD, PointImplausibleStart}, // CMP abs
    {0xEC, PointImplausibleStart}, // CPX abs
    {0xCC, PointImplausibleStart}, // CPY abs
    {0x00, PointImpossibleStart},  // BRK
    {0x02, PointImpossibleStart},  // COP
    {0xDB, PointImpossibleStart},  // STP
    {0x42, PointImpossibleStart},  // WDM
    {0xFF, PointImpossibleStart},  // SBC long,X: erased memory
};

// Half-width katakana: bytes A1-DF are U+FF61-U+FF9F.
constexpr uint8_t KatakanaFirst = 0xA1;
constexpr uint8_t KatakanaLast = 0xDF;
constexpr uint32_t KatakanaBase = 0xFF61;
constexpr uint32_t ReplacementCharacter = 0xFFFD;
constexpr uint8_t PrintableFirst = 0x20;
constexpr uint8_t PrintableLast = 0x7E;
constexpr uint8_t Blank = 0x20;
constexpr uint8_t BlankFill = 0x00;

uint16_t word(const uint8_t* bytes) {
    return static_cast<uint16_t>(bytes[0] | (bytes[1] << 8));
}

// Reads exactly count bytes at offset; false when the source delivers fewer.
bool readExactly(const RomByteSource& source, uint64_t offset, uint8_t* dest, size_t count) {
    if (offset > source.size || count > source.size - offset) {
        return false;
    }
    return source.read(source.context, offset, dest, count) == count;
}

// One pass over the image, past the copier header.
bool computeChecksum(const RomByteSource& source, HeaderReport& report) {
    uint64_t copier = report.fileSize - report.imageSize;
    if (!computeImageChecksum(source, copier, report.imageSize, report.computedChecksum)) {
        return false;
    }
    report.checksumRead = true;
    return true;
}

void readCopierHeader(const RomByteSource& source, HeaderReport& report) {
    report.copierKind = CopierNone;
    if (!report.copierHeader) {
        return;
    }
    uint8_t bytes[CopierMarkLength] = {};
    // A short read leaves zeros: no mark matches them, so the kind becomes unknown.
    source.read(source.context, 0, bytes, sizeof bytes);
    report.copierBlocks = word(bytes);
    report.copierBlocksMatch = report.copierBlocks * CopierBlockSize == report.imageSize;

    report.copierKind = CopierUnknown;
    if (std::memcmp(bytes + SwcMarkOffset, SwcMark, sizeof SwcMark) == 0) {
        report.copierKind = CopierSwc;
        return;
    }
    if (std::memcmp(bytes, Gd3Mark, CopierMarkLength) == 0) {
        report.copierKind = CopierGd3;
        return;
    }
    for (const uint8_t* mark : FigMarks) {
        if (bytes[FigMarkOffset] == mark[0] && bytes[FigMarkOffset + 1] == mark[1]) {
            report.copierKind = CopierFig;
            return;
        }
    }
}

bool declaredSize(uint8_t code, uint64_t& size) {
    size = 0;
    if (code > DeclaredSizeMaxCode) {
        return false;
    }
    if (code != 0) {
        size = DeclaredSizeUnit << code;
    }
    return true;
}

const MapModeName* findMapMode(uint8_t mapMode) {
    for (const MapModeName& entry : MapModeNames) {
        if ((mapMode & MapModeMapping) == entry.mapping) {
            return &entry;
        }
    }
    return nullptr;
}

bool titleIsPrintable(const uint8_t* title) {
    size_t length = HeaderTitleLength;
    while (length > 0 && (title[length - 1] == Blank || title[length - 1] == BlankFill)) {
        length--;
    }
    if (length == 0) {
        return false;
    }
    for (size_t i = 0; i < length; ++i) {
        bool ascii = title[i] >= PrintableFirst && title[i] <= PrintableLast;
        bool katakana = title[i] >= KatakanaFirst && title[i] <= KatakanaLast;
        if (!ascii && !katakana) {
            return false;
        }
    }
    return true;
}

// header: the extended header and the header, ExtendedHeaderLength + HeaderLength bytes.
void scorePlace(const RomByteSource& source, const HeaderReport& report, uint32_t index,
                const uint8_t* block, PlaceScore& score) {
    const uint8_t* header = block + ExtendedHeaderLength;
    uint16_t complement = word(header + HeaderComplement);
    uint16_t checksum = word(header + HeaderChecksum);
    uint16_t reset = word(header + HeaderEmulationReset);
    uint32_t points = 0;

    if (complementMatches(complement, checksum)) {
        points |= PointComplement;
    }
    if (report.checksumRead && checksum == report.computedChecksum) {
        points |= PointChecksum;
    }
    uint8_t mapMode = header[HeaderMapMode];
    const MapModeName* named = findMapMode(mapMode);
    if ((mapMode & MapModeFixedBits) == MapModeFixedValue && named != nullptr &&
        (named->agreesWith & (1u << index)) != 0) {
        points |= PointMapMode;
    }
    score.eligible = reset >= RomAreaStart;
    if (score.eligible) {
        points |= PointResetVector;
        // The vector's bank-0 offset lies in the 32 KiB block that holds the header.
        uint64_t at = report.fileSize - report.imageSize +
                      ((score.place & ~BankOffsetMask) | (reset & BankOffsetMask));
        uint8_t opcode = 0;
        if (readExactly(source, at, &opcode, 1)) {
            score.firstOpcode = opcode;
            for (const StartOpcode& start : StartOpcodes) {
                if (start.opcode == opcode) {
                    points |= start.point;
                }
            }
        }
    }
    if (titleIsPrintable(header + HeaderTitle)) {
        points |= PointTitle;
    }
    uint64_t declared = 0;
    if (declaredSize(header[HeaderRomSize], declared) && declared != 0 &&
        declared / 2 <= report.imageSize && report.imageSize / 2 <= declared) {
        points |= PointRomSize;
    }

    score.points = points;
    score.score = 0;
    for (const PointRule& rule : PointRules) {
        if (points & rule.point) {
            score.score += rule.weight;
        }
    }
}

// "FFC0" for an image offset.
constexpr size_t PlaceTextSize = 24;
void placeText(uint64_t place, char* dest, size_t size) {
    snprintf(dest, size, "%llX", static_cast<unsigned long long>(place));
}

// Appends ", name" for each point in points.
void appendPoints(char* dest, size_t size, uint32_t points) {
    const char* separator = "";
    for (const PointRule& rule : PointRules) {
        if (points & rule.point) {
            size_t used = std::strlen(dest);
            snprintf(dest + used, size - used, "%s%s", separator, rule.name);
            separator = ", ";
        }
    }
}

// The reason for a choice by score: what the contest was (lead), the winner against the
// best other place in it, with the points that only one of them has.
void explainScore(HeaderReport& report, const char* lead, uint32_t winner, int32_t runnerUp) {
    const PlaceScore& best = report.scores[winner];
    char bestPlace[PlaceTextSize];
    placeText(best.place, bestPlace, sizeof bestPlace);
    char* reason = report.reason;
    if (runnerUp < 0) {
        snprintf(reason, ReasonTextSize, "%s; %s scores %d (", lead, bestPlace,
                 static_cast<int>(best.score));
        appendPoints(reason, ReasonTextSize, best.points);
        size_t used = std::strlen(reason);
        snprintf(reason + used, ReasonTextSize - used, "), the only eligible place");
        return;
    }
    const PlaceScore& other = report.scores[runnerUp];
    char otherPlace[PlaceTextSize];
    placeText(other.place, otherPlace, sizeof otherPlace);
    if (other.score == best.score) {
        snprintf(reason, ReasonTextSize, "%s; %s and %s tie at %d, %s is preferred", lead,
                 bestPlace, otherPlace, static_cast<int>(best.score), bestPlace);
        return;
    }
    snprintf(reason, ReasonTextSize, "%s; %s scores %d, %s %d; decided by ", lead, bestPlace,
             static_cast<int>(best.score), otherPlace, static_cast<int>(other.score));
    uint32_t onlyBest = best.points & ~other.points;
    uint32_t onlyOther = other.points & ~best.points;
    size_t used = std::strlen(reason);
    if (onlyBest != 0) {
        snprintf(reason + used, ReasonTextSize - used, "%s: ", bestPlace);
        appendPoints(reason, ReasonTextSize, onlyBest);
    }
    if (onlyOther != 0) {
        used = std::strlen(reason);
        snprintf(reason + used, ReasonTextSize - used, "%s%s: ", onlyBest != 0 ? "; " : "",
                 otherPlace);
        appendPoints(reason, ReasonTextSize, onlyOther);
    }
}

// The best score among the places that pass (earlier places win ties), and the best of the
// others; -1 for none.
void bestTwo(const HeaderReport& report, bool (*passes)(const PlaceScore&), int32_t& winner,
             int32_t& runnerUp) {
    winner = -1;
    runnerUp = -1;
    for (uint32_t i = 0; i < HeaderPlaceCount; ++i) {
        const PlaceScore& score = report.scores[i];
        if (!passes(score)) {
            continue;
        }
        if (winner < 0 || score.score > report.scores[winner].score) {
            runnerUp = winner;
            winner = static_cast<int32_t>(i);
        } else if (runnerUp < 0 || score.score > report.scores[runnerUp].score) {
            runnerUp = static_cast<int32_t>(i);
        }
    }
}

bool passesComplement(const PlaceScore& score) {
    return score.inside && (score.points & PointComplement) != 0;
}

uint32_t complementCount(const HeaderReport& report) {
    uint32_t count = 0;
    for (const PlaceScore& score : report.scores) {
        count += passesComplement(score) ? 1 : 0;
    }
    return count;
}

bool eligibleByScore(const PlaceScore& score) {
    return score.inside && score.eligible;
}

// One place passing the complement test is taken; of several, the best score (the earlier
// on a tie). With none, the best eligible score of at least MinimumScore. False when no
// place qualifies.
bool choosePlace(HeaderReport& report) {
    int32_t winner, runnerUp;
    bestTwo(report, passesComplement, winner, runnerUp);
    if (winner >= 0) {
        report.choice = ChoiceComplement;
        report.placeIndex = static_cast<uint32_t>(winner);
        // "complement and checksum agree at 7FC0", "... at 7FC0 and FFC0", "... at A, B and C".
        char lead[ReasonTextSize] = "complement and checksum agree at ";
        const uint32_t passing = complementCount(report);
        uint32_t listed = 0;
        for (const PlaceScore& score : report.scores) {
            if (!passesComplement(score)) {
                continue;
            }
            char place[PlaceTextSize];
            placeText(score.place, place, sizeof place);
            size_t used = std::strlen(lead);
            const char* separator = listed == 0 ? "" : listed + 1 == passing ? " and " : ", ";
            snprintf(lead + used, sizeof lead - used, "%s%s", separator, place);
            listed++;
        }
        if (runnerUp < 0) {
            snprintf(report.reason, ReasonTextSize, "%s", lead);
        } else {
            explainScore(report, lead, static_cast<uint32_t>(winner), runnerUp);
        }
        return true;
    }
    bestTwo(report, eligibleByScore, winner, runnerUp);
    if (winner < 0) {
        snprintf(report.reason, ReasonTextSize,
                 "no place passes the complement test or has a reset vector of 8000 or more");
        return false;
    }
    if (report.scores[winner].score < MinimumScore) {
        char place[PlaceTextSize];
        placeText(report.scores[winner].place, place, sizeof place);
        snprintf(report.reason, ReasonTextSize,
                 "no place passes the complement test; the best score, %d at %s, is below %d",
                 static_cast<int>(report.scores[winner].score), place,
                 static_cast<int>(MinimumScore));
        return false;
    }
    report.choice = ChoiceScore;
    report.placeIndex = static_cast<uint32_t>(winner);
    explainScore(report, "no place passes the complement test", static_cast<uint32_t>(winner),
                 runnerUp);
    return true;
}

void decodeCartType(const uint8_t* block, HeaderReport& report) {
    const uint8_t* header = block + ExtendedHeaderLength;
    report.cartType = header[HeaderCartType];
    report.coprocessor = CoprocessorNone;
    const CartContents* contents = nullptr;
    for (const CartContents& entry : CartContentsTable) {
        if ((report.cartType & CartContentsMask) == entry.low) {
            contents = &entry;
        }
    }
    report.cartKnown = contents != nullptr;
    if (contents == nullptr) {
        return;
    }
    report.cartRam = contents->ram;
    report.cartBattery = contents->battery;
    report.cartRtc = contents->rtc;
    if (!contents->coprocessor) {
        return;
    }
    uint8_t high = report.cartType >> CartChipShift;
    report.coprocessor = CoprocessorByHighNibble[high];
    if (high == CustomChipNibble) {
        report.chipSubTypeUsed = true;
        report.chipSubType = block[ExtendedHeaderLength - ExtendedChipSubType];
        report.coprocessor = CoprocessorOther;
        for (const CustomChip& custom : CustomChips) {
            if (custom.subType == report.chipSubType) {
                report.coprocessor = custom.chip;
            }
        }
    }
}

void decodeHeader(const uint8_t* block, HeaderReport& report) {
    const uint8_t* header = block + ExtendedHeaderLength;
    std::memcpy(report.titleBytes, header + HeaderTitle, HeaderTitleLength);
    decodeHeaderText(report.titleBytes, HeaderTitleLength, true, report.title);

    report.mapMode = header[HeaderMapMode];
    report.fast = (report.mapMode & MapModeFastBit) != 0;
    const MapModeName* named = findMapMode(report.mapMode);
    report.mapping = named != nullptr ? named->name : "unknown";
    decodeCartType(block, report);

    report.romSizeCode = header[HeaderRomSize];
    report.romSizeValid = declaredSize(report.romSizeCode, report.romSize);
    report.sramSizeCode = header[HeaderSramSize];
    report.sramSizeValid = declaredSize(report.sramSizeCode, report.sramSize);

    report.regionCode = header[HeaderRegion];
    if (report.regionCode < RegionCount) {
        report.regionName = Regions[report.regionCode].name;
        report.videoStandard = Regions[report.regionCode].video;
    }

    report.maker = header[HeaderMaker];
    report.extendedHeader = report.maker == MakerExtendedHeader;
    if (report.extendedHeader) {
        decodeHeaderText(block + ExtendedHeaderLength - ExtendedMakerCode, ExtendedMakerCodeLength,
                         false, report.makerCode);
        decodeHeaderText(block + ExtendedHeaderLength - ExtendedGameCode, ExtendedGameCodeLength,
                         false, report.gameCode);
        report.expansionRamCode = block[ExtendedHeaderLength - ExtendedExpansionRam];
        report.expansionRamValid = declaredSize(report.expansionRamCode, report.expansionRam);
    }

    report.version = header[HeaderVersion];
    report.complement = word(header + HeaderComplement);
    report.checksum = word(header + HeaderChecksum);
    report.resetVector = word(header + HeaderEmulationReset);
    report.nmiVector = word(header + HeaderNativeNmi);
    report.checksumOk = report.checksumRead && report.checksum == report.computedChecksum;
}

// The --type to use: the chips that have types of their own (by the cartridge type, or by
// the map mode at the place such boards keep their header), the extended places, and
// otherwise the detection's own table, as the window's Auto-Detect decides.
void suggestType(HeaderReport& report) {
    decideRomType(report.mapMode, report.cartType, report.imageSize, report.suggestedType,
                  report.notice);
    report.suggestedChip = SuggestMapping;
    const uint8_t mapping = report.mapMode & MapModeMapping;
    if (report.coprocessor == CoprocessorSa1 || mapping == MapModeSa1) {
        report.suggestedChip = SuggestSa1;
    } else if (report.coprocessor == CoprocessorSdd1 ||
               (mapping == MapModeSdd1 && report.placeIndex == PlaceLoRom)) {
        report.suggestedChip = SuggestSdd1;
    } else if (report.coprocessor == CoprocessorSpc7110 ||
               (mapping == MapModeSpc7110 && report.placeIndex == PlaceHiRom)) {
        report.suggestedChip = SuggestSpc7110;
    } else if (report.coprocessor == CoprocessorSuperFx) {
        report.suggestedChip = SuggestSuperFx;
    } else if (report.placeIndex == PlaceExLoRom) {
        report.suggestedType = ExLoRom;
    } else if (report.placeIndex == PlaceExHiRom) {
        report.suggestedType = ExHiRom;
    }
}

} // namespace

size_t decodeHeaderText(const uint8_t* bytes, size_t count, bool dropTrailingBlanks, char* dest) {
    if (dropTrailingBlanks) {
        while (count > 0 && (bytes[count - 1] == Blank || bytes[count - 1] == BlankFill)) {
            count--;
        }
    }
    size_t used = 0;
    for (size_t i = 0; i < count; ++i) {
        uint8_t byte = bytes[i];
        if (byte >= PrintableFirst && byte <= PrintableLast) {
            dest[used++] = static_cast<char>(byte);
            continue;
        }
        uint32_t code = ReplacementCharacter;
        if (byte >= KatakanaFirst && byte <= KatakanaLast) {
            code = KatakanaBase + (byte - KatakanaFirst);
        }
        // Every such character lies in U+0800-U+FFFF: three bytes of UTF-8.
        dest[used++] = static_cast<char>(0xE0 | (code >> 12));
        dest[used++] = static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        dest[used++] = static_cast<char>(0x80 | (code & 0x3F));
    }
    dest[used] = '\0';
    return used;
}

namespace {

// Scores every place inside the image; false (status set) when none is or a read fails.
bool scorePlaces(const RomByteSource& source, HeaderReport& report,
                 uint8_t (&blocks)[HeaderPlaceCount][ExtendedHeaderLength + HeaderLength]) {
    const uint64_t copier = report.fileSize - report.imageSize;
    bool anyInside = false;
    for (uint32_t i = 0; i < HeaderPlaceCount; ++i) {
        PlaceScore& score = report.scores[i];
        score = PlaceScore{};
        score.place = HeaderPlaces[i];
        score.inside = score.place + HeaderLength <= report.imageSize;
        if (!score.inside) {
            continue;
        }
        anyInside = true;
        if (!readExactly(source, copier + score.place - ExtendedHeaderLength, blocks[i],
                         sizeof blocks[i])) {
            report.status = ReportReadFailed;
            return false;
        }
        scorePlace(source, report, i, blocks[i], score);
    }
    if (!anyInside) {
        report.status = ReportTooSmall;
        return false;
    }
    return true;
}

bool reportHeader(const RomByteSource& source, HeaderReport& report, bool wholeImage) {
    report = HeaderReport{};
    report.fileSize = source.size;
    uint64_t copier = source.size & CopierHeaderSizeBit;
    report.copierHeader = copier != 0;
    report.imageSize = source.size - copier;
    readCopierHeader(source, report);

    uint8_t blocks[HeaderPlaceCount][ExtendedHeaderLength + HeaderLength] = {};
    if (wholeImage && !computeChecksum(source, report)) {
        report.status = ReportReadFailed;
        return false;
    }
    if (!scorePlaces(source, report, blocks)) {
        return false;
    }
    // Only a choice by score weighs the checksum: one place passing the complement test
    // decides without it, none or several are scored.
    if (!report.checksumRead && complementCount(report) != 1) {
        if (!computeChecksum(source, report)) {
            report.status = ReportReadFailed;
            return false;
        }
        if (!scorePlaces(source, report, blocks)) {
            return false;
        }
    }
    if (!choosePlace(report)) {
        report.status = ReportNoHeader;
        return false;
    }
    report.place = HeaderPlaces[report.placeIndex];
    decodeHeader(blocks[report.placeIndex], report);
    suggestType(report);
    report.status = ReportChosen;
    return true;
}

} // namespace

bool reportRomHeader(const RomByteSource& source, HeaderReport& report) {
    return reportHeader(source, report, true);
}

bool chooseRomHeader(const RomByteSource& source, HeaderReport& report) {
    return reportHeader(source, report, false);
}

const char* copierKindName(CopierKind kind) {
    switch (kind) {
    case CopierSwc: return "swc";
    case CopierGd3: return "gd3";
    case CopierFig: return "fig";
    case CopierUnknown: return "unknown";
    case CopierNone: break;
    }
    return "none";
}

const char* coprocessorName(Coprocessor chip) {
    return chip <= CoprocessorOther ? CoprocessorNames[chip] : CoprocessorNames[CoprocessorOther];
}

const char* choiceName(HeaderChoice choice) {
    switch (choice) {
    case ChoiceComplement: return "complement";
    case ChoiceScore: return "score";
    case ChoiceNone: break;
    }
    return "none";
}

const char* reportStatusText(HeaderReportStatus status) {
    switch (status) {
    case ReportChosen: return "header chosen";
    case ReportTooSmall: return "image too small for any header place";
    case ReportNoHeader: return "no internal header found";
    case ReportReadFailed: return "cannot read the whole image";
    }
    return "unknown status";
}

const char* scorePointName(ScorePoint point) {
    for (const PointRule& rule : PointRules) {
        if (rule.point == point) {
            return rule.name;
        }
    }
    return "unknown";
}

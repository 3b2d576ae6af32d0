// The internal-header report: everything an image's internal header declares, the copier
// header in front of it, the image's computed checksum, and which of the four header places
// was used and why. Calls no platform function; reads through the caller's byte source and
// fills the record it is given.
#pragma once

#include <cstddef>
#include <cstdint>

#include "engine/engine.h"
#include "rom/header_layout.h"
#include "rom/rom_detect.h"

// The header places, in the order they are tried and preferred on equal scores: image
// offsets of the header's first byte (the file offset past the copier header).
enum HeaderPlaceIndex : uint32_t { PlaceLoRom = 0, PlaceHiRom, PlaceExLoRom, PlaceExHiRom };
constexpr uint32_t HeaderPlaceCount = 4;
constexpr uint64_t HeaderPlaces[HeaderPlaceCount] = {
    LoRomHeaderStart,
    LoRomHeaderStart + HiRomHeaderShift,
    ExtendedImageThreshold + LoRomHeaderStart,
    ExtendedImageThreshold + LoRomHeaderStart + HiRomHeaderShift,
};

// Texts from the header: each byte becomes at most 3 bytes of UTF-8.
constexpr uint32_t Utf8PerHeaderByte = 3;
constexpr uint32_t TitleTextSize = HeaderTitleLength * Utf8PerHeaderByte + 1;
constexpr uint32_t MakerCodeTextSize = ExtendedMakerCodeLength * Utf8PerHeaderByte + 1;
constexpr uint32_t GameCodeTextSize = ExtendedGameCodeLength * Utf8PerHeaderByte + 1;
constexpr uint32_t ReasonTextSize = 512;

enum CopierKind : uint32_t {
    CopierNone = 0, // no copier header
    CopierSwc,
    CopierGd3,
    CopierFig,
    CopierUnknown,
};

enum HeaderChoice : uint32_t {
    ChoiceNone = 0,
    ChoiceComplement, // complement and checksum agree (of several such, the best score)
    ChoiceScore,      // no place agreed: the best score among the eligible places
};

enum HeaderReportStatus : uint32_t {
    ReportChosen = 0,
    ReportTooSmall,   // no header place lies inside the image
    ReportNoHeader,   // no place agrees and none scores as a header
    ReportReadFailed, // the source delivered less than its size
};

// The points of a place, as bit flags; their weights are in header_report.cpp.
enum ScorePoint : uint32_t {
    PointComplement = 1u << 0,       // complement and checksum agree
    PointChecksum = 1u << 1,         // the stored checksum is the computed one
    PointMapMode = 1u << 2,          // the map mode names this place's mapping
    PointResetVector = 1u << 3,      // the reset vector points into ROM (8000 or more)
    PointLikelyStart = 1u << 4,      // the first instruction is one games start with
    PointPlausibleStart = 1u << 5,   // ... one they may start with
    PointImplausibleStart = 1u << 6, // ... one that ends or compares: no start
    PointImpossibleStart = 1u << 7,  // ... BRK, COP, STP, WDM or an erased FF
    PointTitle = 1u << 8,            // the title is printable text
    PointRomSize = 1u << 9,          // the declared ROM size is near the real one
};
constexpr uint32_t ScorePointCount = 10;

struct PlaceScore {
    uint64_t place;      // image offset of the header's first byte
    bool inside;         // the whole header lies inside the image; nothing else is set if not
    bool eligible;       // its reset vector points into ROM, so it may be chosen by score
    int32_t score;       // the sum of the weights of its points
    uint32_t points;     // ScorePoint flags
    uint8_t firstOpcode; // the byte at the reset vector (when the vector points into ROM)
};

enum Coprocessor : uint32_t {
    CoprocessorNone = 0,
    CoprocessorDsp,
    CoprocessorSuperFx,
    CoprocessorObc1,
    CoprocessorSa1,
    CoprocessorSdd1,
    CoprocessorSrtc,
    CoprocessorSpc7110,
    CoprocessorSt010,
    CoprocessorSt018,
    CoprocessorCx4,
    CoprocessorOther,
};

// The --type to use when it is not one of the seven mappings.
enum SuggestedChip : uint32_t {
    SuggestMapping = 0, // suggestedType names a mapping
    SuggestSa1,
    SuggestSuperFx,
    SuggestSdd1,
    SuggestSpc7110,
};

struct HeaderReport {
    HeaderReportStatus status;
    uint64_t fileSize;
    uint64_t imageSize; // without the copier header
    bool copierHeader;  // bit 9 of the file size
    CopierKind copierKind;
    uint16_t copierBlocks; // 8 KiB blocks, from the copier header's bytes 0-1
    bool copierBlocksMatch;

    bool checksumRead; // the whole image was read; computedChecksum is valid
    uint16_t computedChecksum;

    PlaceScore scores[HeaderPlaceCount];
    HeaderChoice choice;
    uint32_t placeIndex; // into HeaderPlaces, when chosen
    uint64_t place;      // image offset of the chosen header's first byte
    char reason[ReasonTextSize];

    // The chosen header; valid when status is ReportChosen.
    uint8_t titleBytes[HeaderTitleLength];
    char title[TitleTextSize];
    uint8_t mapMode;
    bool fast;
    const char* mapping; // what the map mode names ("LoROM", ...), "unknown" otherwise
    uint8_t cartType;
    bool cartKnown; // the low nibble is one of the known contents
    bool cartRam;
    bool cartBattery;
    bool cartRtc;
    Coprocessor coprocessor;
    bool chipSubTypeUsed; // the coprocessor came from the extended header's sub-type byte
    uint8_t chipSubType;
    uint8_t romSizeCode;
    bool romSizeValid; // the code gives a size that fits 64 bits
    uint64_t romSize;  // 1 KiB << code, 0 for code 0
    uint8_t sramSizeCode;
    bool sramSizeValid;
    uint64_t sramSize;
    uint8_t regionCode;
    const char* regionName;    // null for codes without a name
    const char* videoStandard; // "NTSC" or "PAL"; null with the name
    uint8_t maker;             // the old one-byte code
    bool extendedHeader;       // maker is MakerExtendedHeader
    char makerCode[MakerCodeTextSize];
    char gameCode[GameCodeTextSize];
    uint8_t expansionRamCode;
    bool expansionRamValid;
    uint64_t expansionRam;
    uint8_t version;
    uint16_t complement;
    uint16_t checksum;
    uint16_t resetVector; // emulation mode
    uint16_t nmiVector;   // native mode
    bool checksumOk;      // stored checksum equals computedChecksum
    RomType suggestedType;
    SuggestedChip suggestedChip;
    RomNotice notice; // as the detection's decision table gives it
};

// Fills report from the source; returns true when a header was chosen. Reads the copier
// header and the four header places, and the whole image once for the checksum.
bool reportRomHeader(const RomByteSource& source, HeaderReport& report);
// The same choice and fields, reading the whole image only when no place's complement
// agrees (a choice by score weighs the checksum); checksumRead tells whether it was read.
bool chooseRomHeader(const RomByteSource& source, HeaderReport& report);

// Decodes header text: printable ASCII as is, A1-DF as the half-width katakana
// U+FF61-U+FF9F, every other byte as U+FFFD; trailing blanks (20 and 00) are dropped when
// asked. dest holds count * 3 + 1 bytes. Returns the UTF-8 length.
size_t decodeHeaderText(const uint8_t* bytes, size_t count, bool dropTrailingBlanks, char* dest);

// Names for the report's fields; never null.
const char* copierKindName(CopierKind kind);             // "swc", "gd3", "fig", "unknown", "none"
const char* coprocessorName(Coprocessor chip);           // "DSP", "SuperFX", ...; "none"
const char* choiceName(HeaderChoice choice);             // "complement", "score", "none"
const char* reportStatusText(HeaderReportStatus status); // the reason for a failure
// The name of one ScorePoint flag ("complement", "mapMode", ...).
const char* scorePointName(ScorePoint point);

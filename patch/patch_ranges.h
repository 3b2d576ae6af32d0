// The changed ranges of a patch's target file: what the patch readers report, the joining
// of adjacent and overlapping pieces, and the cutting of a range into pieces whose SNES
// side runs on without a gap. Platform-free; touches only the records it is given.
#pragma once

#include <cstdint>

#include "engine/mapping_choice.h"

// What wrote a byte of the target. ChangeNone marks a byte left as the source had it.
enum ChangeKind : uint8_t {
    ChangeNone = 0,
    ChangeData = 1,  // bytes carried in the patch (IPS record, BPS target read)
    ChangeRun = 2,   // one byte repeated (IPS run)
    ChangeCopy = 3,  // bytes copied from elsewhere (BPS source or target copy)
    ChangeMixed = 4, // an output piece joining adjacent writes of different kinds
};

// "data", "run", "copy", "mixed"; null for ChangeNone.
const char* changeKindName(ChangeKind kind);

// Target bytes [start, start + length), all written by one kind of record.
struct ChangedRange {
    uint64_t start;
    uint64_t length;
    ChangeKind kind;
};

// Where ranges go next: a reader hands them to a merger, a merger to the splitting.
struct RangeSink {
    void (*take)(void* context, const ChangedRange& range);
    void* context;
};

// Joins ranges that arrive by ascending start: adjacent or overlapping ranges of one kind
// become one. The readers never overlap ranges of different kinds; should it happen, the
// later range loses the bytes the earlier one already holds, so no byte is dropped.
struct RangeMerger {
    RangeSink next;
    ChangedRange pending;
    bool hasPending;
};

void startMerge(RangeMerger& merger, RangeSink next);
void mergeRange(RangeMerger& merger, const ChangedRange& range);
void finishMerge(RangeMerger& merger); // hands on the last range
RangeSink mergerSink(RangeMerger& merger);

// How file offsets become SNES addresses: a PC-to-SNES conversion (a mapping choice's, or
// any other) and the copier header at the start of the file that file offsets count (0 when
// none is counted, or when the type maps no image file).
// stride is 0 when nothing more is known of the conversion: the cutting then converts every
// offset. Otherwise the conversion promises that, past its first stretch, no stretch of offsets
// with one outcome (one caption, validity and side of the header and, with a value, one
// difference between offset and SNES address) is shorter than stride, but where neighbouring
// offsets share a SNES address throughout a caption's stretch at least that long. The
// cutting then converts a few offsets per stride and cuts where converting each would.
struct PatchMapping {
    BoundConversion pcToSnes;
    uint32_t headerBytes;
    uint32_t stride;
};

// The promise of the engine's types and the added mappers: their shortest stretch is a
// LoROM bank (SA-1 and SuperFX windows included); video-RAM words fill the savestate's
// 64 KiB of video RAM.
constexpr uint32_t EngineMappingStride = 0x8000;

// The mapping of any -t type, the added mappers too; choice must outlive it.
PatchMapping choiceMapping(const MappingChoice& choice);

// One output piece: file offsets pcStart-pcEnd (last byte included) whose conversions share
// one caption and run on without a gap on the SNES side (each next address is the same or
// the next one: two savestate bytes hold one video-RAM word).
struct SnesPiece {
    uint32_t pcStart;
    uint32_t pcEnd;
    uint32_t snesStart;
    uint32_t snesEnd;
    const char* snesCaption; // null when the conversion gave none
    bool snesHasValue;
    bool inCopierHeader;
    ChangeKind kind;
};

struct PieceSink {
    void (*take)(void* context, const SnesPiece& piece);
    void* context;
};

// Cuts ranges, given in file order, into pieces wherever the converted address stops running
// on or its caption or validity changes, exactly where converting every offset would. A range that
// starts right after the one before and runs on from it joins its last piece (as ChangeMixed when
// their kinds differ), so the pieces hand on adjacent writes as one. Ranges past the 32-bit offsets
// are cut there.
struct PieceSplitter {
    PatchMapping mapping;
    PieceSink sink;
    SnesPiece pending;
    bool hasPending;
};

void startSplit(PieceSplitter& splitter, const PatchMapping& mapping, PieceSink sink);
void splitRange(PieceSplitter& splitter, const ChangedRange& range);
void finishSplit(PieceSplitter& splitter); // hands on the last piece

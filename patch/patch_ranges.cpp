// Range merging and the cutting of ranges into SNES-contiguous pieces. The cuts come from
// the conversion alone, so a mapping needs no table of its banks here: each offset is
// compared with the one before, or, where the mapping promises a stride, a stretch of
// offsets is taken whole when its far end shows that it runs on. Touches only the records
// it is given.
#include "patch/patch_ranges.h"

constexpr uint64_t LastPcOffset = 0xFFFFFFFFu; // file offsets the conversions take

const char* changeKindName(ChangeKind kind) {
    switch (kind) {
    case ChangeData: return "data";
    case ChangeRun: return "run";
    case ChangeCopy: return "copy";
    case ChangeMixed: return "mixed";
    case ChangeNone: break;
    }
    return nullptr;
}

void startMerge(RangeMerger& merger, RangeSink next) {
    merger.next = next;
    merger.pending = ChangedRange{0, 0, ChangeNone};
    merger.hasPending = false;
}

static uint64_t endOf(const ChangedRange& range) {
    return range.start + range.length;
}

void mergeRange(RangeMerger& merger, const ChangedRange& range) {
    if (range.length == 0 || range.kind == ChangeNone)
        return;
    if (!merger.hasPending) {
        merger.pending = range;
        merger.hasPending = true;
        return;
    }
    ChangedRange& pending = merger.pending;
    const uint64_t pendingEnd = endOf(pending);
    if (range.kind == pending.kind && range.start <= pendingEnd) {
        if (endOf(range) > pendingEnd)
            pending.length = endOf(range) - pending.start;
        return;
    }
    ChangedRange rest = range;
    if (rest.start < pendingEnd) {
        // Another kind over bytes already held: only what lies past them is new.
        if (endOf(rest) <= pendingEnd)
            return;
        rest.length = endOf(rest) - pendingEnd;
        rest.start = pendingEnd;
    }
    merger.next.take(merger.next.context, pending);
    pending = rest;
}

void finishMerge(RangeMerger& merger) {
    if (merger.hasPending)
        merger.next.take(merger.next.context, merger.pending);
    merger.hasPending = false;
}

static void takeMerged(void* context, const ChangedRange& range) {
    mergeRange(*static_cast<RangeMerger*>(context), range);
}

RangeSink mergerSink(RangeMerger& merger) {
    return RangeSink{takeMerged, &merger};
}

PatchMapping choiceMapping(const MappingChoice& choice) {
    const bool header = choice.options.includeCopierHeader && choiceMapsImage(choice);
    return PatchMapping{choicePcConversion(choice), header ? CopierHeaderSize : 0,
                        EngineMappingStride};
}

// One offset's conversion as a piece of one byte.
static SnesPiece pieceAt(const PatchMapping& mapping, uint32_t pc, ChangeKind kind) {
    Conversion c;
    SnesPiece piece = {pc, pc, 0, 0, nullptr, false, pc < mapping.headerBytes, kind};
    if (convertWith(mapping.pcToSnes, pc, c)) {
        piece.snesStart = c.snesAddress;
        piece.snesEnd = c.snesAddress;
        piece.snesCaption = c.snesCaption;
        piece.snesHasValue = c.snesHasValue;
    }
    return piece;
}

// Whether the next offset's piece carries on the piece before it.
static bool continues(const SnesPiece& piece, const SnesPiece& next) {
    if (next.pcStart != piece.pcEnd + 1 || next.snesCaption != piece.snesCaption ||
        next.snesHasValue != piece.snesHasValue || next.inCopierHeader != piece.inCopierHeader)
        return false;
    return !piece.snesHasValue || next.snesStart - piece.snesEnd <= 1;
}

static void extend(SnesPiece& piece, const SnesPiece& next) {
    piece.pcEnd = next.pcEnd;
    piece.snesEnd = next.snesEnd;
    if (next.kind != piece.kind)
        piece.kind = ChangeMixed;
}

void startSplit(PieceSplitter& splitter, const PatchMapping& mapping, PieceSink sink) {
    splitter.mapping = mapping;
    splitter.sink = sink;
    splitter.hasPending = false;
}

// Hands on the pending piece unless next carries it on; next is pending afterwards.
static void addPiece(PieceSplitter& splitter, const SnesPiece& next) {
    if (splitter.hasPending && continues(splitter.pending, next)) {
        extend(splitter.pending, next);
        return;
    }
    if (splitter.hasPending)
        splitter.sink.take(splitter.sink.context, splitter.pending);
    splitter.pending = next;
    splitter.hasPending = true;
}

// Whether the conversion c of offset pc carries the piece on, distance offsets past its end.
// For a distance of one this is the byte-by-byte rule (the same or the next SNES address).
// A longer stretch, shorter than the mapping's stride, holds at most one change of stretch
// (one caption, validity, header side and distance to the SNES side throughout); when both
// ends agree and lie exactly as far apart on the SNES side, that change changes nothing, so
// every offset between runs on.
static bool runsOn(const PatchMapping& mapping, const SnesPiece& piece, uint32_t pc,
                   uint32_t distance, const Conversion& c) {
    if (c.snesCaption != piece.snesCaption || c.snesHasValue != piece.snesHasValue ||
        (pc < mapping.headerBytes) != piece.inCopierHeader)
        return false;
    if (!c.snesHasValue)
        return true;
    const uint32_t snesDistance = c.snesAddress - piece.snesEnd;
    return distance == 1 ? snesDistance <= 1 : snesDistance == distance;
}

void splitRange(PieceSplitter& splitter, const ChangedRange& range) {
    if (range.length == 0 || range.start > LastPcOffset)
        return;
    const uint64_t end = endOf(range);
    const uint32_t last = static_cast<uint32_t>(end - 1 > LastPcOffset ? LastPcOffset : end - 1);
    const PatchMapping& mapping = splitter.mapping;
    addPiece(splitter, pieceAt(mapping, static_cast<uint32_t>(range.start), range.kind));
    // A stride that runs on doubles, up to the mapping's; one that does not halves, down to a
    // single offset, which is taken as the byte-by-byte walk takes it. A whole-ROM patch
    // spends its time in this loop, so it keeps to the conversion's record.
    SnesPiece& piece = splitter.pending;
    const BoundConversion conversion = mapping.pcToSnes;
    const uint32_t longest = mapping.stride > 1 ? mapping.stride : 1;
    uint32_t stride = longest;
    for (uint32_t pc = piece.pcEnd; pc != last;) {
        const uint32_t distance = last - pc < stride ? last - pc : stride;
        const uint32_t next = pc + distance;
        Conversion c;
        if (conversion.convert(next, conversion.settings, c) &&
            runsOn(mapping, piece, next, distance, c)) {
            piece.pcEnd = next;
            piece.snesEnd = c.snesAddress;
            pc = next;
            stride = stride < longest / 2 ? stride * 2 : longest;
            continue;
        }
        if (distance > 1) {
            stride = distance / 2;
            continue;
        }
        addPiece(splitter, pieceAt(mapping, next, range.kind));
        pc = next;
        stride = stride < longest / 2 ? stride * 2 : longest;
    }
}

void finishSplit(PieceSplitter& splitter) {
    if (splitter.hasPending)
        splitter.sink.take(splitter.sink.context, splitter.pending);
    splitter.hasPending = false;
}

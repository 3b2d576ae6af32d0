// Range merging and the cutting of ranges into SNES-contiguous pieces. The cuts come from
// the conversion core alone: every offset of a range is converted and compared with the one
// before, so a mapping needs no table of its banks here. Touches only the records it is
// given.
#include "cli/patch_ranges.h"

constexpr uint64_t LastPcOffset = 0xFFFFFFFFu; // file offsets the conversions take

const char* changeKindName(ChangeKind kind) {
    switch (kind) {
    case ChangeData: return "data";
    case ChangeRun: return "run";
    case ChangeCopy: return "copy";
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

PatchMapping engineMapping(const EngineTypeSettings& settings) {
    // Savestate offsets have no copier header in front of them.
    const bool imageType = settings.type <= ExHiRom;
    return PatchMapping{enginePcCore(settings),
                        settings.includeCopierHeader && imageType ? CopierHeaderSize : 0};
}

// One offset's conversion as a piece of one byte.
static SnesPiece pieceAt(const PatchMapping& mapping, uint32_t pc, ChangeKind kind) {
    Conversion c;
    SnesPiece piece = {pc, pc, 0, 0, nullptr, false, pc < mapping.headerBytes, kind};
    if (convertWith(mapping.pcCore, pc, c)) {
        piece.snesStart = c.snesAddress;
        piece.snesEnd = c.snesAddress;
        piece.snesCaption = c.snesCaption;
        piece.snesHasValue = c.snesHasValue;
    }
    return piece;
}

// Whether the next offset's conversion carries on the piece.
static bool continues(const SnesPiece& piece, const SnesPiece& next) {
    if (next.snesCaption != piece.snesCaption || next.snesHasValue != piece.snesHasValue ||
        next.inCopierHeader != piece.inCopierHeader)
        return false;
    if (!piece.snesHasValue)
        return true;
    return next.snesStart == piece.snesEnd || next.snesStart == piece.snesEnd + 1;
}

void splitRange(const PatchMapping& mapping, const ChangedRange& range, PieceSink sink) {
    if (range.length == 0 || range.start > LastPcOffset)
        return;
    const uint64_t end = endOf(range);
    const uint32_t last = static_cast<uint32_t>(end - 1 > LastPcOffset ? LastPcOffset : end - 1);
    SnesPiece piece = pieceAt(mapping, static_cast<uint32_t>(range.start), range.kind);
    for (uint32_t pc = piece.pcStart; pc != last;) {
        pc++;
        const SnesPiece next = pieceAt(mapping, pc, range.kind);
        if (continues(piece, next)) {
            piece.pcEnd = pc;
            piece.snesEnd = next.snesStart;
        } else {
            sink.take(sink.context, piece);
            piece = next;
        }
    }
    sink.take(sink.context, piece);
}

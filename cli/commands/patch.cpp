// The patch subcommand: for each IPS or BPS patch, the target ranges it writes as file
// offsets and SNES addresses, then a summary, plain or JSON. Every patch is checked whole
// before its first line; a broken one is reported with the offset where it broke. Reads the
// patch and source files (never writes a file) and writes standard output and error.
#include <cstdio>

#include "patch/bps_patch.h"
#include "patch/ips_patch.h"
#include "cli/json_text.h"
#include "cli/rom_in_hand.h"
#include "engine/mapping_choice.h"
#include "cli/output_buffer.h"
#include "cli/text_writers.h"
#include "patch/patch_ranges.h"
#include "patch/patch_target.h"
#include "cli/platform_io.h"
#include "cli/subcommands.h"
#include "cli/usage.h"
#include "rom/byte_source.h"

// Lists the writes of each patch through a chain of callbacks. listPatch checks a patch and has
// its ranges sent to takeRange, which counts changed bytes and feeds the splitter; the splitter
// hands SNES-side pieces to takePiece, which counts and prints them. A PatchListing carries the
// output and the counters through both callbacks, so the summary has to wait until finishSplit is
// done. runPatch opens the optional source once and lends it to every patch; a patch that fails
// sets the exit status but does not stop those after it.
constexpr int SourceOption = 0; // its place in the row's own options
constexpr uint64_t KiB = 1024;
constexpr uint64_t MiB = 1024 * 1024;
constexpr size_t BankFormTextSize = 16; // "$BBBB:OOOO" at the most

static const char CopierHeaderCaption[] = "copier header";
static const char NoCaption[] = "SNES N/A";

static const char PatchDetails[] =
    "Lists, in file order, every range of the target file that a patch writes, as\n"
    "file offsets (with the header counted as for the other subcommands) and as\n"
    "SNES addresses, one line per piece without a gap on the SNES side; then a\n"
    "summary. The patch is checked first (IPS structure; BPS structure and CRC32,\n"
    "with --source the source's size and CRC32); a broken patch is an error\n"
    "naming the byte offset where it broke. Nothing is ever written.\n"
    "\n"
    "Examples:\n"
    "  zorvane-cli patch --no-header translation.bps\n"
    "  zorvane-cli patch -t hirom --json --source game.sfc fix.ips\n"
    "  zorvane-cli patch -t sa1 --sa1-banks=04,05,06,07 --no-header hack.ips\n";

// What one listing counts while its lines go out. With a built target (--source), the
// written bytes that change the source's are counted too.
struct PatchListing {
    OutputBuffer* out;
    PieceSplitter splitter;
    const char* path;
    bool json;
    // Counts the pieces the splitter yields, not the ranges given to it, so it matches the number
    // of lines listed.
    uint64_t ranges;
    uint64_t bytes; // written
    PatchTarget target;
    // True only when a target was built and the patch applied to it. Otherwise changed stays 0 and
    // the summary leaves it out, or writes null in JSON.
    bool changedKnown;
    uint64_t changed;
};

// The source file given with --source, read once.
struct SourceFile {
    // Null when --source was not given; the other members are then not used.
    const char* path;
    FILE* stream;
    RomByteSource bytes;
    // Kept apart from crcRead so that a failed read is remembered too, and not tried again for
    // each patch.
    bool crcTaken;
    bool crcRead;
    uint32_t crc;
};

// $BB:OOOO, as snes2pc writes it.
static void outputBankForm(OutputBuffer& out, uint32_t value) {
    char text[BankFormTextSize];
    // putBankForm returns the end of what it wrote, so the difference is the length and no
    // terminator is needed.
    outputBytes(out, text, static_cast<size_t>(putBankForm(text, value) - text));
}

// "2 MiB", "1,536 KiB" or "1,049,088 bytes".
static void outputSize(OutputBuffer& out, uint64_t size) {
    // Zero divides evenly by anything, so without the size > 0 test an empty file would show as "0
    // MiB" instead of "0 bytes". The larger unit is tried first: 2,097,152 gives 2 MiB, while
    // 1,572,864 leaves a remainder there and gives 1,536 KiB.
    if (size > 0 && size % MiB == 0) {
        outputGrouped(out, size / MiB);
        outputText(out, " MiB");
    } else if (size > 0 && size % KiB == 0) {
        outputGrouped(out, size / KiB);
        outputText(out, " KiB");
    } else {
        outputCount(out, size, "byte", "bytes");
    }
}

static const char* pieceCaption(const SnesPiece& piece) {
    // The header test comes first, so a piece in the copier header gets this caption whatever
    // snesCaption holds.
    if (piece.inCopierHeader)
        return CopierHeaderCaption;
    return piece.snesCaption != nullptr ? piece.snesCaption : NoCaption;
}

static void writePlainPiece(OutputBuffer& out, const SnesPiece& piece) {
    outputText(out, "PC ");
    outputBankForm(out, piece.pcStart);
    outputChar(out, '-');
    outputBankForm(out, piece.pcEnd);
    outputText(out, " (");
    // Both ends are inclusive, hence the + 1: offsets 0x100 to 0x1FF are 0xFF + 1 = 256 bytes.
    outputCount(out, static_cast<uint64_t>(piece.pcEnd - piece.pcStart) + 1, "byte", "bytes");
    outputText(out, ") -> ");
    outputText(out, pieceCaption(piece));
    if (piece.snesHasValue && !piece.inCopierHeader) {
        outputChar(out, ' ');
        outputBankForm(out, piece.snesStart);
        outputChar(out, '-');
        outputBankForm(out, piece.snesEnd);
    }
    // Testing the last byte is enough to mark a piece that starts inside the image but runs over
    // its end.
    if (romInHand.held && !offsetInRom(piece.pcEnd))
        outputText(out, " (outside the image)");
    outputChar(out, '\n');
}

static void writeJsonPiece(OutputBuffer& out, const char* path, const SnesPiece& piece) {
    // A piece in the copier header gets null for both SNES ends, even if snesHasValue is set, as
    // the plain form leaves them out.
    const bool value = piece.snesHasValue && !piece.inCopierHeader;
    outputText(out, "{\"patch\":");
    writeJsonString(out, path);
    outputText(out, ",\"pcStart\":");
    outputDecimal(out, piece.pcStart);
    outputText(out, ",\"pcEnd\":");
    outputDecimal(out, piece.pcEnd);
    outputText(out, ",\"length\":");
    outputDecimal(out, static_cast<uint64_t>(piece.pcEnd - piece.pcStart) + 1);
    outputText(out, ",\"snesStart\":");
    writeJsonNumberOrNull(out, value, piece.snesStart);
    outputText(out, ",\"snesEnd\":");
    writeJsonNumberOrNull(out, value, piece.snesEnd);
    outputText(out, ",\"snesCaption\":");
    writeJsonString(out, pieceCaption(piece));
    outputText(out, ",\"kind\":");
    writeJsonString(out, changeKindName(piece.kind));
    // Without a held image the key is left out altogether, not written as null.
    if (romInHand.held)
        outputText(out, offsetInRom(piece.pcEnd) ? ",\"inImage\":true" : ",\"inImage\":false");
    outputText(out, "}\n");
}

static void takePiece(void* context, const SnesPiece& piece) {
    // The context has to be the PatchListing that listPatch gave to the sink; the cast cannot
    // check it.
    PatchListing& listing = *static_cast<PatchListing*>(context);
    listing.ranges++;
    listing.bytes += static_cast<uint64_t>(piece.pcEnd - piece.pcStart) + 1;
    if (listing.json)
        writeJsonPiece(*listing.out, listing.path, piece);
    else
        writePlainPiece(*listing.out, piece);
}

static void takeRange(void* context, const ChangedRange& range) {
    PatchListing& listing = *static_cast<PatchListing*>(context);
    // Counts over the whole range before it is split, so changedKnown has to be settled before the
    // first range is listed.
    if (listing.changedKnown)
        listing.changed += countChangedBytes(listing.target, range);
    splitRange(listing.splitter, range);
}

// What the summary tells beside the counts.
struct PatchFacts {
    PatchFormat format;
    uint64_t records;
    // For IPS this depends on --source; a BPS patch states both sizes itself, so there it is set
    // with or without the option.
    bool sourceKnown;
    uint64_t sourceSize;
    bool targetKnown;
    uint64_t targetSize;
    bool cut; // an IPS truncation with no source size to compare
    int crc;  // -1 not checked, 0 a mismatch, 1 all checked CRC32s agree
};

static void writeSummary(const PatchListing& listing, const PatchFacts& facts) {
    OutputBuffer& out = *listing.out;
    if (listing.json) {
        outputText(out, "{\"patch\":");
        writeJsonString(out, listing.path);
        outputText(out, ",\"format\":");
        writeJsonString(out, patchFormatName(facts.format));
        outputText(out, ",\"records\":");
        outputDecimal(out, facts.records);
        outputText(out, ",\"ranges\":");
        outputDecimal(out, listing.ranges);
        outputText(out, ",\"bytes\":");
        outputDecimal(out, listing.bytes);
        outputText(out, ",\"changed\":");
        writeJsonNumberOrNull(out, listing.changedKnown, listing.changed);
        outputText(out, ",\"sourceSize\":");
        writeJsonNumberOrNull(out, facts.sourceKnown, facts.sourceSize);
        outputText(out, ",\"targetSize\":");
        writeJsonNumberOrNull(out, facts.targetKnown, facts.targetSize);
        // The three states of crc become null, false and true, so a reader can tell "not checked"
        // from "does not agree".
        outputText(out, facts.crc < 0    ? ",\"crcOk\":null}\n"
                        : facts.crc == 0 ? ",\"crcOk\":false}\n"
                                         : ",\"crcOk\":true}\n");
        return;
    }
    if (facts.format == PatchIps)
        outputCount(out, facts.records, "record, ", "records, ");
    else
        outputCount(out, facts.records, "action, ", "actions, ");
    outputCount(out, listing.ranges, "range, ", "ranges, ");
    outputCount(out, listing.bytes, "byte written", "bytes written");
    if (listing.changedKnown) {
        outputText(out, ", ");
        outputGrouped(out, listing.changed);
        outputText(out, " changed");
    }
    // Equal sizes add nothing to the line. The cut branch below serves an IPS truncation without a
    // source, where the new size is known but not the one it came from.
    if (facts.sourceKnown && facts.targetKnown && facts.sourceSize != facts.targetSize) {
        outputText(out, facts.targetSize > facts.sourceSize ? "; target grows from "
                                                            : "; target shrinks from ");
        outputSize(out, facts.sourceSize);
        outputText(out, " to ");
        outputSize(out, facts.targetSize);
    } else if (facts.cut) {
        outputText(out, "; target cut to ");
        outputSize(out, facts.targetSize);
    }
    outputChar(out, '\n');
}

// zorvane-cli: PATH: <problem> at byte N (0xN)
static int reportProblem(const char* path, const PatchProblem& problem) {
    fprintf(stderr, "%s: %s: %s at byte %llu (0x%llX)\n", CliName, path,
            patchErrorText(problem.error), static_cast<unsigned long long>(problem.offset),
            static_cast<unsigned long long>(problem.offset));
    return ExitFailure;
}

static int reportFileError(const char* path, const char* message) {
    fprintf(stderr, "%s: %s: %s\n", CliName, path, message);
    return ExitFailure;
}

static bool takeSourceCrc(SourceFile& source) {
    // The CRC32 needs a read of the whole source, so it is taken when the first BPS patch asks for
    // it and reused by later ones. A run with only IPS patches never pays for it.
    if (!source.crcTaken) {
        source.crcTaken = true;
        source.crcRead = sourceCrc32(source.bytes, source.crc);
    }
    return source.crcRead;
}

// The BPS checks against --source: its size and CRC32. Status ExitFailure on a mismatch.
static int checkBpsSource(const char* path, const BpsPatch& bps, SourceFile* source,
                          PatchFacts& facts) {
    facts.crc = 1; // the patch's own CRC32 was checked
    if (source == nullptr)
        return ExitSuccess;
    if (!takeSourceCrc(*source)) {
        // A source that cannot be read neither agrees nor differs, so the result goes back to "not
        // checked", though the status is still a failure.
        facts.crc = -1;
        return reportFileError(source->path, "cannot read the source");
    }
    // Size and CRC32 must both agree; the message below prints both pairs so the user can see
    // which one differs.
    if (source->bytes.size == bps.sourceSize && source->crc == bps.sourceCrc)
        return ExitSuccess;
    facts.crc = 0;
    fprintf(stderr,
            "%s: %s: the source has %llu bytes and CRC32 %08X; the patch is for %llu bytes "
            "and CRC32 %08X\n",
            CliName, path, static_cast<unsigned long long>(source->bytes.size), source->crc,
            static_cast<unsigned long long>(bps.sourceSize), bps.sourceCrc);
    return ExitFailure;
}

static int listPatch(OutputBuffer& out, const PatchMapping& mapping, const char* path, bool json,
                     SourceFile* source) {
    FILE* stream = nullptr;
    int error = 0;
    if (openRegularFile(path, &stream, &error) != Opened)
        return reportFileError(path, "cannot open the patch");
    RomByteSource bytes;
    if (!romStreamSource(stream, bytes)) {
        fclose(stream);
        return reportFileError(path, "cannot open the patch");
    }
    // One static listing serves every patch, and the assignment below resets its counters and
    // flags. startSplit has to come after it, because the assignment overwrites the splitter as
    // well. Both callbacks keep a pointer to this object, which stays at the same address.
    static PatchListing listing;
    listing = PatchListing{&out, {}, path, json, 0, 0, {}, false, 0};
    startSplit(listing.splitter, mapping, PieceSink{takePiece, &listing});
    const RangeSink sink = {takeRange, &listing};
    PatchFacts facts = {patchFormatOf(bytes), 0, false, 0, false, 0, false, -1};
    PatchProblem problem = {PatchOk, 0};
    int status = ExitSuccess;
    if (facts.format == PatchIps) {
        IpsPatch ips;
        if (readIpsPatch(bytes, ips, problem)) {
            facts.records = ips.records;
            facts.sourceKnown = source != nullptr;
            facts.sourceSize = source != nullptr ? source->bytes.size : 0;
            facts.targetKnown = ips.truncated || source != nullptr;
            // A truncation record decides the size if there is one; otherwise the target is the
            // longer of the source and the patch's end. A source of 0x80000 bytes with writes up
            // to 0x90000 grows to 0x90000; with writes up to 0x1000 it stays at 0x80000. With
            // neither source nor truncation the value is marked unknown above.
            facts.targetSize = ips.truncated                ? ips.truncatedSize
                               : facts.sourceSize > ips.end ? facts.sourceSize
                                                            : ips.end;
            facts.cut = ips.truncated && source == nullptr;
            // The steps run in this order and stop at the first that fails. A failure here is not
            // an error of the patch: the ranges are still listed, only without a changed count.
            // The target needs to reach no further than ips.end, since nothing is written beyond
            // it.
            listing.changedKnown =
                source != nullptr &&
                startPatchTarget(listing.target, ips.end, source->bytes, ips.end) &&
                applyIpsPatch(bytes, ips, listing.target.bytes);
            listIpsRanges(ips, sink);
        }
    } else if (facts.format == PatchBps) {
        BpsPatch bps;
        if (readBpsPatch(bytes, bps, problem)) {
            // A source that fails its check does not stop the listing. The ranges come from the
            // patch alone, so they are still shown, without a changed count, and the failure is
            // returned at the end.
            status = checkBpsSource(path, bps, source, facts);
            facts.records = bps.actions;
            facts.sourceKnown = true;
            facts.sourceSize = bps.sourceSize;
            facts.targetKnown = true;
            facts.targetSize = bps.targetSize;
            // Only the source the patch is for shows what its bytes change.
            listing.changedKnown =
                source != nullptr && status == ExitSuccess &&
                startPatchTarget(listing.target, bps.targetSize, source->bytes,
                                 source->bytes.size) &&
                applyBpsPatch(bytes, listing.target.keptSource, listing.target.bytes);
            // Gets problem as well, since reading the patch again can fail after some pieces have
            // already gone out.
            listBpsRanges(bytes, sink, problem);
        }
    } else {
        problem = PatchProblem{PatchUnknownFormat, 0};
    }
    // The stream stays open until here because the listing still reads the patch through bytes.
    fclose(stream);
    // Comes before the summary, so that a piece the splitter hands over only now is still printed
    // and counted.
    finishSplit(listing.splitter);
    if (problem.error != PatchOk) {
        // The problem shows before the half-written listing of a patch that failed on reading.
        flushOutput(out);
        // A problem takes the place of the summary, so a listing without a summary line is not a
        // complete one.
        return reportProblem(path, problem);
    }
    writeSummary(listing, facts);
    return status;
}

static int runPatch(const Invocation& call) {
    if (call.operandCount == 0)
        return usageError(call, "missing PATCH");
    static MappingChoice choice;
    choice = call.settings.mapping;
    const PatchMapping mapping = choiceMapping(choice);

    SourceFile source = {call.ownValue[SourceOption], nullptr, {}, false, false, 0};
    if (source.path != nullptr) {
        int error = 0;
        if (openRegularFile(source.path, &source.stream, &error) != Opened ||
            !romStreamSource(source.stream, source.bytes)) {
            // The stream starts as null, so this closes it only when the file was opened and a
            // later step failed.
            if (source.stream != nullptr)
                fclose(source.stream);
            return reportFileError(source.path, "cannot open the source");
        }
    }

    static OutputBuffer out;
    startOutput(out, stdout);
    int status = ExitSuccess;
    // JSON records name their patch themselves, so headings are for plain output, and only when
    // there is more than one patch to tell apart.
    const bool named = call.operandCount > 1 && !call.settings.json;
    // Once output has failed, further patches could not be shown, so the loop ends early.
    for (int i = 0; i < call.operandCount && !out.failed; i++) {
        if (named) {
            if (i > 0)
                outputChar(out, '\n');
            outputText(out, call.operands[i]);
            outputText(out, ":\n");
        }
        const int patchStatus = listPatch(out, mapping, call.operands[i], call.settings.json,
                                          source.path != nullptr ? &source : nullptr);
        // Only failures are stored, so a good patch after a bad one does not turn the exit status
        // back to success.
        if (patchStatus != ExitSuccess)
            status = patchStatus;
    }
    if (source.stream != nullptr)
        fclose(source.stream);
    if (!flushOutput(out))
        return ioError("cannot write the results");
    return status;
}

const Subcommand patchSubcommand = {
    "patch",
    "PATCH...",
    "The SNES addresses an IPS or BPS patch writes",
    CommonType | CommonHeader | CommonJson | CommonSa1 | CommonRom | CommonBoard,
    {{"source", 0, "FILE", "check a BPS patch against its source file"}},
    PatchDetails,
    runPatch,
};

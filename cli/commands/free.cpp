// The free subcommand: the runs of a fill byte in an image, cut where the SNES side stops
// running on, so that each run is one place an assembler can org into; in file order with
// a total. Reads the image (never writes it) and writes standard output and error.
#include <cstdio>
#include <cstring>

#include "cli/json_text.h"
#include "cli/output_buffer.h"
#include "cli/rom_in_hand.h"
#include "cli/subcommands.h"
#include "cli/text_writers.h"
#include "cli/usage.h"
#include "notation/mapping_names.h"
#include "notation/count_forms.h"
#include "patch/patch_ranges.h"
#include "rom/free_space.h"

// The options become a fill rule, the image is opened, and a scan passes each run it finds to
// takeRun. That sends the run through a splitter, which hands back stretches to takePiece; the
// ones that qualify are counted and written at once. All callbacks reach the same FreeListing
// through their void context, so the totals are complete once the scan returns, and the total line
// comes last.
constexpr int MinOption = 0; // places in the row's own options
constexpr int ByteOption = 1;
constexpr uint64_t DefaultMinimum = 256;
// 0x1000000 is 16777216, the number the --min error message spells out; the two must change
// together.
constexpr uint64_t MinimumLimit = 0x1000000; // no run is longer than the SNES space
constexpr uint8_t ZeroFill = 0x00;
constexpr uint8_t ErasedFill = 0xFF;
// Space asked for before a line is built through a bare pointer. The JSON keys and punctuation
// take 81 characters, which leaves 79 for the numbers and the caption; a new field has to fit in
// that too.
constexpr size_t RunLineSize = 160;

static const char FreeDetails[] =
    "Lists the runs of a fill byte at least --min bytes long (default 256): by\n"
    "default runs of 00 and of FF, each run of one byte; --byte=XX looks for XX\n"
    "only. A run is cut where the SNES side stops running on (a LoROM bank's end),\n"
    "so each line is one place to org into: its SNES start and end, its file\n"
    "offsets and its length, in file order, then the total. Bytes with no SNES\n"
    "address (a copier header, offsets the type does not map) are left out. The\n"
    "image is --rom FILE or FILE (\"-\": standard input); its type and copier header\n"
    "are settled as --rom settles them. --min takes a decimal number or $/0x hex.\n"
    "\n"
    "Examples:\n"
    "  zorvane-cli free game.sfc\n"
    "  zorvane-cli free --min=0x1000 --byte=FF --json game.sfc\n";

// The state shared by the scan and split callbacks. The splitter is started afresh for each run,
// while runs and bytes add up over the whole image.
struct FreeListing {
    OutputBuffer* out;
    bool json;
    uint64_t minimum;
    PatchMapping mapping;
    PieceSplitter splitter;
    uint8_t value; // the fill byte of the run being cut
    // Counts the pieces listed, so a run cut into two long enough pieces counts twice.
    uint64_t runs;
    uint64_t bytes;
};

static void writeRun(FreeListing& listing, const SnesPiece& piece, uint64_t length) {
    OutputBuffer& out = *listing.out;
    char* p = outputSpace(out, RunLineSize);
    if (listing.json) {
        p = putText(p, "{\"snesStart\":");
        p = putDecimal(p, piece.snesStart);
        p = putText(p, ",\"snesEnd\":");
        p = putDecimal(p, piece.snesEnd);
        p = putText(p, ",\"pcStart\":");
        p = putDecimal(p, piece.pcStart);
        p = putText(p, ",\"pcEnd\":");
        p = putDecimal(p, piece.pcEnd);
        p = putText(p, ",\"length\":");
        p = putDecimal(p, length);
        p = putText(p, ",\"byte\":");
        p = putDecimal(p, listing.value);
        p = putText(p, ",\"snesCaption\":\"");
        p = putText(p, piece.snesCaption);
        p = putText(p, "\"}\n");
        outputCommit(out, p);
        return;
    }
    p = putBankForm(p, piece.snesStart);
    *p++ = '-';
    p = putBankForm(p, piece.snesEnd);
    p = putText(p, "  PC ");
    p = putBankForm(p, piece.pcStart);
    *p++ = '-';
    p = putBankForm(p, piece.pcEnd);
    p = putText(p, "  ");
    // Committed before outputCount, which appends to the same buffer itself; the pointer is out of
    // date after that, so new space is asked for below.
    outputCommit(out, p);
    outputCount(out, length, "byte of ", "bytes of ");
    p = outputSpace(out, RunLineSize);
    p = putHexDigits(p, listing.value, 2);
    *p++ = '\n';
    outputCommit(out, p);
}

// A piece of a run: kept when it has a SNES address and is long enough on its own.
static void takePiece(void* context, const SnesPiece& piece) {
    FreeListing& listing = *static_cast<FreeListing*>(context);
    // Both ends are inclusive: 0x100 to 0x1FF gives 0xFF + 1 = 256 bytes, just enough for the
    // default minimum.
    const uint64_t length = static_cast<uint64_t>(piece.pcEnd - piece.pcStart) + 1;
    // The scan measured the whole run, so the length is tested again after the cut: with a minimum
    // of 256, a run of 400 bytes cut into 300 and 100 lists the 300 alone.
    if (piece.inCopierHeader || !piece.snesHasValue || piece.snesCaption == nullptr ||
        length < listing.minimum)
        return;
    listing.runs++;
    listing.bytes += length;
    writeRun(listing, piece, length);
}

// Each run is cut on its own, so two runs of different bytes side by side stay two.
static void takeRun(void* context, const FillRun& run) {
    FreeListing& listing = *static_cast<FreeListing*>(context);
    // Set before the split, since a piece does not carry its fill byte and writeRun takes it from
    // the listing. The splitter works on patch ranges, so the run is handed over as one range of
    // changed data.
    listing.value = run.value;
    startSplit(listing.splitter, listing.mapping, PieceSink{takePiece, &listing});
    splitRange(listing.splitter, ChangedRange{run.start, run.length, ChangeData});
    finishSplit(listing.splitter);
}

// Written even when nothing was found, with zero counts. In JSON it is an object of its own with
// other keys than the run lines, so a reader can tell them apart.
static void writeTotal(const FreeListing& listing) {
    OutputBuffer& out = *listing.out;
    if (listing.json) {
        outputText(out, "{\"runs\":");
        outputDecimal(out, listing.runs);
        outputText(out, ",\"bytes\":");
        outputDecimal(out, listing.bytes);
        outputText(out, "}\n");
        return;
    }
    outputCount(out, listing.runs, "run, ", "runs, ");
    outputCount(out, listing.bytes, "byte free\n", "bytes free\n");
}

static int runFree(const Invocation& call) {
    // Zeroed so that no byte value counts as fill until it is marked below.
    FillRule rule = {};
    rule.minimum = DefaultMinimum;
    const char* minimum = call.ownValue[MinOption];
    // The lower bound of 1 refuses a minimum of zero.
    if (minimum != nullptr && !parseCount(minimum, 1, MinimumLimit, rule.minimum))
        return usageError(call, "--min needs a length from 1 to 16777216, not", minimum);
    const char* byte = call.ownValue[ByteOption];
    uint32_t value = 0;
    if (byte != nullptr) {
        if (!parseByteValue(byte, value))
            return usageError(call, "--byte needs a hex byte 00-FF, not", byte);
        // The value indexes the table directly: --byte=FF marks entry 255 and leaves 00 out.
        rule.fill[value] = true;
    } else {
        rule.fill[ZeroFill] = rule.fill[ErasedFill] = true;
    }
    CommonSettings settings;
    const int status = holdImageOfCall(call, settings, false);
    // Zero or more is an exit status to end with; a negative value means the image is held and
    // settings are filled in.
    if (status >= 0)
        return status;
    // Checked after the image is held, because the mapping tested is the one in the settings that
    // step fills in.
    if (!choiceMapsImage(settings.mapping))
        return usageError(call, "free needs a type that maps an image, not",
                          mappingChoiceName(settings.mapping));

    static OutputBuffer out;
    static FreeListing listing;
    static MappingChoice choice;
    choice = settings.mapping;
    startOutput(out, stdout);
    // The same minimum goes to the scan's rule and to the listing, for the test on whole runs and
    // the one on cut pieces.
    listing = FreeListing{&out, settings.json, rule.minimum, choiceMapping(choice), {}, 0, 0, 0};
    // On a failed read the runs found so far are written but no total, so a partial listing does
    // not end like a complete one.
    if (!scanFillRuns(romInHand.image.source, 0, rule, FillRunSink{takeRun, &listing})) {
        flushOutput(out);
        fprintf(stderr, "%s: %s: cannot read the whole image\n", CliName, romInHand.path);
        return ExitFailure;
    }
    writeTotal(listing);
    if (!flushOutput(out))
        return ioError("cannot write the results");
    return ExitSuccess;
}

const Subcommand freeSubcommand = {
    "free",
    "[FILE]",
    "Free space: runs of a fill byte, per SNES place",
    CommonType | CommonHeader | CommonJson | CommonSa1 | CommonRom | CommonBoard,
    {
        {"min", 0, "N", "the shortest run listed (default 256)"},
        {"byte", 0, "XX", "runs of this byte only (default 00 and FF)"},
    },
    FreeDetails,
    runFree,
};

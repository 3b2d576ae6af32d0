// The labels subcommand: label files read line by line in their own format (recognised from
// the content or named with --from), every label placed through the mapping, and written
// in the format --to names on standard output, as they come or sorted at the end. Whatever
// is left out is reported with its file and line. Reads the files it is given (or standard
// input) and writes standard output and error.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "cli/json_text.h"
#include "cli/output_buffer.h"
#include "cli/platform_io.h"
#include "cli/rom_in_hand.h"
#include "cli/subcommands.h"
#include "cli/usage.h"
#include "labels/labels.h"
#include "notation/mapping_names.h"

// Places in the row's own options.
constexpr int FromOption = 0;
// These numbers index ownValue and must match the order of the options in labelsSubcommand at the
// end; an option inserted there moves every place after it.
constexpr int ToOption = 1;
constexpr int SortOption = 2;
constexpr int OnlyOption = 3;
constexpr int FixNamesOption = 4;
constexpr int VerboseOption = 5;

constexpr size_t ShownNameLimit = 80; // bytes of a name a message shows
// Room for the 80 bytes shown, the three dots of a cut name and the closing NUL.
constexpr size_t ShownNameSize = ShownNameLimit + 4;
constexpr size_t SectionListSize = 256;
constexpr size_t PlaceTextSize = 48;
constexpr uint32_t OffsetMask = 0xFFFF;
static const char StandardInputName[] = "<stdin>";

static const char LabelsDetails[] =
    "FORMAT is sym (WLA-DX symbols as asar and bsnes-plus write them: the\n"
    "[labels] section; other sections are skipped and counted), mlb (Mesen labels:\n"
    "memory type and offset, ranges, comments), asm (name = $BBOOOO, ; comments;\n"
    "!name and $BB:OOOO are read too) or json (one object per label and line).\n"
    "Each file's format is recognised from its content unless --from names it; with\n"
    "no FILE, or for -, standard input is read.\n"
    "\n"
    "Every label is placed through the mapping: ROM as SnesPrgRom (the offset without\n"
    "a copier header), work RAM and its low mirror as SnesWorkRam, SRAM and BW-RAM as\n"
    "SnesSaveRam, registers as SnesRegister, SA-1 I-RAM as Sa1InternalRam and SuperFX\n"
    "RAM as GsuWorkRam. SNES addresses are written in the type's own banks; with -v a\n"
    "label read in a mirror says so. A label with no place (open bus, a reserved\n"
    "area, an offset the mapping does not show, with --rom a ROM label past the\n"
    "image's end), a name the target cannot hold and a malformed line are reported\n"
    "with file:line and left out; everything else is written, and the exit status\n"
    "is 1. Memory stays bounded unless --sort is given.\n"
    "\n"
    "Examples:\n"
    "  zorvane-cli labels --to=mlb --rom game.sfc game.sym > game.mlb\n"
    "  zorvane-cli labels --to=sym -t hirom --no-header game.mlb > game.sym\n"
    "  zorvane-cli labels --to=asm --only=wram,sram --sort=address game.mlb\n";

enum SortOrder { SortInput, SortAddress, SortName };

// A label kept for --sort: its texts in the run's store.
struct StoredLabel {
    Label label; // name and comment point nowhere; the offsets below hold them
    LabelPlace place;
    size_t nameAt;
    size_t commentAt;
    // Borrowed, not copied: it points at the operand or at StandardInputName, and must stay valid
    // until writeStored has run.
    const char* file;
    uint64_t line;
};

// One run of the subcommand.
struct LabelsRun {
    OutputBuffer* out;
    LabelFormat to;
    bool fromGiven;
    LabelFormat from;
    SortOrder sort;
    uint32_t onlyMask; // bit per memory type; all set without --only
    bool fixNames;
    bool verbose;
    MappingChoice choice;
    const char* typeName; // its -t name, for the reports
    JsonStringWriter json;
    uint64_t written;
    // Counts whole lines that could not be read as well as labels that could not be placed or
    // named. Labels dropped by --only are not in it. Anything above zero makes the exit status a
    // failure.
    uint64_t leftOut;
    uint64_t commentsLost;
    uint64_t rangesLost;
    bool failed; // a file could not be read
    std::vector<StoredLabel> stored;
    std::string texts;
};

// What reading one file counts.
struct FileCounts {
    uint64_t otherSectionLines;
    char sections[SectionListSize]; // the skipped headings, as a list
    bool sectionsCut;
};

// One run's state, reached directly by the reporting and reading functions instead of being passed
// along. It outlives a run, so runLabels has to reset the counters and the stored labels.
static LabelsRun labelsRun;
static LineReader lineReader;
static LabelFileState fileState;
// Holds one fixed name at a time. A label renamed by targetName points in here, so it must be
// written or copied by keepLabel before the next name is fixed.
static char fixedName[LabelLineLimit + 1];

// --- Output -------------------------------------------------------------------------------
static char* sinkReserve(void* context, size_t count) {
    return outputSpace(*static_cast<LabelsRun*>(context)->out, count);
}

static void sinkCommit(void* context, char* end) {
    outputCommit(*static_cast<LabelsRun*>(context)->out, end);
}

static void sinkJsonString(void* context, const char* text, size_t length) {
    LabelsRun& run = *static_cast<LabelsRun*>(context);
    beginJsonString(*run.out, run.json);
    writeJsonBytes(*run.out, run.json, text, length);
    endJsonString(*run.out, run.json);
}

static LabelSink runSink(LabelsRun& run) {
    // The sink carries a pointer to the run, and the three callbacks above cast it back; they need
    // run.out to be set before the first write.
    return LabelSink{sinkReserve, sinkCommit, sinkJsonString, &run};
}

// --- Messages -----------------------------------------------------------------------------
// The name as a message shows it: control bytes as '?', a long name cut (at a character).
static const char* shownName(LabelText name, char* dest) {
    // The loop below runs only for a name over the limit and steps back while the first byte left
    // out is a UTF-8 continuation byte. With a two-byte character at 79 and 80, length goes from
    // 80 to 79, so 79 bytes and the dots are shown and the character is not split.
    size_t length = name.length < ShownNameLimit ? name.length : ShownNameLimit;
    while (length < name.length && length > 0 &&
           (static_cast<unsigned char>(name.text[length]) & 0xC0) == 0x80)
        length--;
    for (size_t i = 0; i < length; i++) {
        const unsigned char c = static_cast<unsigned char>(name.text[i]);
        // Bytes from 0x80 up pass unchanged, so UTF-8 names stay readable, while a control byte
        // cannot disturb the terminal.
        dest[i] = c < ' ' || c == 0x7F ? '?' : static_cast<char>(c);
    }
    size_t used = length;
    if (length < name.length) {
        memcpy(dest + used, "...", 3);
        used += 3;
    }
    dest[used] = '\0';
    return dest;
}

static void snesText(char* dest, uint32_t address) {
    snprintf(dest, PlaceTextSize, "$%02X:%04X", address >> BankShift, address & OffsetMask);
}

// "$80:8000" or "SnesPrgRom:0000-000F".
static void givenPlaceText(char* dest, const Label& label) {
    if (!label.byPlace) {
        snesText(dest, label.snesAddress);
        return;
    }
    // The end shown is inclusive: offset 0 with length 16 gives 0000-000F.
    if (label.length > 1)
        snprintf(dest, PlaceTextSize, "%s:%04X-%04X", memoryTypeName(label.type), label.offset,
                 label.offset + label.length - 1);
    else
        snprintf(dest, PlaceTextSize, "%s:%04X", memoryTypeName(label.type), label.offset);
}

// zorvane-cli: FILE:LINE: <text>
static void reportLine(const char* file, uint64_t line, const char* text) {
    // reportLine uses labelsRun.out, so it may be called only after runLabels has set it.
    flushOutput(*labelsRun.out); // the lines before it go out first
    fprintf(stderr, "%s: %s:%llu: %s\n", CliName, file, static_cast<unsigned long long>(line),
            text);
}

static void reportLabel(const char* file, uint64_t line, const Label& label, const char* what) {
    char name[ShownNameSize];
    char place[PlaceTextSize];
    givenPlaceText(place, label);
    char text[ShownNameSize + 2 * PlaceTextSize + 160];
    snprintf(text, sizeof text, "'%s' at %s %s", shownName(label.name, name), place, what);
    reportLine(file, line, text);
}

// --- One label ----------------------------------------------------------------------------
// The place of a label, or false when it has none (reported).
static bool placeLabel(const char* file, uint64_t line, const Label& label, LabelPlace& place) {
    // Works in both directions. A label given as type and offset keeps them and gets its SNES
    // address looked up; one given as an address gets the whole place from placeOfSnes. The later
    // steps then use place without caring how the label was written.
    LabelsRun& run = labelsRun;
    const char* typeName = run.typeName;
    char what[160];
    if (label.byPlace) {
        uint32_t last = 0;
        place.type = label.type;
        place.offset = label.offset;
        if (!snesOfPlace(label.type, label.offset, run.choice, &place.snesAddress)) {
            snprintf(what, sizeof what, "has no SNES address under %s", typeName);
            reportLabel(file, line, label, what);
            return false;
        }
        // A range is looked up at its last byte too: offset 0x10 with length 0x10 asks for 0x1F.
        // The address found goes into last and is not used; only whether there is one matters.
        if (label.length > 1 &&
            !snesOfPlace(label.type, label.offset + label.length - 1, run.choice, &last)) {
            snprintf(what, sizeof what, "ends where %s shows no SNES address", typeName);
            reportLabel(file, line, label, what);
            return false;
        }
        return true;
    }
    const char* caption = nullptr;
    // On failure caption gives the reason that the message puts in brackets.
    if (!placeOfSnes(label.snesAddress, run.choice, place, &caption)) {
        snprintf(what, sizeof what, "has no place under %s (%s)", typeName, caption);
        reportLabel(file, line, label, what);
        return false;
    }
    return true;
}

// A ROM label inside the image --rom holds, its whole range; false when it is not (reported).
static bool insideImage(const char* file, uint64_t line, const Label& label,
                        const LabelPlace& place) {
    // The check needs an image to compare with and concerns ROM only, so without --rom, or for RAM
    // and registers, every label passes.
    if (!romInHand.held || place.type != MemoryPrgRom)
        return true;
    // A place's offset leaves the copier header out, but the image in hand may include it, so its
    // size is added back before the comparison. Being 64 bits wide, it also makes the sum below
    // 64-bit, so a large offset plus a length cannot wrap round to a small one.
    const uint64_t header = labelsRun.choice.options.includeCopierHeader ? CopierHeaderSize : 0;
    if (offsetInRom(header + place.offset + label.length - 1))
        return true;
    char what[160];
    snprintf(what, sizeof what, "lies past the end of %s (%llu bytes)", romInHand.path,
             static_cast<unsigned long long>(romInHand.image.source.size));
    reportLabel(file, line, label, what);
    return false;
}

// Notes a label read in a mirror of the place it is written at.
static void noteMirror(const char* file, uint64_t line, const Label& label,
                       const LabelPlace& place) {
    char what[160];
    // Only a label read as an address can be a mirror; one given by type and offset has no address
    // of its own to compare with the one found.
    if (labelsRun.verbose && !label.byPlace && place.snesAddress != label.snesAddress) {
        char canonical[PlaceTextSize];
        snesText(canonical, place.snesAddress);
        snprintf(what, sizeof what, "is a mirror: written at %s (%s:%04X)", canonical,
                 memoryTypeName(place.type), place.offset);
        reportLabel(file, line, label, what);
    }
}

// The name as the target takes it, fixed with --fix-names; false when it cannot be (reported).
static bool targetName(const char* file, uint64_t line, Label& label) {
    LabelsRun& run = labelsRun;
    const char* rule = nullptr;
    // When the name does not fit, rule receives the reason, which the last message below quotes.
    if (labelNameFits(run.to, label.name, &rule))
        return true;
    char name[ShownNameSize];
    char text[ShownNameSize + 200];
    if (run.fixNames) {
        // A length of 0 means no usable name came out; control then falls through to the same
        // report as without --fix-names.
        const size_t length = fixLabelName(run.to, label.name, fixedName);
        if (length > 0) {
            if (run.verbose) {
                char fixed[ShownNameSize];
                snprintf(text, sizeof text, "name '%s' written as '%s'",
                         shownName(label.name, name), shownName({fixedName, length}, fixed));
                reportLine(file, line, text);
            }
            // From here the label no longer points at the text it was read from but at the shared
            // buffer.
            label.name = LabelText{fixedName, length};
            return true;
        }
    }
    if (label.name.length == 0)
        snprintf(text, sizeof text, "a label without a name: %s needs one",
                 labelFormatName(run.to));
    else
        snprintf(text, sizeof text, "name '%s' cannot stand in %s (%s)%s",
                 shownName(label.name, name), labelFormatName(run.to), rule,
                 run.fixNames ? "" : "; --fix-names writes _ instead");
    reportLine(file, line, text);
    return false;
}

static void keepLabel(const Label& label, const LabelPlace& place, const char* file,
                      uint64_t line) {
    LabelsRun& run = labelsRun;
    // Positions are kept instead of pointers because texts may move as it grows. If it holds 10
    // bytes and the name is Reset, nameAt is 10 and commentAt 15. The lengths stay in the copied
    // label, so nothing separates the texts.
    StoredLabel stored = {label, place, run.texts.size(), 0, file, line};
    run.texts.append(label.name.text, label.name.length);
    stored.commentAt = run.texts.size();
    run.texts.append(label.comment.text, label.comment.length);
    // The old pointers may lead to fixedName, which later labels overwrite. Clearing them keeps a
    // stale one from being used; writeStored sets them again.
    stored.label.name.text = nullptr;
    stored.label.comment.text = nullptr;
    run.stored.push_back(stored);
}

// The order matters: the place must be known before the --only filter can look at its type, and
// the name is checked last so that a filtered label raises no complaint about its name.
static void takeLabel(const char* file, uint64_t line, Label& label) {
    LabelsRun& run = labelsRun;
    LabelPlace place;
    // This comes before the filter, so a label without a place is reported and counted even when
    // --only would have dropped its type.
    if (!placeLabel(file, line, label, place) || !insideImage(file, line, label, place)) {
        run.leftOut++;
        return;
    }
    noteMirror(file, line, label, place);
    // Dropping a label here is what the user asked for, so it is not counted as left out and does
    // not change the exit status.
    if ((run.onlyMask & (1u << place.type)) == 0)
        return;
    if (!targetName(file, line, label)) {
        run.leftOut++;
        return;
    }
    LabelLosses losses;
    // A lost comment or range does not stop the label: it is still written, and the losses are
    // only summed up by reportTotals.
    if (!labelFormatHolds(run.to, label, &losses)) {
        run.commentsLost += losses.comment ? 1 : 0;
        run.rangesLost += losses.range ? 1 : 0;
    }
    // With --sort this counts the label when it is stored, before it is output.
    run.written++;
    if (run.sort != SortInput) {
        keepLabel(label, place, file, line);
        return;
    }
    writeLabel(run.to, label, place, LabelSource{file, line}, runSink(run));
}

// --- One file -----------------------------------------------------------------------------
struct InputFile {
    int fd;
    bool waits; // standard input: what is written goes out before each read
};

static long readFile(void* context, char* buffer, size_t size) {
    const InputFile& input = *static_cast<const InputFile*>(context);
    // A read from standard input may block, for instance on a terminal or a slow pipe; flushing
    // first lets the reader of the output see the labels already converted.
    if (input.waits)
        flushOutput(*labelsRun.out);
    return readInput(input.fd, buffer, size);
}

static void noteSection(FileCounts& counts, const char* section) {
    const size_t used = strlen(counts.sections);
    const size_t length = strlen(section);
    // Once one heading did not fit, no later one is added, even a shorter one, so the list stays
    // the first headings in order and the report can end it with dots.
    if (counts.sectionsCut)
        return;
    // The 3 covers the separator and the closing NUL. With 245 bytes used, a heading of 8 makes
    // 256 and is refused, while one of 7 still goes in.
    if (used + length + 3 >= SectionListSize) {
        counts.sectionsCut = true;
        return;
    }
    if (used > 0)
        memcpy(counts.sections + used, ", ", 3);
    strcat(counts.sections, section);
}

// Reads every line of one file; false when the file could not be read to its end.
static bool readLabels(const char* file, int fd, bool waits) {
    LabelsRun& run = labelsRun;
    // The line reader is handed a pointer to this local, so it must not be read from after this
    // function returns; the next file starts it afresh.
    InputFile input = {fd, waits};
    startLines(lineReader, readFile, &input);
    startLabelFile(fileState, run.fromGiven, run.from);
    // Zeroing makes sections an empty string, which noteSection relies on when it measures the
    // list.
    FileCounts counts = {};
    // Leaving the loop this way still returns true, as the input is not at fault; the failed
    // output is noticed by the final flush in runLabels.
    while (!run.out->failed) { // a failed write ends the run
        const char* line = nullptr;
        size_t length = 0;
        const LineResult result = nextLine(lineReader, &line, &length);
        if (result == LineEnd)
            break;
        if (result == LineReadFailed) {
            // The labels before the failure go out first, so that output and message appear in
            // order when both reach the same terminal.
            flushOutput(*run.out);
            fprintf(stderr, "%s: %s: cannot read the file\n", CliName, file);
            return false;
        }
        const uint64_t number = lineReader.lineNumber;
        if (result == LineTooLong) {
            char text[96];
            snprintf(text, sizeof text, "a line longer than %zu bytes, skipped", LabelLineLimit);
            reportLine(file, number, text);
            run.leftOut++;
            continue;
        }
        // Lines are tried in turn until one settles the format. A line that settles nothing is
        // passed over in silence unless undecided is set, which gives up the whole file. With
        // --from this block is meant to be skipped, since startLabelFile is told the format.
        if (!fileState.formatKnown) {
            bool undecided = false;
            if (!detectLabelFormat(line, length, &fileState.format, &undecided)) {
                if (!undecided)
                    continue;
                reportLine(file, number, "no label format recognised; name one with --from");
                return false;
            }
            // There is no continue here: the line that revealed the format goes on to be parsed as
            // well, so a first line holding a label is not lost.
            fileState.formatKnown = true;
            if (run.verbose) {
                char text[64];
                snprintf(text, sizeof text, "read as %s", labelFormatName(fileState.format));
                reportLine(file, number, text);
            }
        }
        Label label;
        const char* reason = nullptr;
        switch (readLabelLine(fileState, line, length, label, &reason)) {
        case VerdictLabel: takeLabel(file, number, label); break;
        case VerdictNothing:
            // The heading is noted only on the line that opens a section, so it enters the list
            // once however many lines follow.
            if (fileState.sectionNew)
                noteSection(counts, fileState.section);
            break;
        // Skipped sections are counted apart from leftOut, so a file with other sections can still
        // end in success.
        case VerdictOtherSection: counts.otherSectionLines++; break;
        case VerdictMalformed: {
            char text[160];
            snprintf(text, sizeof text, "%s: %s, skipped", labelFormatName(fileState.format),
                     reason);
            reportLine(file, number, text);
            run.leftOut++;
            break;
        }
        case VerdictUnknownType: {
            char text[160];
            char type[ShownNameSize];
            const LabelText named = {fileState.type, strlen(fileState.type)};
            snprintf(text, sizeof text, "memory type '%s' is not on the SNES bus, skipped",
                     shownName(named, type));
            reportLine(file, number, text);
            run.leftOut++;
            break;
        }
        }
    }
    // A section that had a heading but no lines after it causes no report by itself.
    if (counts.otherSectionLines > 0) {
        flushOutput(*run.out);
        fprintf(stderr, "%s: %s: %llu %s of other sections skipped (%s%s)\n", CliName, file,
                static_cast<unsigned long long>(counts.otherSectionLines),
                counts.otherSectionLines == 1 ? "line" : "lines", counts.sections,
                counts.sectionsCut ? ", ..." : "");
    }
    return true;
}

static bool readOperand(const char* operand) {
    // Standard input is read as descriptor 0 and marked as one that waits, so each read flushes
    // the output first.
    if (strcmp(operand, "-") == 0)
        return readLabels(StandardInputName, 0, true);
    FILE* stream = nullptr;
    int error = 0;
    const OpenResult opened = openRegularFile(operand, &stream, &error);
    if (opened != Opened) {
        flushOutput(*labelsRun.out);
        fprintf(stderr, "%s: %s: cannot open the file (%s)\n", CliName, operand,
                opened == NotRegularFile ? "not a regular file" : strerror(error));
        return false;
    }
    // The lines are read through the descriptor, not through stdio; the stream only owns it, and
    // the fclose below closes both, whether the reading succeeded or not.
    const bool read = readLabels(operand, fileno(stream), false);
    fclose(stream);
    return read;
}

// --- Sorted output ------------------------------------------------------------------------
static void writeStored() {
    LabelsRun& run = labelsRun;
    // Positions are sorted instead of the records, so the sort moves single numbers and the stored
    // labels stay where they are.
    std::vector<size_t> order(run.stored.size());
    for (size_t i = 0; i < order.size(); i++)
        order[i] = i;
    // This pointer holds for the whole function because nothing is appended to texts any more.
    const char* texts = run.texts.data();
    if (run.sort == SortAddress) {
        // The sort is by the address the label is written at, not the one it was read with, so
        // mirrors land beside their canonical address. Being stable, it keeps labels at one
        // address in input order.
        std::stable_sort(order.begin(), order.end(), [&run](size_t a, size_t b) {
            return run.stored[a].place.snesAddress < run.stored[b].place.snesAddress;
        });
    } else {
        std::stable_sort(order.begin(), order.end(), [&run, texts](size_t a, size_t b) {
            const StoredLabel& x = run.stored[a];
            const StoredLabel& y = run.stored[b];
            // Names compare byte by byte over the shorter length, and on a tie the shorter comes
            // first: Loop and LoopEnd agree in 4 bytes, and 4 is less than 7, so Loop leads. Upper
            // case sorts before lower case, and equal names keep their input order.
            const size_t shorter = std::min(x.label.name.length, y.label.name.length);
            const int compared = memcmp(texts + x.nameAt, texts + y.nameAt, shorter);
            return compared != 0 ? compared < 0 : x.label.name.length < y.label.name.length;
        });
    }
    for (size_t index : order) {
        StoredLabel& stored = run.stored[index];
        // The texts are attached to a copy, leaving the stored record with its offsets only.
        Label label = stored.label;
        label.name.text = texts + stored.nameAt;
        label.comment.text = texts + stored.commentAt;
        writeLabel(run.to, label, stored.place, LabelSource{stored.file, stored.line},
                   runSink(run));
    }
}

// --- The command line ---------------------------------------------------------------------
static int takeFormat(const Invocation& call, int option, LabelFormat* format) {
    const char* name = call.ownValue[option];
    if (!findLabelFormat(name, format))
        return usageError(
            call, option == FromOption ? "unknown --from format" : "unknown --to format", name);
    return -1;
}

static int takeOnly(const Invocation& call, uint32_t* mask) {
    const char* p = call.ownValue[OnlyOption];
    *mask = 0;
    // Takes one piece of the comma list per turn. For wram,sram the first length is 4, p moves on
    // by 5 to sram, and the NUL after that ends the loop. A type named twice sets the same bit
    // again and does no harm.
    for (;;) {
        const size_t length = strcspn(p, ",");
        MemoryType type;
        if (!findMemoryFilter(p, length, &type)) {
            char name[64];
            // The piece is not NUL-terminated when a comma follows, so it is printed with an
            // explicit length, capped at 40 bytes to fit the buffer.
            snprintf(name, sizeof name, "%.*s", static_cast<int>(length < 40 ? length : 40), p);
            return usageError(call, "--only takes rom, wram, sram, register, iram and gsu-ram, not",
                              name);
        }
        *mask |= 1u << type;
        if (p[length] == '\0')
            return -1;
        p += length + 1;
    }
}

static int takeSettings(const Invocation& call, LabelsRun& run) {
    if (!ownOptionGiven(call, ToOption))
        return usageError(call, "missing --to=FORMAT");
    int status = takeFormat(call, ToOption, &run.to);
    if (status >= 0)
        return status;
    run.fromGiven = ownOptionGiven(call, FromOption);
    // Assigns and tests in one go: status is set only if --from was given, and -1 lets the
    // settings continue.
    if (run.fromGiven && (status = takeFormat(call, FromOption, &run.from)) >= 0)
        return status;
    run.sort = SortInput;
    if (ownOptionGiven(call, SortOption)) {
        const char* order = call.ownValue[SortOption];
        if (strcmp(order, "address") == 0)
            run.sort = SortAddress;
        else if (strcmp(order, "name") == 0)
            run.sort = SortName;
        else if (strcmp(order, "input") != 0)
            return usageError(call, "--sort takes address, name or input, not", order);
    }
    // Sets one bit for each memory type: a count of 6 would give 0x3F. takeOnly clears the mask
    // before adding its own bits.
    run.onlyMask = (1u << MemoryTypeCount) - 1;
    if (ownOptionGiven(call, OnlyOption) && (status = takeOnly(call, &run.onlyMask)) >= 0)
        return status;
    run.fixNames = ownOptionGiven(call, FixNamesOption);
    run.verbose = ownOptionGiven(call, VerboseOption);
    run.choice = call.settings.mapping;
    run.typeName = mappingChoiceName(run.choice);
    // Placing labels needs a mapping that shows a ROM image, so any other choice is refused before
    // a single line is read or written.
    if (!choiceMapsImage(run.choice))
        return usageError(call, "labels need a cartridge mapping, not",
                          mappingChoiceName(run.choice));
    return -1;
}

static void reportTotals(const LabelsRun& run) {
    const char* format = labelFormatName(run.to);
    if (run.commentsLost > 0)
        fprintf(stderr, "%s: %s holds no comments: %llu %s not written\n", CliName, format,
                static_cast<unsigned long long>(run.commentsLost),
                run.commentsLost == 1 ? "comment" : "comments");
    if (run.rangesLost > 0)
        fprintf(stderr, "%s: %s holds no ranges: %llu %s written as the first address only\n",
                CliName, format, static_cast<unsigned long long>(run.rangesLost),
                run.rangesLost == 1 ? "range" : "ranges");
    // The totals appear only when something was left out; a run without losses prints nothing
    // here.
    if (run.leftOut > 0)
        fprintf(stderr, "%s: %llu %s written, %llu left out\n", CliName,
                static_cast<unsigned long long>(run.written), run.written == 1 ? "label" : "labels",
                static_cast<unsigned long long>(run.leftOut));
}

static int runLabels(const Invocation& call) {
    LabelsRun& run = labelsRun;
    // The run lives in a static, so whatever an earlier call stored or counted must go before the
    // settings are taken.
    run.stored.clear();
    run.texts.clear();
    run.written = run.leftOut = run.commentsLost = run.rangesLost = 0;
    run.failed = false;
    const int status = takeSettings(call, run);
    if (status >= 0)
        return status;
    // Without FILE the labels come from standard input, which --rom - has read already.
    if (call.settings.rom != nullptr && strcmp(call.settings.rom, "-") == 0 &&
        call.operandCount == 0)
        return usageError(call, "standard input cannot hold both the image and the labels");
    static OutputBuffer out;
    startOutput(out, stdout);
    // Set before the first write or report, since both go through this pointer.
    run.out = &out;
    writeLabelsStart(run.to, runSink(run));
    if (call.operandCount == 0)
        run.failed = !readOperand("-");
    // A file that cannot be read does not stop the others; it only marks the run as failed. Failed
    // output does stop it, as nothing more could be written.
    for (int i = 0; i < call.operandCount && !out.failed; i++) {
        if (!readOperand(call.operands[i]))
            run.failed = true;
    }
    // Runs after the last file so that labels from all the inputs are sorted together, and also
    // when some file failed, so that what was read is still written.
    if (run.sort != SortInput)
        writeStored();
    // The last flush decides whether the output counts as written; on failure its error takes the
    // place of the totals and of the usual exit status.
    if (!flushOutput(out))
        return ioError("cannot write the labels");
    reportTotals(run);
    return run.failed || run.leftOut > 0 ? ExitFailure : ExitSuccess;
}

// The order of the options here fixes the numbers FromOption to VerboseOption above. An option
// with a nullptr in place of a value name is a plain switch.
const Subcommand labelsSubcommand = {
    "labels",
    "[FILE...]",
    "Label files between assemblers and debuggers",
    CommonType | CommonHeader | CommonSa1 | CommonRom | CommonBoard,
    {
        {"from", 0, "FORMAT", "the input format: sym, mlb, asm, json (default: as read)"},
        {"to", 0, "FORMAT", "the output format: sym, mlb, asm or json (needed)"},
        {"sort", 0, "ORDER", "input (default), address or name; keeps all in memory"},
        {"only", 0, "TYPES", "rom, wram, sram, register, iram, gsu-ram (comma list)"},
        {"fix-names", 0, nullptr, "write _ for what a name cannot hold in the target"},
        {"verbose", 'v', nullptr, "note mirrors, fixed names and each file's format"},
    },
    LabelsDetails,
    runLabels,
};

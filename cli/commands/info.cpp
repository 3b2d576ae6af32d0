// The info subcommand: the header report of each FILE ("-" for standard input) as aligned
// "field: value" lines or one JSON object per file. Reads the files (never writes them) and
// writes standard output and error.
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "cli/json_text.h"
#include "cli/output_buffer.h"
#include "cli/image_operand.h"
#include "cli/standard_input_image.h"
#include "cli/type_suggestion.h"
#include "notation/mapping_names.h"
#include "cli/subcommands.h"
#include "cli/usage.h"
#include "rom/detection_messages.h"
#include "rom/header_report.h"

// Each operand is opened, checked for size, turned into a HeaderReport and closed again before
// anything about it is written. The InfoResult of that step then steers the output: the plain
// writer prints what was found and stops early without a header, while the JSON writer gives the
// same keys for every file and uses flags to turn missing values into null. One report object
// serves all operands in turn and is cleared for each. A failure is remembered for the exit
// status, but the remaining files are still reported.
constexpr int ValueColumn = 16; // "suggestedType: " and one blank
constexpr size_t LineTextSize = 1024;
// The longest size text is a 20-digit number with " bytes", 26 characters and the terminator.
constexpr size_t SizeTextSize = 48;
constexpr uint64_t KiB = 1024;
constexpr uint64_t MiB = 1024 * KiB;
constexpr uint64_t GiB = 1024 * MiB;

// The first two results mean the report can be shown; the last two leave just the reason to give.
// Both the JSON flags and the choice of plain output rest on this split.
enum InfoResult {
    InfoReported,    // read, and a header was chosen
    InfoNoHeader,    // read, but the report found no header
    InfoCannotOpen,  // it does not open, or is no regular file
    InfoInputFailed, // the file or standard input could not be read whole
};

// The plain report's short notice, in RomNotice order; the JSON value is the chip's name, as
// detect gives it.
static const char* const NoticeLines[] = {
    nullptr, // NoNotice
    "SA-1: its bank switching can change what a bank shows; conversions may be off",
    "S-DD1: its bank switching can change what a bank shows; conversions may be off",
};

// The checksum reads every byte: a file is held to the bound standard input has, which no
// image comes near, and refused before anything of it is read.
constexpr uint64_t FileSizeLimit = StandardInputImageLimit;
// The figure in this text is typed by hand and has to follow FileSizeLimit if that changes.
static const char TooLargeReason[] = "the file holds more than 128 MiB";

// Text beyond 1023 characters is cut off, so strings without a bound, such as paths, go through
// outputText or writeJsonString instead.
static void outputFormat(OutputBuffer& out, const char* format, ...) {
    char text[LineTextSize];
    va_list arguments;
    va_start(arguments, format);
    vsnprintf(text, sizeof text, format, arguments);
    va_end(arguments);
    outputText(out, text);
}

// A number as printf's %llu takes it.
static unsigned long long llu(uint64_t value) {
    // uint64_t may be unsigned long on some platforms, and a variadic call does not convert its
    // arguments, so the cast makes the type match the format.
    return static_cast<unsigned long long>(value);
}

// "2 GiB", "4 MiB", "32 KiB" or "1234 bytes".
static void sizeText(uint64_t bytes, char* dest) {
    // The largest unit that divides the size evenly wins: 4194304 gives "4 MiB", 1572864 gives
    // "1536 KiB" and 1000 gives "1000 bytes". Zero divides evenly by everything, so it is kept out
    // of the first three branches and reads "0 bytes".
    if (bytes != 0 && bytes % GiB == 0) {
        snprintf(dest, SizeTextSize, "%llu GiB", llu(bytes / GiB));
    } else if (bytes != 0 && bytes % MiB == 0) {
        snprintf(dest, SizeTextSize, "%llu MiB", llu(bytes / MiB));
    } else if (bytes != 0 && bytes % KiB == 0) {
        snprintf(dest, SizeTextSize, "%llu KiB", llu(bytes / KiB));
    } else {
        snprintf(dest, SizeTextSize, "%llu bytes", llu(bytes));
    }
}

// A declared size: "4 MiB", "none" for code 0, "invalid" for a code that fits no size.
static void declaredText(bool valid, uint64_t bytes, char* dest) {
    // Tested first, because the byte count means nothing when the code is invalid.
    if (!valid) {
        snprintf(dest, SizeTextSize, "invalid");
    } else if (bytes == 0) {
        snprintf(dest, SizeTextSize, "none");
    } else {
        sizeText(bytes, dest);
    }
}

// "ROM + SA-1 + RAM + battery", "ROM + SPC7110 (sub-type 00) + RAM", "unknown".
static void cartText(const HeaderReport& report, char* dest, size_t size) {
    if (!report.cartKnown) {
        snprintf(dest, size, "unknown");
        return;
    }
    // used is the length so far, and each further part is written over the previous terminator.
    // snprintf returns the length the full text would have, so the buffer has to be larger than
    // the longest text, or size - used would no longer be the room left.
    size_t used = static_cast<size_t>(snprintf(dest, size, "ROM"));
    if (report.coprocessor != CoprocessorNone) {
        used += static_cast<size_t>(
            snprintf(dest + used, size - used, " + %s", coprocessorName(report.coprocessor)));
        if (report.chipSubTypeUsed) {
            used += static_cast<size_t>(
                snprintf(dest + used, size - used, " (sub-type %02X)", report.chipSubType));
        }
    }
    // Parts that are absent become empty strings: RAM and battery without a clock add " + RAM +
    // battery". This piece comes last, so its length is not added up.
    snprintf(dest + used, size - used, "%s%s%s", report.cartRam ? " + RAM" : "",
             report.cartBattery ? " + battery" : "", report.cartRtc ? " + RTC" : "");
}

// Plain output.

static void fieldName(OutputBuffer& out, const char* name) {
    outputText(out, name);
    outputChar(out, ':');
    // The 1 stands for the colon: "size:" fills 5 columns and gets 11 blanks. A name that with its
    // colon reaches the column would get none.
    for (int column = static_cast<int>(strlen(name)) + 1; column < ValueColumn; column++) {
        outputChar(out, ' ');
    }
}

// Writes one whole line. The value is cut at 1023 characters, which is why the path in
// writePlainReport is written without this function.
static void plainField(OutputBuffer& out, const char* name, const char* format, ...) {
    char text[LineTextSize];
    va_list arguments;
    va_start(arguments, format);
    vsnprintf(text, sizeof text, format, arguments);
    va_end(arguments);
    fieldName(out, name);
    outputText(out, text);
    outputChar(out, '\n');
}

// Each point is one bit of the mask, and the names come out from the lowest bit up. The separator
// starts empty, so no blank precedes the first name.
static void plainPoints(OutputBuffer& out, uint32_t points) {
    const char* separator = "";
    for (uint32_t i = 0; i < ScorePointCount; i++) {
        ScorePoint point = static_cast<ScorePoint>(1u << i);
        if (points & point) {
            outputFormat(out, "%s%s", separator, scorePointName(point));
            separator = " ";
        }
    }
}

// The field name is held back until the first place that lies inside the image, so an image too
// small for any place gets no scores line instead of an empty one. Scores of 8 and 2 at 7FC0 and
// FFC0, the second not eligible, read "7FC0 8; FFC0 2 (not eligible)" before any point names.
static void plainScores(OutputBuffer& out, const HeaderReport& report) {
    bool any = false;
    for (const PlaceScore& score : report.scores) {
        if (!score.inside) {
            continue;
        }
        if (any) {
            outputText(out, "; ");
        } else {
            fieldName(out, "scores");
            any = true;
        }
        outputFormat(out, "%llX %d%s", llu(score.place), static_cast<int>(score.score),
                     score.eligible ? "" : " (not eligible)");
        if (score.points != 0) {
            outputText(out, " [");
            plainPoints(out, score.points);
            outputChar(out, ']');
        }
    }
    if (any) {
        outputChar(out, '\n');
    }
}

static void writePlainReport(OutputBuffer& out, const char* path, const HeaderReport& report) {
    // Two buffers, because the romSize line shows the declared and the actual size in one call.
    char size[SizeTextSize], other[SizeTextSize];
    fieldName(out, "file"); // a path may be longer than a formatted line
    outputText(out, path);
    outputChar(out, '\n');
    // The image size in KiB, MiB or GiB beside the bytes when it is a whole number of them.
    char note[SizeTextSize + sizeof " ()"] = "";
    // Taken from the image without its copier header: a file of 524800 bytes is no whole number of
    // KiB, but its image of 524288 is, and gets " (512 KiB)".
    if (report.imageSize != 0 && report.imageSize % KiB == 0) {
        sizeText(report.imageSize, size);
        snprintf(note, sizeof note, " (%s)", size);
    }
    if (!report.copierHeader) {
        plainField(out, "size", "%llu bytes%s", llu(report.fileSize), note);
        plainField(out, "copierHeader", "none");
    } else {
        plainField(out, "size", "%llu bytes: a 512-byte copier header and %llu bytes%s",
                   llu(report.fileSize), llu(report.imageSize), note);
        plainField(out, "copierHeader", "%s; bytes 0-1 give %u blocks of 8 KiB, %s",
                   copierKindName(report.copierKind), static_cast<unsigned>(report.copierBlocks),
                   report.copierBlocksMatch ? "as the image holds" : "not as the image holds");
    }

    const bool chosen = report.status == ReportChosen;
    if (chosen) {
        // The place counts from the start of the image; the difference of the two sizes is the
        // copier header. With 512 bytes of it, place 7FC0 lies at file offset 81C0.
        plainField(out, "place", "%llX (file offset %llX), by %s", llu(report.place),
                   llu(report.place + report.fileSize - report.imageSize),
                   choiceName(report.choice));
    } else {
        plainField(out, "place", "none: %s", reportStatusText(report.status));
    }
    if (report.reason[0] != '\0') {
        plainField(out, "reason", "%s", report.reason);
    }
    plainScores(out, report);
    // The fields below describe the chosen header, so without one the report ends here. The
    // computed checksum depends on the image's bytes alone and is still shown if they were read.
    if (!chosen) {
        if (report.checksumRead) {
            plainField(out, "checksum", "computed %04X", report.computedChecksum);
        }
        return;
    }

    // The title is passed as an argument and not as the format, so a percent sign in it prints as
    // it is.
    plainField(out, "title", "%s", report.title);
    plainField(out, "mapMode", "%02X: %s, %s", report.mapMode, report.mapping,
               report.fast ? "fast" : "slow");
    char cart[LineTextSize];
    cartText(report, cart, sizeof cart);
    plainField(out, "cartType", "%02X: %s", report.cartType, cart);
    // size is filled again for several fields; each plainField copies it to the output before the
    // next call overwrites it.
    declaredText(report.romSizeValid, report.romSize, size);
    sizeText(report.imageSize, other);
    plainField(out, "romSize", "%02X: %s (image %s)", report.romSizeCode, size, other);
    declaredText(report.sramSizeValid, report.sramSize, size);
    plainField(out, "sramSize", "%02X: %s", report.sramSizeCode, size);
    // A null name marks a region code that is not known; the video standard is printed only beside
    // a known one.
    if (report.regionName != nullptr) {
        plainField(out, "region", "%02X: %s, %s", report.regionCode, report.regionName,
                   report.videoStandard);
    } else {
        plainField(out, "region", "%02X: unknown", report.regionCode);
    }
    // The maker code, game code and expansion RAM are read from the report only when it has an
    // extended header; otherwise the maker byte stands alone.
    if (report.extendedHeader) {
        declaredText(report.expansionRamValid, report.expansionRam, size);
        plainField(out, "maker", "%02X: extended header, maker %s, game %s, expansion RAM %s",
                   report.maker, report.makerCode, report.gameCode, size);
    } else {
        plainField(out, "maker", "%02X", report.maker);
    }
    // The stored byte is the part after the point, so 0 reads "1.0" and 2 reads "1.2".
    plainField(out, "version", "1.%u", static_cast<unsigned>(report.version));
    // Two separate verdicts share this line. OK or BAD is about the computed checksum, while the
    // complement is judged by the PointComplement bit in the score of the chosen place, and
    // agreement prints nothing more. placeIndex is used here because a header was chosen.
    plainField(
        out, "checksum", "stored %04X, computed %04X: %s; complement %04X%s", report.checksum,
        report.computedChecksum, report.checksumOk ? "OK" : "BAD", report.complement,
        (report.scores[report.placeIndex].points & PointComplement) ? "" : " does not agree");
    plainField(out, "vectors", "reset %04X, NMI %04X", report.resetVector, report.nmiVector);
    plainField(out, "suggestedType", "%s",
               suggestedTypeName(report.suggestedType, report.suggestedChip));
    // The notice is used as an index, so NoticeLines needs an entry for each RomNotice value in
    // the same order; NoNotice has null there and prints no line.
    if (NoticeLines[report.notice] != nullptr) {
        plainField(out, "notice", "%s", NoticeLines[report.notice]);
    }
}

// JSON output: every key in every object, null where absent.

static void jsonScores(OutputBuffer& out, const HeaderReport& report, bool read) {
    // A file that was not read gives null, while one that was read but has no place inside it
    // gives an empty array, so a script can tell the two apart.
    writeJsonKey(out, "scores");
    if (!read) {
        outputText(out, "null");
        return;
    }
    outputChar(out, '[');
    const char* separator = "";
    for (const PlaceScore& score : report.scores) {
        if (!score.inside) {
            continue;
        }
        outputFormat(out, "%s{\"place\":%llu,\"score\":%d,\"eligible\":%s,", separator,
                     llu(score.place), static_cast<int>(score.score),
                     score.eligible ? "true" : "false");
        // The byte at the reset vector, when the vector points into ROM.
        if (score.eligible) {
            outputFormat(out, "\"firstOpcode\":%u,", static_cast<unsigned>(score.firstOpcode));
        } else {
            outputText(out, "\"firstOpcode\":null,");
        }
        outputText(out, "\"points\":[");
        const char* pointSeparator = "";
        // The same walk over the bits as in plainPoints, but with quoted names and commas. The
        // separator is set up anew for each place, apart from the one between the places.
        for (uint32_t i = 0; i < ScorePointCount; i++) {
            ScorePoint point = static_cast<ScorePoint>(1u << i);
            if (score.points & point) {
                outputFormat(out, "%s\"%s\"", pointSeparator, scorePointName(point));
                pointSeparator = ",";
            }
        }
        outputText(out, "]}");
        separator = ",";
    }
    outputChar(out, ']');
}

static void writeJsonReport(OutputBuffer& out, const char* path, InfoResult result,
                            const HeaderReport& report, const char* reason) {
    // These flags decide which values are real. Most field writers take a flag beside the value
    // and give null when it is false, and string fields get a null pointer for the same effect.
    // For a file that does not open all three are false, so every key but "file" and "error" holds
    // null.
    const bool read = result == InfoReported || result == InfoNoHeader;
    const bool chosen = result == InfoReported;
    const bool copier = read && report.copierHeader;
    outputText(out, "{\"file\":");
    writeJsonString(out, path);
    writeJsonNumberField(out, "size", read, report.fileSize);
    writeJsonNumberField(out, "imageSize", read, report.imageSize);
    writeJsonBoolField(out, "copierHeader", read, report.copierHeader);
    writeJsonStringField(out, "copierKind", copier ? copierKindName(report.copierKind) : nullptr);
    writeJsonNumberField(out, "copierBlocks", copier, report.copierBlocks);
    writeJsonBoolField(out, "copierBlocksMatch", copier, report.copierBlocksMatch);
    writeJsonNumberField(out, "place", chosen, report.place);
    writeJsonStringField(out, "chosenBy", chosen ? choiceName(report.choice) : nullptr);
    // This is the report's own remark and can stand beside a chosen header; "error" at the end of
    // the object says why the result is not a full report and is null on success.
    writeJsonStringField(out, "reason", read && report.reason[0] != '\0' ? report.reason : nullptr);
    jsonScores(out, report, read);

    writeJsonStringField(out, "title", chosen ? report.title : nullptr);
    writeJsonNumberField(out, "mapMode", chosen, report.mapMode);
    writeJsonStringField(out, "speed", chosen ? (report.fast ? "fast" : "slow") : nullptr);
    writeJsonStringField(out, "mapping", chosen ? report.mapping : nullptr);
    // The raw cartType byte is given for any chosen header, but what it means only when the type
    // is known.
    const bool cart = chosen && report.cartKnown;
    writeJsonNumberField(out, "cartType", chosen, report.cartType);
    writeJsonBoolField(out, "ram", cart, report.cartRam);
    writeJsonBoolField(out, "battery", cart, report.cartBattery);
    writeJsonBoolField(out, "rtc", cart, report.cartRtc);
    // Null stands both for no chip and for an unknown cartridge type. The "ram" key tells them
    // apart: it is true or false for a known type and null for an unknown one.
    writeJsonStringField(out, "coprocessor",
                         cart && report.coprocessor != CoprocessorNone
                             ? coprocessorName(report.coprocessor)
                             : nullptr);
    writeJsonNumberField(out, "chipSubType", chosen && report.chipSubTypeUsed, report.chipSubType);
    // A size code that fits no size gives null, while a valid code for no memory gives 0, the case
    // the plain report calls "none".
    writeJsonNumberField(out, "romSize", chosen && report.romSizeValid, report.romSize);
    writeJsonNumberField(out, "sramSize", chosen && report.sramSizeValid, report.sramSize);
    writeJsonNumberField(out, "regionCode", chosen, report.regionCode);
    // The name can be null even for a chosen header, when the code is unknown; regionCode still
    // holds the number then.
    writeJsonStringField(out, "region", chosen ? report.regionName : nullptr);
    writeJsonStringField(out, "video", chosen ? report.videoStandard : nullptr);
    const bool extended = chosen && report.extendedHeader;
    writeJsonNumberField(out, "maker", chosen, report.maker);
    writeJsonStringField(out, "makerCode", extended ? report.makerCode : nullptr);
    writeJsonStringField(out, "gameCode", extended ? report.gameCode : nullptr);
    writeJsonNumberField(out, "expansionRam", extended && report.expansionRamValid,
                         report.expansionRam);
    // Formatted in any case, since the buffer must outlive the call that writes it, but passed on
    // only for a chosen header.
    char version[SizeTextSize];
    snprintf(version, sizeof version, "1.%u", static_cast<unsigned>(report.version));
    writeJsonStringField(out, "version", chosen ? version : nullptr);
    writeJsonNumberField(out, "complement", chosen, report.complement);
    writeJsonNumberField(out, "checksum", chosen, report.checksum);
    writeJsonNumberField(out, "resetVector", chosen, report.resetVector);
    writeJsonNumberField(out, "nmiVector", chosen, report.nmiVector);
    // Tied to the reading and not to the choice of a header, as in the plain report, so an image
    // without a header can still show its checksum.
    writeJsonNumberField(out, "computedChecksum", read && report.checksumRead,
                         report.computedChecksum);
    writeJsonBoolField(out, "checksumOk", chosen, report.checksumOk);
    writeJsonStringField(out, "suggestedType",
                         chosen ? suggestedTypeName(report.suggestedType, report.suggestedChip)
                                : nullptr);
    writeJsonStringField(out, "notice", chosen ? romNoticeText(report.notice).chip : nullptr);
    writeJsonStringField(out, "error", reason);
    outputText(out, "}\n");
}

// Reads one file (or standard input for "-") into the report; reason says why when the
// result is not InfoReported.
static InfoResult reportFile(const char* path, HeaderReport& report, const char*& reason) {
    // The caller uses the same object for each file, and the early returns below leave it as it is
    // here, so without this the values of the file before would remain in it.
    report = HeaderReport{};
    ImageOperand image;
    // Both failures return without closing; from here on the image is open, and each way out
    // closes it once.
    switch (openImageOperand(path, image)) {
    case OperandOpened: break;
    case OperandCannotOpen: reason = image.reason; return InfoCannotOpen;
    case OperandReadFailed: reason = image.reason; return InfoInputFailed;
    }
    // Exactly 128 MiB still passes. The test stands before reportRomHeader, which reads the image.
    if (image.source.size > FileSizeLimit) {
        closeImageOperand(image);
        reason = TooLargeReason;
        return InfoInputFailed;
    }
    const bool chosen = reportRomHeader(image.source, report);
    // Closed before the result is looked at, so success and failure need no separate close.
    closeImageOperand(image);
    reason = nullptr;
    if (chosen) {
        return InfoReported;
    }
    // Covers both remaining cases, a failed read and a missing header; the status then tells them
    // apart.
    reason = reportStatusText(report.status);
    // A failed read leaves nothing worth showing of the file.
    return report.status == ReportReadFailed ? InfoInputFailed : InfoNoHeader;
}

static int runInfo(const Invocation& call) {
    if (call.operandCount == 0) {
        return usageError(call, "missing FILE");
    }
    const bool json = call.settings.json;
    static OutputBuffer out;
    static HeaderReport report;
    startOutput(out, stdout);
    int status = ExitSuccess;
    bool reported = false; // a blank line goes between two plain reports
    for (int i = 0; i < call.operandCount && !out.failed; i++) {
        const char* path = call.operands[i];
        // reportFile sets this for every result, and leaves it null for InfoReported alone. The
        // message below is printed for the other results, where there is a text to show.
        const char* reason = nullptr;
        InfoResult result = reportFile(path, report, reason);
        // A file that failed gets its object too, with the text under "error", so the output has
        // one line per operand and nothing about it goes to standard error.
        if (json) {
            writeJsonReport(out, path, result, report, reason);
        } else if (result == InfoReported || result == InfoNoHeader) {
            // A file without a header still gets its plain report here, with the size and scores,
            // and then the message and the failure status below. Files that could not be read
            // print no report and so do not count for the blank line.
            if (reported) {
                outputChar(out, '\n');
            }
            writePlainReport(out, path, report);
            reported = true;
        }
        // The status stays at failure once set, and the loop goes on: of three files with a bad
        // second one, the first and third are reported and the call returns ExitFailure.
        if (result != InfoReported) {
            status = ExitFailure;
            if (!json) {
                // The report so far goes out first, so the two streams read in order.
                flushOutput(out);
                fprintf(stderr, "%s: %s: %s\n", CliName, path, reason);
            }
        }
    }
    // A write error takes the place of the status gathered so far, because the reports may not
    // have arrived whole.
    if (!flushOutput(out)) {
        return ioError("cannot write the report");
    }
    return status;
}

static const char InfoDetails[] =
    "Reports each image's internal header: the copier header, the header place and\n"
    "how it was chosen (by its complement, else by a score of each place), title,\n"
    "map mode, cartridge type and chips, declared sizes, region, maker, version,\n"
    "the stored and the computed checksum, the vectors, and the --type to use.\n"
    "\"-\" reads the image from standard input. A file or standard input larger\n"
    "than 128 MiB, one that cannot be read or one with no internal header is\n"
    "reported with the reason, and the exit status is 1.\n"
    "\n"
    "Examples:\n"
    "  zorvane-cli info game.sfc\n"
    "  zorvane-cli info --json *.smc\n";

// The empty braces mean no options of its own; --json is the one common option it accepts, so
// neither a type nor a header setting can influence the report.
const Subcommand infoSubcommand = {
    "info",      "FILE...", "Full report of an image's internal header", CommonJson, {},
    InfoDetails, runInfo,
};

// The detect subcommand: the mapping type and copier header of each image file, decided
// by the same detection as the window's auto-detect; "-" reads the image from
// standard input. Reads the files (never writes them), writes standard output and error.
#include <cstdio>
#include <cstring>

#include "cli/json_text.h"
#include "cli/output_buffer.h"
#include "cli/image_operand.h"
#include "cli/type_suggestion.h"
#include "notation/mapping_names.h"
#include "cli/subcommands.h"
#include "cli/usage.h"
#include "rom/detection_messages.h"
#include "rom/header_report.h"
#include "rom/rom_detect.h"

static const char NoHeaderReason[] = "no internal header found";

enum DetectResult { Detected, CannotOpen, UnknownFormat };

struct FileOutcome {
    DetectResult result;
    RomDetection detection;
    const char* reason;    // why it failed, or null
    const char* suggested; // the -t that info suggests, or null when it finds no header
    uint64_t place;        // where info found the header, with suggested
};

// The window's answer, and beside it the type info's header choice suggests: the chips
// with mappers of their own and the extended places the window's detection does not know.
static void detectSource(const RomByteSource& source, FileOutcome& outcome) {
    const bool found = detectRomOutcome(source, outcome.detection);
    outcome.result = found ? Detected : UnknownFormat;
    outcome.reason = found ? nullptr : NoHeaderReason;
    static HeaderReport report;
    if (chooseRomHeader(source, report)) {
        outcome.suggested = suggestedTypeName(report.suggestedType, report.suggestedChip);
        outcome.place = report.place;
    }
}

// Opens, inspects and closes the file or standard input.
static void detectOperand(const char* operand, FileOutcome& outcome) {
    ImageOperand image;
    if (openImageOperand(operand, image) != OperandOpened) {
        outcome.result = CannotOpen;
        outcome.reason = image.reason;
        return;
    }
    detectSource(image.source, outcome);
    closeImageOperand(image);
}

static const char* errorText(DetectResult result) {
    return result == CannotOpen      ? CannotOpenRomText
           : result == UnknownFormat ? UnknownFormatText
                                     : nullptr;
}

static void writeJsonRecord(OutputBuffer& out, const char* path, const FileOutcome& outcome) {
    const bool detected = outcome.result == Detected;
    outputText(out, "{\"file\":");
    writeJsonString(out, path);
    // Nothing is known of a file that did not open: its header counts as absent.
    outputText(out, outcome.detection.copierHeader && outcome.result != CannotOpen
                        ? ",\"header\":true"
                        : ",\"header\":false");
    outputText(out, ",\"type\":");
    writeJsonStringOrNull(out, detected ? romTypeName(outcome.detection.romType) : nullptr);
    outputText(out, ",\"suggestedType\":");
    writeJsonStringOrNull(out, outcome.suggested);
    outputText(out, ",\"notice\":");
    writeJsonStringOrNull(out, detected ? romNoticeText(outcome.detection.notice).chip : nullptr);
    outputText(out, ",\"error\":");
    writeJsonStringOrNull(out, errorText(outcome.result));
    outputText(out, ",\"reason\":");
    writeJsonStringOrNull(out, outcome.reason);
    outputText(out, "}\n");
}

static void writePlainResult(OutputBuffer& out, const FileOutcome& outcome) {
    const RomDetection& detection = outcome.detection;
    const char* type = romTypeName(detection.romType);
    outputText(out, type);
    outputText(out, detection.copierHeader ? " header" : " no-header");
    if (outcome.suggested != nullptr && strcmp(outcome.suggested, type) != 0) {
        outputText(out, " (for zorvane-cli: -t ");
        outputText(out, outcome.suggested);
        outputChar(out, ')');
    }
    outputChar(out, '\n');
    const RomNoticeText& notice = romNoticeText(detection.notice);
    if (notice.caption != nullptr) {
        outputText(out, notice.caption);
        outputChar(out, ' ');
        outputText(out, notice.text);
        outputChar(out, '\n');
    }
}

static int runDetect(const Invocation& call) {
    if (call.operandCount == 0) {
        return usageError(call, "missing FILE");
    }
    const bool json = call.settings.json;
    static OutputBuffer out;
    startOutput(out, stdout);
    bool allDetected = true;
    for (int i = 0; i < call.operandCount && !out.failed; i++) {
        const char* path = call.operands[i];
        FileOutcome outcome = {};
        detectOperand(path, outcome);
        if (outcome.result != Detected) {
            allDetected = false;
        }
        if (json) {
            writeJsonRecord(out, path, outcome);
        } else if (outcome.result == Detected) {
            writePlainResult(out, outcome);
        } else {
            // After the results before it, so a terminal shows them in order.
            flushOutput(out);
            if (outcome.suggested != nullptr)
                fprintf(stderr, "%s: %s: %s (%s; info finds one at %llX: -t %s)\n", CliName, path,
                        errorText(outcome.result), outcome.reason,
                        static_cast<unsigned long long>(outcome.place), outcome.suggested);
            else
                fprintf(stderr, "%s: %s: %s (%s)\n", CliName, path, errorText(outcome.result),
                        outcome.reason);
        }
    }
    if (!flushOutput(out)) {
        return ioError("cannot write the results");
    }
    return allDetected ? ExitSuccess : ExitFailure;
}

static const char DetectDetails[] =
    "Prints, for each FILE in order, the mapping type and whether it carries a\n"
    "512-byte copier header, as the window's Auto-Detect decides them: \"TYPE header\"\n"
    "or \"TYPE no-header\", and for SA-1 and S-DD1 games a line with a notice. When\n"
    "the type to give zorvane-cli differs (info's suggestedType: sa1, superfx, the\n"
    "extended places), the line adds it: \"hirom no-header (for zorvane-cli: -t\n"
    "sa1)\". \"-\" reads the image from standard input (at most 128 MiB). A file\n"
    "that cannot be read or has no internal header is reported with the reason\n"
    "(and the type info suggests when it finds a header), and the exit status is 1.\n"
    "\n"
    "Examples:\n"
    "  zorvane-cli detect game.sfc\n"
    "  zorvane-cli detect --json *.smc\n"
    "  unzip -p game.zip game.sfc | zorvane-cli detect -\n";

const Subcommand detectSubcommand = {
    "detect",      "FILE...", "Mapping type and copier header of images", CommonJson, {},
    DetectDetails, runDetect,
};

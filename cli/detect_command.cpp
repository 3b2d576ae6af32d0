// The detect subcommand: the mapping type and copier header of one image file, decided by
// the same detection core as the window's auto-detect. Reads the file (never writes it)
// and writes standard output and error.
#include <cstdio>
#include <cstring>

#include "cli/rom_type_names.h"
#include "cli/json_text.h"
#include "cli/output_buffer.h"
#include "cli/subcommands.h"
#include "cli/usage.h"
#include "rom/rom_detect.h"
#include "rom/rom_stream.h"

// Turns one FILE operand into a mapping type, a header flag and an optional notice. runDetect lets
// detectFile fill a RomDetection and return a DetectResult, and these two together decide what is
// written: a JSON record for every result, or plain lines for a detected image and a message on
// standard error otherwise. The two texts here serve both forms of the error. The exit status is
// success only for a detected image whose result was written.
static const char CannotOpenText[] = "Could not access ROM!";
static const char UnknownFormatText[] = "Cannot determine ROM memory map type.";

// All three fields are null for an image without a notice; JSON output uses name, plain output
// caption and text.
struct NoticeText {
    const char* name; // the JSON value
    const char* caption;
    const char* text;
};

// Indexed directly by RomDetection's notice, so the rows must stay in the order of that
// enumeration's values.
static const NoticeText Notices[] = {
    {nullptr, nullptr, nullptr}, // NoNotice
    {"SA-1", "SA-1 ROM Detected!",
     "This game uses the SA-1 MMC chip, which can use bank switching to change which parts of "
     "the ROM are accessed for a given bank. Address conversion may not always be accurate."},
    {"S-DD1", "S-DD1 ROM Detected!",
     "This game uses the S-DD1 MMC chip, which can use bank switching to change which parts of "
     "the ROM are accessed for a given bank. Address conversion may not be accurate."},
};

enum DetectResult { Detected, CannotOpen, UnknownFormat };

// Opens, inspects and closes the file. A stream without a regular file's status (a
// directory) counts as a file that did not open.
static DetectResult detectFile(const char* path, RomDetection& outcome) {
    // Reset first, so a file that does not open leaves defined values for the JSON record to read.
    outcome = RomDetection{};
    FILE* stream = fopen(path, "rb");
    if (stream == nullptr) {
        return CannotOpen;
    }
    RomByteSource source;
    // Stands when romStreamSource refuses the stream, so that path still reaches fclose below.
    DetectResult result = CannotOpen;
    if (romStreamSource(stream, source)) {
        result = detectRomOutcome(source, outcome) ? Detected : UnknownFormat;
    }
    fclose(stream);
    return result;
}

static void writeJsonOrNull(OutputBuffer& out, const char* text) {
    if (text == nullptr) {
        outputText(out, "null");
    } else {
        writeJsonString(out, text);
    }
}

static void writeJsonRecord(OutputBuffer& out, const char* path, DetectResult result,
                            const RomDetection& outcome) {
    const bool detected = result == Detected;
    outputText(out, "{\"file\":");
    writeJsonString(out, path);
    // Nothing is known of a file that did not open: its header counts as absent.
    outputText(out, outcome.copierHeader && result != CannotOpen ? ",\"header\":true"
                                                                 : ",\"header\":false");
    outputText(out, ",\"type\":");
    // Type and notice are taken from outcome only after a successful detection; an unknown format
    // still reports its header flag.
    writeJsonOrNull(out, detected ? romTypeName(outcome.romType) : nullptr);
    outputText(out, ",\"notice\":");
    writeJsonOrNull(out, detected ? Notices[outcome.notice].name : nullptr);
    outputText(out, ",\"error\":");
    writeJsonOrNull(out, result == CannotOpen      ? CannotOpenText
                         : result == UnknownFormat ? UnknownFormatText
                                                   : nullptr);
    outputText(out, "}\n");
}

static void writePlainResult(OutputBuffer& out, const RomDetection& outcome) {
    outputText(out, romTypeName(outcome.romType));
    outputText(out, outcome.copierHeader ? " header\n" : " no-header\n");
    const NoticeText& notice = Notices[outcome.notice];
    // NoNotice has a null caption, and the result is then the single line of type and header.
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
    if (call.operandCount > 1) {
        return usageError(call, "more than one FILE at", call.operands[1]);
    }
    const char* path = call.operands[0];
    const bool json = call.settings.json;

    RomDetection outcome;
    const DetectResult result = detectFile(path, outcome);

    static OutputBuffer out;
    startOutput(out, stdout);
    if (json) {
        writeJsonRecord(out, path, result, outcome);
    } else if (result == Detected) {
        writePlainResult(out, outcome);
    }
    // Flushed before the failure message, and a write error takes precedence over the detection
    // result.
    if (!flushOutput(out)) {
        return ioError("cannot write the result");
    }
    if (result == Detected) {
        return ExitSuccess;
    }
    // With --json the record already carries the error text, so standard error stays quiet while
    // the exit status still tells of the failure.
    if (!json) {
        fprintf(stderr, "%s: %s: %s\n", CliName, path,
                result == CannotOpen ? CannotOpenText : UnknownFormatText);
    }
    return ExitFailure;
}

static const char DetectDetails[] =
    "Prints the mapping type and whether FILE carries a 512-byte copier header,\n"
    "as the window's Auto-Detect decides them: \"TYPE header\" or \"TYPE no-header\".\n";

const Subcommand detectSubcommand = {
    "detect",      "FILE",    "Mapping type and copier header of an image", CommonJson, {},
    DetectDetails, runDetect,
};

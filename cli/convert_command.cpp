// The snes2pc and pc2snes subcommands: every ADDRESS in order through one converter ("-"
// for the lines of standard input). Touches standard input and output.
#include <cstdio>
#include <cstring>

#include "cli/address_converter.h"
#include "cli/filter_command.h"
#include "cli/line_input.h"
#include "cli/output_buffer.h"
#include "cli/subcommands.h"
#include "cli/usage.h"

// Runs both conversion directions through runConvert, which is told only which side the addresses
// come from. An invocation with --filter is handed to runFilterCommand; otherwise the operands go
// in command-line order into one AddressConverter that writes to one OutputBuffer. A "-" operand
// feeds standard input to that same converter at its place among the operands. The two Subcommand
// rows at the end connect the names to the wrappers.
static const char StdinAddress[] = "-";
constexpr int StdinDescriptor = 0;
// These must match the row order in ConvertOwnOptions: filter is row 0 and verbose row 1, and
// ownOptionGiven and ownValue are indexed by them.
constexpr int FilterOption = 0; // places in the rows' own options
constexpr int VerboseOption = 1;

static const char ConvertDetails[] =
    "Each ADDRESS is read as the window's field reads it: only the first 18\n"
    "characters and only hexadecimal digits count, the first six of them.\n"
    "\"-\" reads one address per line from standard input.\n"
    "\n"
    "--filter copies standard input to standard output and replaces every\n"
    "$BB:OOOO, $BBOOOO and 0xBBOOOO in it by its conversion (=annotate: keeps\n"
    "it and adds the conversion in brackets); tokens without a value stay.\n"
    "\n"
    "Examples:\n"
    "  zorvane-cli snes2pc 80:8000\n"
    "  zorvane-cli pc2snes -t hirom --no-header 10000\n"
    "  zorvane-cli snes2pc --json - < addresses.txt\n"
    "  zorvane-cli snes2pc --filter=annotate -t hirom < notes.txt\n";

static int runConvert(const Invocation& call, EditedSide from) {
    // Comes before the operand check because the filter takes its text from standard input and
    // needs no ADDRESS.
    if (ownOptionGiven(call, FilterOption))
        return runFilterCommand(call, from, call.ownValue[FilterOption],
                                ownOptionGiven(call, VerboseOption));
    if (ownOptionGiven(call, VerboseOption))
        return usageError(call, "-v counts the tokens of --filter; missing --filter");
    if (call.operandCount == 0)
        return usageError(call, "missing ADDRESS");
    ConvertSettings settings;
    settings.from = from;
    settings.romType = call.settings.romType;
    settings.includeCopierHeader = call.settings.includeCopierHeader;
    settings.formatResults = call.settings.formatResults;
    settings.json = call.settings.json;

    static OutputBuffer out;
    static AddressConverter converter;
    startOutput(out, stdout);
    startAddressConverter(converter, settings, out);
    // A failed write ends the loop early, and the flush after it reports the error.
    for (int i = 0; i < call.operandCount && !out.failed; i++) {
        if (strcmp(call.operands[i], StdinAddress) != 0) {
            convertAddressText(converter, call.operands[i]);
            continue;
        }
        // Reading standard input may wait, so the results of earlier operands go out first.
        if (!flushOutput(out))
            break;
        const InputResult result = convertInputLines(converter, StdinDescriptor);
        if (result == InputReadFailed) {
            // Sends out what was converted before the read failed, ahead of the error message.
            flushOutput(out);
            return ioError("cannot read standard input");
        }
    }
    if (!flushOutput(out))
        return ioError("cannot write the results");
    return ExitSuccess;
}

#define ConvertOwnOptions                                                                          \
    {                                                                                              \
        {"filter", 0, "[=annotate]", "convert the addresses in a text (standard input)"},          \
            {"verbose", 'v', nullptr, "with --filter: count the tokens on standard error"},        \
    }

static int runSnesToPc(const Invocation& call) {
    return runConvert(call, SnesSide);
}

static int runPcToSnes(const Invocation& call) {
    return runConvert(call, PcSide);
}

// The group flags admit -t, --header, --no-header, --raw and --json; --rom, --board and the bank
// options belong to groups not listed here.
const Subcommand snesToPcSubcommand = {
    "snes2pc",
    "ADDRESS...",
    "SNES addresses to PC file / savestate offsets",
    CommonType | CommonHeader | CommonRaw | CommonJson,
    ConvertOwnOptions,
    ConvertDetails,
    runSnesToPc,
};

const Subcommand pcToSnesSubcommand = {
    "pc2snes",
    "ADDRESS...",
    "PC file / savestate offsets to SNES addresses",
    CommonType | CommonHeader | CommonRaw | CommonJson,
    ConvertOwnOptions,
    ConvertDetails,
    runPcToSnes,
};

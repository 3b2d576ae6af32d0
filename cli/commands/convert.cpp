// The snes2pc and pc2snes subcommands: every ADDRESS in order through one converter ("-"
// for the lines of standard input). Touches standard input and output.
#include <cstdio>
#include <cstring>

#include "cli/address_converter.h"
#include "cli/commands/filter.h"
#include "cli/line_input.h"
#include "cli/output_buffer.h"
#include "cli/subcommands.h"
#include "cli/usage.h"

// Both subcommands share one routine and differ in the side of the conversion their small handlers
// pass to it. That routine settles which options go together, hands the whole call to the filter
// when --filter is given, and otherwise sends the operands one by one through a single converter
// into a single output buffer. The converter's count of rejected addresses builds up over
// arguments and input lines alike, and decides the exit status at the end. Results are flushed
// before standard input is read and before a read error is reported. The two rows at the end join
// the names and help text to the handlers.
static const char StdinAddress[] = "-";
constexpr int StdinDescriptor = 0;

static const char ConvertDetails[] =
    "ADDRESS, case aside and with blanks around it: HHHHHH (1 to 6 hexadecimal\n"
    "digits), $HHHHHH, 0xHHHHHH, BB:OOOO or $BB:OOOO (bank 1 or 2 digits, offset 4).\n"
    "Anything else is reported (\"not an address\") and gives exit status 1; the\n"
    "other addresses still convert. \"-\" reads one address per line from standard\n"
    "input, skipping empty lines and lines that begin with # or ;.\n"
    "--as-typed reads every argument and line as the window's field does: only\n"
    "the first 18 characters and only hexadecimal digits count, the first six of\n"
    "them; nothing is rejected or skipped, and JSON keeps its earlier keys.\n"
    "\n"
    "--filter copies standard input to standard output and replaces every\n"
    "$BB:OOOO, $BBOOOO and 0xBBOOOO in it by its conversion (=annotate: keeps\n"
    "it and adds the conversion in brackets); tokens without a value stay.\n"
    "\n"
    "--board (with --rom) converts as the console reads that cartridge, by the\n"
    "board heuristics of bsnes: ROM past the image's end mirrored, SRAM only where\n"
    "the header declares it and folded into its size, open bus where the board\n"
    "decodes nothing. Boards may differ for LoROM SRAM over 32 KiB (32 KiB a bank\n"
    "here), SuperFX RAM (128 KiB here), S-DD1 80-BF (fixed here) and ExLoROM (ROM\n"
    "and SRAM sizes only).\n"
    "\n"
    "Examples:\n"
    "  zorvane-cli snes2pc 80:8000\n"
    "  zorvane-cli pc2snes -t hirom --no-header 10000\n"
    "  zorvane-cli snes2pc -t sa1 --sa1-banks=04,05,06,07 --no-header C0:0000\n"
    "  zorvane-cli snes2pc --rom game.sfc --board 6F:FFFF F0:0000\n"
    "  zorvane-cli snes2pc --json - < addresses.txt\n"
    "  zorvane-cli snes2pc --filter=annotate -t hirom < notes.txt\n";

// These index ownValue and name the option to ownOptionGiven, so they must follow the order of the
// rows in ConvertOwnOptions: swapping two rows there without changing these would make one option
// act as another.
constexpr int AsTypedOption = 0; // places in the rows' own options
constexpr int FilterOption = 1;
constexpr int VerboseOption = 2;

static int runConvert(const Invocation& call, EditedSide from) {
    // Tested before the operand count, because the filter takes no ADDRESS and the check for a
    // missing one would refuse it. A bare --filter passes a null value on, --filter=annotate
    // passes "annotate".
    if (ownOptionGiven(call, FilterOption))
        return runFilterCommand(call, from, call.ownValue[FilterOption],
                                ownOptionGiven(call, VerboseOption),
                                ownOptionGiven(call, AsTypedOption));
    // Reached without --filter, where there are no tokens for -v to count.
    if (ownOptionGiven(call, VerboseOption))
        return usageError(call, "-v counts the tokens of --filter; missing --filter");
    if (call.operandCount == 0)
        return usageError(call, "missing ADDRESS");
    ConvertSettings settings = convertSettingsOf(call.settings, from);
    settings.asTyped = ownOptionGiven(call, AsTypedOption);

    // The converter is given this buffer when it starts, so the buffer is started first.
    static OutputBuffer out;
    static AddressConverter converter;
    startOutput(out, stdout);
    startAddressConverter(converter, settings, out);
    // A failed output ends the loop early, since later results could not be written.
    for (int i = 0; i < call.operandCount && !out.failed; i++) {
        // The whole operand must be "-"; a longer one that merely begins with a dash goes to the
        // converter as text.
        if (strcmp(call.operands[i], StdinAddress) != 0) {
            convertAddressText(converter, call.operands[i]);
            continue;
        }
        // Reading may wait for someone to type, so the results of the operands before "-" go out
        // first.
        if (!flushOutput(out))
            break;
        const InputResult result = convertInputLines(converter, StdinDescriptor);
        if (result == InputReadFailed) {
            // Lines converted before the failure still reach the output ahead of the message. The
            // result of this flush is not needed, as the call fails either way.
            flushOutput(out);
            return ioError("cannot read standard input");
        }
    }
    if (!flushOutput(out))
        return ioError("cannot write the results");
    // One rejected address among three still leaves the other two converted, but the status is
    // ExitFailure.
    return converter.rejected == 0 ? ExitSuccess : ExitFailure;
}

// Each row holds its own list of options, so a macro repeats the same braces in both. The list
// order is what AsTypedOption, FilterOption and VerboseOption count on.
#define ConvertOwnOptions                                                                          \
    {                                                                                              \
        {"as-typed", 0, nullptr, "read addresses as the window's field does"},                     \
            {"filter", 0, "[=annotate]", "convert the addresses in a text (standard input)"},      \
            {"verbose", 'v', nullptr, "count the filtered tokens on standard error"},              \
    }

static int runSnesToPc(const Invocation& call) {
    return runConvert(call, SnesSide);
}

static int runPcToSnes(const Invocation& call) {
    return runConvert(call, PcSide);
}

const Subcommand snesToPcSubcommand = {
    "snes2pc",
    "ADDRESS...",
    "SNES addresses to PC file / savestate offsets",
    CommonType | CommonHeader | CommonRaw | CommonJson | CommonSa1 | CommonRom | CommonBoard,
    ConvertOwnOptions,
    ConvertDetails,
    runSnesToPc,
};

const Subcommand pcToSnesSubcommand = {
    "pc2snes",
    "ADDRESS...",
    "PC file / savestate offsets to SNES addresses",
    CommonType | CommonHeader | CommonRaw | CommonJson | CommonSa1 | CommonRom | CommonBoard,
    ConvertOwnOptions,
    ConvertDetails,
    runPcToSnes,
};

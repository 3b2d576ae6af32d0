// The snes2pc and pc2snes subcommands: their options, then every ADDRESS in order through
// one converter ("-" for the lines of standard input). Options may stand anywhere before
// "--"; they apply to every address. Touches standard input and output.
#include <cstdio>
#include <cstring>

#include "cli/address_converter.h"
#include "cli/line_input.h"
#include "cli/output_buffer.h"
#include "cli/subcommands.h"
#include "cli/usage.h"

static const char StdinAddress[] = "-";

enum ArgumentKind { AddressArgument, OptionArgument, OptionWithValue, EndOfOptions };

static ArgumentKind kindOf(const char* argument) {
    if (argument[0] != '-' || strcmp(argument, StdinAddress) == 0)
        return AddressArgument;
    if (strcmp(argument, "--") == 0)
        return EndOfOptions;
    if (strcmp(argument, "-t") == 0 || strcmp(argument, "--type") == 0)
        return OptionWithValue;
    return OptionArgument;
}

// Reads every option into settings and counts the addresses. Returns -1 when all is
// well, else the exit status to end with (help shown, or a usage error reported).
static int readOptions(int argc, char** argv, ConvertSettings& settings, int& addressCount) {
    addressCount = 0;
    bool optionsEnded = false;
    for (int i = 1; i < argc; i++) {
        const char* argument = argv[i];
        const ArgumentKind kind = optionsEnded ? AddressArgument : kindOf(argument);
        const char* typeName = nullptr;
        switch (kind) {
        case AddressArgument: addressCount++; continue;
        case EndOfOptions: optionsEnded = true; continue;
        case OptionWithValue:
            if (i + 1 >= argc)
                return usageError("missing TYPE after", argument);
            typeName = argv[++i];
            break;
        case OptionArgument:
            if (strncmp(argument, "--type=", 7) == 0)
                typeName = argument + 7;
            else if (strcmp(argument, "--header") == 0)
                settings.includeCopierHeader = true;
            else if (strcmp(argument, "--no-header") == 0)
                settings.includeCopierHeader = false;
            else if (strcmp(argument, "--raw") == 0)
                settings.formatResults = false;
            else if (strcmp(argument, "--json") == 0)
                settings.json = true;
            else if (strcmp(argument, "--help") == 0)
                return printHelp();
            else
                return usageError("unknown option", argument);
            break;
        }
        if (typeName != nullptr && !findRomType(typeName, &settings.romType))
            return usageError("unknown type", typeName);
    }
    if (addressCount == 0)
        return usageError("missing ADDRESS");
    return -1;
}

static int runConvertCommand(EditedSide from, int argc, char** argv) {
    ConvertSettings settings;
    settings.from = from;
    int addressCount = 0;
    const int status = readOptions(argc, argv, settings, addressCount);
    if (status >= 0)
        return status;

    static OutputBuffer out;
    static AddressConverter converter;
    startOutput(out, stdout);
    startAddressConverter(converter, settings, out);
    bool readFailed = false;
    bool optionsEnded = false;
    for (int i = 1; i < argc; i++) {
        const ArgumentKind kind = optionsEnded ? AddressArgument : kindOf(argv[i]);
        if (kind == EndOfOptions)
            optionsEnded = true;
        if (kind == OptionWithValue)
            i++;
        if (kind != AddressArgument)
            continue;
        if (strcmp(argv[i], StdinAddress) == 0) {
            flushOutput(out);
            if (!convertInputLines(converter, 0))
                readFailed = true;
        } else {
            convertAddressText(converter, argv[i]);
        }
        if (readFailed || out.failed)
            break;
    }
    if (!flushOutput(out))
        return ioError("cannot write the results");
    if (readFailed)
        return ioError("cannot read standard input");
    return ExitSuccess;
}

int runSnesToPcCommand(int argc, char** argv) {
    return runConvertCommand(SnesSide, argc, argv);
}

int runPcToSnesCommand(int argc, char** argv) {
    return runConvertCommand(PcSide, argc, argv);
}

// The cheat subcommand: each Game Genie or Pro Action Replay CODE to its address and value
// and the snes2pc conversion of that address, or with --encode each ADDRESS:VALUE pair to
// both codes. A malformed operand is reported as snes2pc reports a malformed address.
// Writes standard output and error.
#include <cstdio>

#include "cli/address_converter.h"
#include "notation/cheat_codes.h"
#include "cli/json_text.h"
#include "cli/output_buffer.h"
#include "cli/subcommands.h"
#include "cli/text_writers.h"
#include "cli/usage.h"

enum CheatOption { EncodeOption = 0 };

constexpr size_t CheatLineSize = 512; // a result line, past the JSON echo of its input

// "$BB:OOOO = $VV", "$VV" alone when address is false.
static char* putAddressValue(char* p, const CheatCode& code, bool address) {
    if (address) {
        p = putBankForm(p, code.address);
        p = putText(p, " = ");
    }
    *p++ = '$';
    return putHexDigits(p, code.value, 2);
}

static void beginJsonRecord(OutputBuffer& out, const char* input) {
    outputText(out, "{\"input\":");
    writeJsonString(out, input);
}

// {"input", "kind", "address", "value", then snes2pc's keys but its value text} or
// "Game Genie CODE: $VV at <snes2pc line>".
static void writeDecoded(AddressConverter& converter, const char* text, const CheatCode& code,
                         const Conversion& c) {
    OutputBuffer& out = *converter.out;
    const bool gameGenie = code.kind == GameGenieCheat;
    if (converter.settings.json) {
        beginJsonRecord(out, text);
        char* p = outputSpace(out, CheatLineSize);
        p = putText(p, gameGenie ? ",\"kind\":\"game-genie\",\"address\":"
                                 : ",\"kind\":\"par\",\"address\":");
        p = putDecimal(p, code.address);
        p = putText(p, ",\"value\":");
        p = putDecimal(p, code.value);
        outputCommit(out, p);
        writeConversionJsonKeys(converter, c, false);
        return;
    }
    outputText(out, gameGenie ? "Game Genie " : "Pro Action Replay ");
    outputText(out, text);
    char* p = outputSpace(out, CheatLineSize);
    p = putText(p, ": ");
    p = putAddressValue(p, code, false);
    p = putText(p, " at ");
    outputCommit(out, p);
    writeConversionLine(converter, c);
}

// "$BB:OOOO = $VV: Game Genie XXYY-YYYY, Pro Action Replay AAAAAAVV", or its JSON record.
static void writeEncoded(OutputBuffer& out, bool json, const char* text, const CheatCode& code) {
    char gameGenie[GameGenieTextSize];
    char par[ProActionReplayTextSize];
    encodeGameGenie(code.address, code.value, gameGenie);
    encodeProActionReplay(code.address, code.value, par);
    if (json)
        beginJsonRecord(out, text);
    char* p = outputSpace(out, CheatLineSize);
    if (json) {
        p = putText(p, ",\"address\":");
        p = putDecimal(p, code.address);
        p = putText(p, ",\"value\":");
        p = putDecimal(p, code.value);
        p = putText(p, ",\"gameGenie\":\"");
        p = putText(p, gameGenie);
        p = putText(p, "\",\"par\":\"");
        p = putText(p, par);
        p = putText(p, "\"}\n");
    } else {
        p = putAddressValue(p, code, true);
        p = putText(p, ": Game Genie ");
        p = putText(p, gameGenie);
        p = putText(p, ", Pro Action Replay ");
        p = putText(p, par);
        *p++ = '\n';
    }
    outputCommit(out, p);
}

// The operand as a code (or a pair with --encode), written out; false when malformed.
static bool takeOperand(AddressConverter& converter, bool encode, const char* text) {
    CheatCode code;
    if (encode) {
        if (!parseCheatPair(text, code.address, code.value))
            return false;
        writeEncoded(*converter.out, converter.settings.json, text, code);
        return true;
    }
    Conversion c;
    if (!decodeCheatCode(text, code) || !convertAddressValue(converter, code.address, c))
        return false;
    writeDecoded(converter, text, code, c);
    return true;
}

// As snes2pc rejects an address: an error record in the result's place, or a line on
// standard error after the results before it, so a terminal shows them in order.
static void reject(OutputBuffer& out, bool json, const char* error, const char* text) {
    if (json) {
        beginJsonRecord(out, text);
        outputText(out, ",\"error\":\"");
        outputText(out, error);
        outputText(out, "\"}\n");
        return;
    }
    flushOutput(out);
    fprintf(stderr, "%s: %s: '%s'\n", CliName, error, text);
}

static int runCheat(const Invocation& call) {
    const bool encode = ownOptionGiven(call, EncodeOption);
    if (call.operandCount == 0)
        return usageError(call, encode ? "missing ADDRESS:VALUE" : "missing CODE");
    // No --raw here: the value texts keep the bank:offset form.
    const ConvertSettings settings = convertSettingsOf(call.settings, SnesSide);

    static OutputBuffer out;
    static AddressConverter converter;
    startOutput(out, stdout);
    startAddressConverter(converter, settings, out);
    bool rejected = false;
    for (int i = 0; i < call.operandCount && !out.failed; i++) {
        if (takeOperand(converter, encode, call.operands[i]))
            continue;
        reject(out, settings.json, encode ? "not an ADDRESS:VALUE pair" : "not a cheat code",
               call.operands[i]);
        rejected = true;
    }
    if (!flushOutput(out))
        return ioError("cannot write the results");
    return rejected ? ExitFailure : ExitSuccess;
}

static const char CheatDetails[] =
    "A Game Genie CODE is XXYY-YYYY in the letters DF4709156BC8A23E (the dash\n"
    "required); a Pro Action Replay CODE is AAAAAAVV or AAAAAA:VV in hex. Each\n"
    "prints the value and the address with its snes2pc conversion under the\n"
    "chosen type, so a ROM code gives the file offset to patch. --encode takes\n"
    "ADDRESS:VALUE pairs (80:8000:EA, $808000:$EA; ADDRESS in the forms snes2pc\n"
    "reads) and prints both codes. An operand of neither form is reported (\"not\n"
    "a cheat code\") and gives exit status 1; the other operands still print.\n"
    "\n"
    "Examples:\n"
    "  zorvane-cli cheat 3C6D-4DDD\n"
    "  zorvane-cli cheat -t hirom --no-header DDF7-8FDD 7E0DBE05\n"
    "  zorvane-cli cheat --encode 80:8000:EA\n";

const Subcommand cheatSubcommand = {
    "cheat",
    "CODE... | --encode ADDRESS:VALUE...",
    "Game Genie / Pro Action Replay codes to addresses and back",
    CommonType | CommonHeader | CommonJson | CommonSa1 | CommonRom | CommonBoard,
    {{"encode", 0, nullptr, "operands are ADDRESS:VALUE pairs to encode"}},
    CheatDetails,
    runCheat,
};

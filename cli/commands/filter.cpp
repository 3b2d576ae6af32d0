// The --filter mode of snes2pc and pc2snes: checks what the mode allows, streams standard
// input through the address filter to standard output, and with -v writes the counts to
// standard error. Touches the standard streams.
#include "cli/commands/filter.h"

#include <cstdio>
#include <cstring>

#include "cli/address_filter.h"
#include "engine/mapping_choice.h"
#include "cli/usage.h"

// Options that do not fit the mode are refused first, before any input is read. The conversion for
// the asked side is then put into the filter's settings, and the filter pulls standard input
// through to the buffer while it counts tokens.
static const char AnnotateMode[] = "annotate";
constexpr int StdinDescriptor = 0;

int runFilterCommand(const Invocation& call, EditedSide from, const char* mode, bool verbose,
                     bool asTyped) {
    // A null mode is a bare --filter, which replaces tokens; it must be tested before strcmp sees
    // it.
    if (mode != nullptr && strcmp(mode, AnnotateMode) != 0)
        return usageError(call, "unknown filter mode", mode);
    if (call.operandCount > 0)
        return usageError(call, "--filter reads standard input, not", call.operands[0]);
    if (call.settings.json)
        return usageError(call, "--filter writes text, not --json");
    if (asTyped)
        return usageError(call, "--filter reads its own tokens, not --as-typed");

    static MappingChoice choice;
    choice = call.settings.mapping;
    FilterSettings settings;
    settings.conversion =
        from == SnesSide ? choiceSnesConversion(choice) : choicePcConversion(choice);
    settings.from = from;
    settings.formatResults = call.settings.formatResults;
    settings.annotate = mode != nullptr;

    static OutputBuffer out;
    static AddressFilter filter;
    startOutput(out, stdout);
    startAddressFilter(filter, settings, out);
    const InputResult result = filterInput(filter, StdinDescriptor);
    // Flushed even after a failed read, so the text filtered up to then is kept, and before the
    // counts, so they follow the text on a terminal.
    const bool written = flushOutput(out);
    if (verbose)
        fprintf(stderr, "%s: %llu %s replaced, %llu kept\n", CliName,
                static_cast<unsigned long long>(filter.replaced),
                filter.replaced == 1 ? "token" : "tokens",
                static_cast<unsigned long long>(filter.kept));
    // When reading and writing both fail, the read error is the one reported.
    if (result == InputReadFailed)
        return ioError("cannot read standard input");
    if (!written)
        return ioError("cannot write the results");
    return ExitSuccess;
}

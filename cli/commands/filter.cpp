// The --filter mode of snes2pc and pc2snes: checks what the mode allows, streams standard
// input through the address filter to standard output, and with -v writes the counts to
// standard error. Touches the standard streams.
#include "cli/commands/filter.h"

#include <cstdio>
#include <cstring>

#include "cli/address_filter.h"
#include "cli/stream_start.h"
#include "engine/mapping_choice.h"
#include "cli/suggestion.h"
#include "cli/usage.h"

static const char AnnotateMode[] = "annotate";
constexpr int StdinDescriptor = 0;

struct NamedSet {
    const char* name;
    uint32_t set;
};
static const NamedSet TokenNames[] = {
    {"dollar", TokenDollar}, {"0x", TokenHex},    {"colon", TokenColon},
    {"slash", TokenSlash},   {"bare", TokenBare},
};
static const NamedSet RegionNames[] = {
    {"rom", 1u << RegionRom},           {"sram", 1u << RegionSram},
    {"wram", 1u << RegionWorkRam},      {"register", 1u << RegionRegister},
    {"reserved", 1u << RegionReserved}, {"vram", 1u << RegionVram},
};
constexpr size_t ListNameSize = 32;

// A comma-separated list of names into their set; -1 when it parsed, else the exit status
// of the usage error it reported.
template <size_t Count>
static int parseNameList(const Invocation& call, const char* list, const NamedSet (&names)[Count],
                         const char* what, uint32_t& set) {
    set = 0;
    const char* p = list;
    for (;;) {
        const char* comma = strchr(p, ',');
        const size_t length = comma != nullptr ? static_cast<size_t>(comma - p) : strlen(p);
        char name[ListNameSize];
        snprintf(name, sizeof name, "%.*s", static_cast<int>(length), p);
        uint32_t found = 0;
        for (const NamedSet& entry : names) {
            if (length < sizeof name && strcmp(entry.name, name) == 0)
                found = entry.set;
        }
        if (found == 0) {
            const char* known[Count];
            for (size_t i = 0; i < Count; i++)
                known[i] = names[i].name;
            return usageError(call.subcommand, what, name, closestName(name, known, Count));
        }
        set |= found;
        if (comma == nullptr)
            return -1;
        p = comma + 1;
    }
}

int runFilterCommand(const Invocation& call, EditedSide from, const FilterChoice& chosen) {
    const char* mode = chosen.mode;
    if (mode != nullptr && strcmp(mode, AnnotateMode) != 0)
        return usageError(call, "unknown filter mode", mode);
    if (call.operandCount > 0)
        return usageError(call, "--filter reads standard input, not", call.operands[0]);
    if (call.settings.json)
        return usageError(call, "--filter writes text, not --json");
    if (chosen.asTyped)
        return usageError(call, "--filter reads its own tokens, not --as-typed");

    static MappingChoice choice;
    choice = call.settings.mapping;
    FilterSettings settings;
    settings.conversion =
        from == SnesSide ? choiceSnesConversion(choice) : choicePcConversion(choice);
    settings.from = from;
    settings.formatResults = call.settings.formatResults;
    settings.annotate = mode != nullptr;
    if (chosen.tokens != nullptr) {
        const int status =
            parseNameList(call, chosen.tokens, TokenNames, "unknown token form", settings.tokens);
        if (status >= 0)
            return status;
    }
    if (chosen.regions != nullptr) {
        const int status =
            parseNameList(call, chosen.regions, RegionNames, "unknown region", settings.regions);
        if (status >= 0)
            return status;
    }

    static OutputBuffer out;
    static AddressFilter filter;
    startOutput(out, stdout);
    startAddressFilter(filter, settings, out);
    const InputResult result = filterInput(filter, StdinDescriptor);
    if (result == InputUtf16) {
        flushOutput(out);
        return refuseUtf16Input();
    }
    const bool written = flushOutput(out);
    if (chosen.verbose)
        fprintf(stderr, "%s: %llu %s replaced, %llu kept\n", CliName,
                static_cast<unsigned long long>(filter.replaced),
                filter.replaced == 1 ? "token" : "tokens",
                static_cast<unsigned long long>(filter.kept));
    if (result == InputReadFailed)
        return ioError("cannot read standard input");
    if (!written)
        return ioError("cannot write the results");
    return ExitSuccess;
}

// The map subcommand: the memory map of a type as the engine sees it, one line (or JSON
// record) per run of addresses with one kind of outcome, from the scan of every address.
// Writes standard output and error.
#include <cstdio>
#include <cstring>

#include "engine/mapping_choice.h"
#include "engine/memory_map_scan.h"
#include "notation/mapping_names.h"
#include "cli/output_buffer.h"
#include "cli/subcommands.h"
#include "cli/text_writers.h"
#include "cli/usage.h"

// Prints the memory map of the chosen type, one line for each run of addresses. runMap turns away
// operands, has scanMemoryMap fill a table of runs, and passes each run to the plain or the JSON
// writer. Both writers work alike: they reserve MapLineSize bytes in the shared buffer, fill them
// through a moving pointer and commit the place where it ends. Nothing is printed until the scan
// has succeeded, and the final flush decides whether the command did.
constexpr size_t MapLineSize = 512;

// "00-3F:2100-2143  register  SNES INIDISP .. SNES APUI03 -> PC N/A"
static void writePlainRun(OutputBuffer& out, const MapRun& run) {
    // The put calls are not told how much room is left, so the whole line, captions included, has
    // to fit in MapLineSize. The same holds for the JSON record.
    char* p = outputSpace(out, MapLineSize);
    p = putHexDigits(p, run.firstBank, 2);
    *p++ = '-';
    p = putHexDigits(p, run.lastBank, 2);
    *p++ = ':';
    p = putHexDigits(p, run.firstOffset, 4);
    *p++ = '-';
    p = putHexDigits(p, run.lastOffset, 4);
    p = putText(p, "  ");
    p = putText(p, RegionNames[run.region].plain);
    p = putText(p, "  ");
    p = putText(p, run.snesCaption);
    // Compares the text, not the pointers, so a run whose first and last captions read the same
    // shows the caption once.
    if (strcmp(run.lastSnesCaption, run.snesCaption) != 0) {
        p = putText(p, " .. ");
        p = putText(p, run.lastSnesCaption);
    }
    p = putText(p, " -> ");
    p = putText(p, run.pcCaption);
    *p++ = '\n';
    outputCommit(out, p);
}

// The captions are the engine's literals, plain ASCII that needs no escape.
static void writeJsonRun(OutputBuffer& out, const char* typeName, const MapRun& run) {
    char* p = outputSpace(out, MapLineSize);
    p = putText(p, "{\"type\":\"");
    p = putText(p, typeName);
    p = putText(p, "\",\"firstBank\":");
    p = putDecimal(p, run.firstBank);
    p = putText(p, ",\"lastBank\":");
    p = putDecimal(p, run.lastBank);
    p = putText(p, ",\"firstOffset\":");
    p = putDecimal(p, run.firstOffset);
    p = putText(p, ",\"lastOffset\":");
    p = putDecimal(p, run.lastOffset);
    p = putText(p, ",\"region\":\"");
    p = putText(p, RegionNames[run.region].json);
    p = putText(p, "\",\"snesCaption\":\"");
    p = putText(p, run.snesCaption);
    // Written even when it equals snesCaption, unlike in the plain form, so that each record has
    // the same keys.
    p = putText(p, "\",\"lastSnesCaption\":\"");
    p = putText(p, run.lastSnesCaption);
    p = putText(p, "\",\"pcCaption\":\"");
    p = putText(p, run.pcCaption);
    p = putText(p, "\"}\n");
    outputCommit(out, p);
}

static int runMap(const Invocation& call) {
    if (call.operandCount > 0)
        return usageError(call, "unexpected operand", call.operands[0]);
    const MappingChoice choice = call.settings.mapping;
    static MemoryMap map;
    // A false result means the runs outgrew the table; a partial map is not shown.
    if (!scanMemoryMap(choice, map))
        return ioError("the memory map does not fit its table");
    static OutputBuffer out;
    startOutput(out, stdout);
    for (uint32_t i = 0; i < map.count; i++) {
        if (call.settings.json)
            writeJsonRun(out, mappingChoiceName(choice), map.runs[i]);
        else
            writePlainRun(out, map.runs[i]);
    }
    if (!flushOutput(out))
        return ioError("cannot write the map");
    return ExitSuccess;
}

static const char MapDetails[] =
    "Converts every SNES address and prints each run of addresses with the same\n"
    "kind of outcome: banks BB-BB, offsets OOOO-OOOO in each, the region and the\n"
    "two captions (a run of registers names its first and last). Banks with the\n"
    "same runs share a line.\n"
    "\n"
    "Examples:\n"
    "  zorvane-cli map\n"
    "  zorvane-cli map -t sa1 --json\n";

const Subcommand mapSubcommand = {
    "map",
    "",
    "The memory map of a type, as the conversions see it",
    CommonType | CommonHeader | CommonJson | CommonSa1 | CommonRom | CommonBoard,
    {},
    MapDetails,
    runMap,
};

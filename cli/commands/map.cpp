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

constexpr size_t MapLineSize = 512;

// Where a ROM run lies in the file (the copier header counted as the options say): one
// range when its banks follow each other there, else the ranges of its first and last bank.
struct RunFiles {
    bool known; // a ROM run whose every bank is one range
    bool contiguous;
    uint32_t firstStart, firstEnd; // the first bank's range (the whole run's when contiguous)
    uint32_t lastStart, lastEnd;   // the last bank's
};

static bool bankRange(const MappingChoice& choice, uint32_t bank, const MapRun& run,
                      uint32_t& start, uint32_t& end) {
    Conversion first, last;
    if (!convertSnesWithChoice(bank << BankShift | run.firstOffset, choice, first) ||
        !convertSnesWithChoice(bank << BankShift | run.lastOffset, choice, last))
        return false;
    start = first.pcAddress;
    end = last.pcAddress;
    return first.pcHasValue && last.pcHasValue && end - start == run.lastOffset - run.firstOffset;
}

static RunFiles runFiles(const MappingChoice& choice, const MapRun& run) {
    RunFiles files = {};
    if (run.region != RegionRom)
        return files;
    uint32_t previousEnd = 0;
    files.contiguous = true;
    for (uint32_t bank = run.firstBank; bank <= run.lastBank; bank++) {
        uint32_t start = 0, end = 0;
        if (!bankRange(choice, bank, run, start, end))
            return RunFiles{};
        if (bank == run.firstBank) {
            files.firstStart = start;
            files.firstEnd = end;
        } else if (start != previousEnd + 1) {
            files.contiguous = false;
        }
        files.lastStart = start;
        files.lastEnd = end;
        previousEnd = end;
    }
    files.known = true;
    if (files.contiguous)
        files.firstEnd = files.lastEnd;
    return files;
}

static char* putRange(char* p, uint32_t start, uint32_t end) {
    *p++ = ' ';
    p = putBankForm(p, start);
    *p++ = '-';
    return putBankForm(p, end);
}

// "00-3F:2100-2143  register  SNES INIDISP .. SNES APUI03 -> PC N/A"
// "00-3F:8000-FFFF  ROM       SNES LoROM -> PC File Address $00:0200-$20:01FF"
static void writePlainRun(OutputBuffer& out, const MapRun& run, const RunFiles& files) {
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
    if (strcmp(run.lastSnesCaption, run.snesCaption) != 0) {
        p = putText(p, " .. ");
        p = putText(p, run.lastSnesCaption);
    }
    p = putText(p, " -> ");
    p = putText(p, run.pcCaption);
    if (files.known) {
        p = putRange(p, files.firstStart, files.firstEnd);
        if (!files.contiguous) {
            p = putText(p, " ..");
            p = putRange(p, files.lastStart, files.lastEnd);
        }
    }
    *p++ = '\n';
    outputCommit(out, p);
}

// The captions are the engine's literals, plain ASCII that needs no escape.
// pcStart and pcEnd: the file range of a ROM run whose banks follow each other, else null.
static void writeJsonRun(OutputBuffer& out, const char* typeName, const MapRun& run,
                         const RunFiles& files) {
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
    p = putText(p, "\",\"lastSnesCaption\":\"");
    p = putText(p, run.lastSnesCaption);
    p = putText(p, "\",\"pcCaption\":\"");
    p = putText(p, run.pcCaption);
    const bool range = files.known && files.contiguous;
    p = putText(p, "\",\"pcStart\":");
    p = putNumberOrNull(p, range, files.firstStart);
    p = putText(p, ",\"pcEnd\":");
    p = putNumberOrNull(p, range, files.firstEnd);
    p = putText(p, "}\n");
    outputCommit(out, p);
}

static int runMap(const Invocation& call) {
    if (call.operandCount > 0)
        return usageError(call, "unexpected operand", call.operands[0]);
    const MappingChoice choice = call.settings.mapping;
    static MemoryMap map;
    if (!scanMemoryMap(choice, map))
        return ioError("the memory map does not fit its table");
    static OutputBuffer out;
    startOutput(out, stdout);
    for (uint32_t i = 0; i < map.count; i++) {
        const RunFiles files = runFiles(choice, map.runs[i]);
        if (call.settings.json)
            writeJsonRun(out, mappingChoiceName(choice), map.runs[i], files);
        else
            writePlainRun(out, map.runs[i], files);
    }
    if (!flushOutput(out))
        return ioError("cannot write the map");
    return ExitSuccess;
}

static const char MapDetails[] =
    "Converts every SNES address and prints each run of addresses with the same\n"
    "kind of outcome: banks BB-BB, offsets OOOO-OOOO in each, the region and the\n"
    "two captions (a run of registers names its first and last). Banks with the\n"
    "same runs share a line. A ROM run gives its file offsets (the copier header\n"
    "counted unless --no-header): one range when its banks follow each other in\n"
    "the file, else the ranges of its first and last bank.\n"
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

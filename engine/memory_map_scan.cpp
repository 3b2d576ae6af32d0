// The memory map scan: each bank's offsets are cut into runs of one kind of outcome, and a
// bank whose runs match the group before it widens that group's runs instead of adding
// its own. Touches only the map record it is given.
#include "engine/memory_map_scan.h"

#include <cstring>

constexpr uint32_t BankCount = 0x100;
constexpr uint32_t OffsetCount = 0x10000;

// One kind of outcome: the region and the captions, except that registers differ by name.
static bool sameKind(const Conversion& a, const MapRun& run) {
    return a.region == run.region && strcmp(a.pcCaption, run.pcCaption) == 0 &&
           (a.region == RegionRegister || strcmp(a.snesCaption, run.lastSnesCaption) == 0);
}

static bool sameRuns(const MapRun& a, const MapRun& b) {
    return a.firstOffset == b.firstOffset && a.lastOffset == b.lastOffset && a.region == b.region &&
           strcmp(a.snesCaption, b.snesCaption) == 0 &&
           strcmp(a.lastSnesCaption, b.lastSnesCaption) == 0 &&
           strcmp(a.pcCaption, b.pcCaption) == 0;
}

static bool scanBank(const MappingChoice& choice, uint32_t bank, MemoryMap& map) {
    map.bankRunCount = 0;
    for (uint32_t offset = 0; offset < OffsetCount; offset++) {
        Conversion c;
        if (!convertSnesWithChoice(bank << BankShift | offset, choice, c))
            return false;
        if (map.bankRunCount > 0 && sameKind(c, map.bankRuns[map.bankRunCount - 1])) {
            MapRun& run = map.bankRuns[map.bankRunCount - 1];
            run.lastOffset = offset;
            run.lastSnesCaption = c.snesCaption;
            continue;
        }
        if (map.bankRunCount == MapRunLimit)
            return false;
        map.bankRuns[map.bankRunCount++] = {bank,     bank,          offset,        offset,
                                            c.region, c.snesCaption, c.snesCaption, c.pcCaption};
    }
    return true;
}

// The bank's runs are those of the group starting at groupStart.
static bool matchesGroup(const MemoryMap& map, uint32_t groupStart) {
    if (map.count - groupStart != map.bankRunCount)
        return false;
    for (uint32_t i = 0; i < map.bankRunCount; i++) {
        if (!sameRuns(map.runs[groupStart + i], map.bankRuns[i]))
            return false;
    }
    return true;
}

bool scanMemoryMap(const MappingChoice& choice, MemoryMap& map) {
    map.count = 0;
    uint32_t groupStart = 0;
    for (uint32_t bank = 0; bank < BankCount; bank++) {
        if (!scanBank(choice, bank, map))
            return false;
        if (bank > 0 && matchesGroup(map, groupStart)) {
            for (uint32_t i = groupStart; i < map.count; i++)
                map.runs[i].lastBank = bank;
            continue;
        }
        if (map.count + map.bankRunCount > MapRunLimit)
            return false;
        groupStart = map.count;
        for (uint32_t i = 0; i < map.bankRunCount; i++)
            map.runs[map.count++] = map.bankRuns[i];
    }
    return true;
}

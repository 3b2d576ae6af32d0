// The memory map of a mapping as the engine sees it: every SNES address is converted and
// the space is cut into runs of addresses with the same kind of outcome, each a range of
// banks by a range of offsets. Platform-free; touches only the record it is given.
#pragma once

#include <cstdint>

#include "engine/mapping_choice.h"

// One run: banks firstBank-lastBank, each at offsets firstOffset-lastOffset. Registers of
// different names are one kind; the run names its first and last.
struct MapRun {
    uint32_t firstBank;
    uint32_t lastBank;
    uint32_t firstOffset;
    uint32_t lastOffset;
    AddressRegion region;
    const char* snesCaption;     // of the run's first address
    const char* lastSnesCaption; // of its last address
    const char* pcCaption;
};

constexpr uint32_t MapRunLimit = 1024; // far above the most any mapping needs

struct MemoryMap {
    MapRun runs[MapRunLimit]; // by bank group, then by offset
    uint32_t count;
    MapRun bankRuns[MapRunLimit]; // the bank being scanned
    uint32_t bankRunCount;
};

// Banks whose runs are alike share their runs. False when the mapping is refused or the
// runs do not fit.
bool scanMemoryMap(const MappingChoice& choice, MemoryMap& map);

// The image a run holds in hand: the --rom FILE of the conversions, or the image read, free
// and checksum look into. It is opened once, for reading only, its header chosen as info
// chooses it, and it settles the run's type and copier header; an explicit -t or
// --header/--no-header wins, with one note on standard error when it contradicts the image.
// Process-wide: a run holds at most one image.
#pragma once

#include <cstdint>
#include <cstdio>

#include "cli/image_operand.h"
#include "cli/subcommand.h"
#include "rom/header_report.h"

struct RomInHand {
    bool held = false;
    const char* path = nullptr;
    ImageOperand image = {};  // its source is the image's bytes while held
    HeaderReport report = {}; // status ReportChosen when a header was chosen
};

extern RomInHand romInHand;

// Opens path ("-": standard input), chooses its header (wholeImage: the checksum is read
// too) and settles settings. Returns -1 to go on, else the exit status, reported: 1 when
// the image cannot be read or, without -t, has no header to choose; 2 for a usage error.
int holdRom(const Subcommand* subcommand, const char* path, CommonSettings& settings,
            bool wholeImage);
// holdRom for --rom, refusing "-" when standard input is wanted for addresses too.
int takeRomOption(Invocation& call);

// For the subcommands whose image is --rom FILE or their one FILE operand: holds it (when
// --rom did not) and gives the settled settings. Returns -1 to go on, else the exit status.
int holdImageOfCall(const Invocation& call, CommonSettings& settings, bool wholeImage);

// Whether a file offset lies inside the held image's file (false when none is held).
bool offsetInRom(uint64_t offset);
// The count bytes at offset of the held image; false when they do not all lie inside it or
// cannot be read.
bool readRomBytes(uint64_t offset, uint8_t* dest, size_t count);

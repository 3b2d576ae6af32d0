// The options several subcommands share, one row each. The parser builds its option table
// from these rows and the help prints them, so a new common option is a row here and its
// case in the parser. The subcommand's row names the groups it takes (Common* in
// cli/subcommand.h).
#pragma once

#include <cstdint>

#include "cli/subcommand.h"

// What getopt_long returns for each; a short option returns its letter.
enum CommonOptionId : int {
    IdType = 't',
    IdHeader = 256,
    IdNoHeader,
    IdRaw,
    IdJson,
    IdSa1Banks,
    IdBmaps,
    IdSdd1Banks,
    IdSpc7110Banks,
    IdRom,
    IdBoard,
};

constexpr int CommonHelpLines = 3;

struct CommonOption {
    uint32_t group;        // the Common* flag that brings it
    char shortName;        // 0 for a long form only
    const char* name;      // the long name without "--"
    const char* valueName; // null when it takes no value
    CommonOptionId id;
    bool listsTypes; // its first help line names the default type, the type names follow
    const char* help[CommonHelpLines]; // its lines in the help text; null past the last
};

// clang-format off
inline constexpr CommonOption CommonOptions[] = {
    {CommonType, 't', "type", "TYPE", IdType, true,
     {"the mapping (default %s), one of:"}},
    {CommonHeader, 0, "header", nullptr, IdHeader, false,
     {"count the 512-byte copier header (default)"}},
    {CommonHeader, 0, "no-header", nullptr, IdNoHeader, false,
     {"do not count it"}},
    {CommonRaw, 0, "raw", nullptr, IdRaw, false,
     {"values as BBOOOO instead of $BB:OOOO"}},
    {CommonJson, 0, "json", nullptr, IdJson, false,
     {"results as JSON objects, one per line"}},
    {CommonSa1, 0, "sa1-banks", "C,D,E,F", IdSa1Banks, false,
     {"with -t sa1: CXB, DXB, EXB, FXB as hex bytes",
      "(default 00,01,02,03); bits 0-2 are the block, bit 7",
      "set makes the LoROM window follow the register too"}},
    {CommonSa1, 0, "bmaps", "N", IdBmaps, false,
     {"with -t sa1: the BW-RAM block at 6000-7FFF, 0 to 31",
      "(default 0)"}},
    {CommonSa1, 0, "sdd1-banks", "C,D,E,F", IdSdd1Banks, false,
     {"with -t sdd1: the 1 MiB blocks of C0-CF, D0-DF, E0-EF",
      "and F0-FF (registers 4804-4807), 0 to 7 each",
      "(default 0,1,2,3)"}},
    {CommonSa1, 0, "spc7110-banks", "D,E,F", IdSpc7110Banks, false,
     {"with -t spc7110: the data-ROM blocks of D0-DF, E0-EF",
      "and F0-FF (registers 4831-4833), 0 to 7 each",
      "(default 0,1,2)"}},
    {CommonRom, 0, "rom", "FILE", IdRom, false,
     {"take the type and copier header from this image",
      "(\"-\": standard input); -t and the header options win"}},
    {CommonBoard, 0, "board", nullptr, IdBoard, false,
     {"convert as the board of that image decodes: its",
      "ROM mirrored to its size, SRAM only as declared,",
      "open bus elsewhere"}},
};
// clang-format on
constexpr int CommonOptionCount = sizeof CommonOptions / sizeof CommonOptions[0];

// The shape of a zorvane-cli subcommand: its row in the table (name, help texts, the
// options it takes, the function that runs it) and the parsed command line that function
// receives. A subcommand never parses its own options: the shared parser does it from the
// row, so every subcommand spells and reports options the same way.
#pragma once

#include <cstdint>

#include "engine/mapping_choice.h"

// The groups of options several subcommands share (their rows are in cli/common_options.h);
// a subcommand's row names those it takes.
constexpr uint32_t CommonType = 1u << 0;   // -t TYPE, -tTYPE, --type=TYPE, --type TYPE
constexpr uint32_t CommonHeader = 1u << 1; // --header, --no-header
constexpr uint32_t CommonRaw = 1u << 2;    // --raw
constexpr uint32_t CommonJson = 1u << 3;   // --json
constexpr uint32_t CommonSa1 = 1u << 4;    // --sa1-banks=C,D,E,F, --bmaps=N (with -t sa1),
                                           // --sdd1-banks, --spc7110-banks (with theirs)
constexpr uint32_t CommonRom = 1u << 5;    // --rom=FILE: the type and header from an image
constexpr uint32_t CommonBoard = 1u << 6;  // --board (with --rom): conversions on its board

// What the common options set; the defaults hold when an option is not given.
struct CommonSettings {
    MappingChoice mapping; // -t, --header/--no-header and the chips' registers
    bool formatResults = true;
    bool json = false;
    const char* rom = nullptr; // --rom FILE ("-": standard input), or null
    bool typeGiven = false;    // -t was given: it wins over the image's type
    bool headerGiven = false;  // --header or --no-header was given
    bool sa1Given = false;     // --sa1-banks or --bmaps was given
    bool sdd1Given = false;    // --sdd1-banks was given
    bool spc7110Given = false; // --spc7110-banks was given
    bool board = false;        // --board: the conversions follow the image's board
};

// An option only one subcommand takes. Its place in the row's list is its index in the
// Invocation. -h/--help is every subcommand's and needs no row.
struct OwnOption {
    const char* name;      // the long name without "--"; null ends the list
    char shortName;        // 0 for a long form only; never h or t, which are taken
    const char* valueName; // null when it takes no value, else the value's name ("FILE");
                           // "[=MODE]" for a value that may be left out (long form only)
    const char* help;      // its line in the help text, at most 56 columns
};
constexpr int OwnOptionLimit = 8;
constexpr char OptionalValueMark = '[';

struct Subcommand;

// One subcommand's command line, parsed. Operands keep their order and include "-".
struct Invocation {
    const Subcommand* subcommand;
    CommonSettings settings;
    int ownCount[OwnOptionLimit];         // how often each own option was given
    const char* ownValue[OwnOptionLimit]; // the value it was given last, or null
    int operandCount;
    char** operands;
};

struct Subcommand {
    const char* name;
    const char* operands;   // the synopsis after "[OPTIONS]": "ADDRESS...", "FILE..."
    const char* summary;    // its line in the list of subcommands, at most 60 columns
    uint32_t commonOptions; // the Common* options it takes
    OwnOption own[OwnOptionLimit];
    const char* details; // help text after the options (lines under 80 columns), or null
    int (*run)(const Invocation& call); // returns the exit status
};

inline bool ownOptionGiven(const Invocation& call, int index) {
    return call.ownCount[index] > 0;
}

// The held image: its opening through the image operand opener, its header choice, the
// type and header it settles, the board --board takes from it, and the contradiction note.
// Owns the one RomInHand record; touches the file it opens, standard input and standard
// error.
#include "cli/rom_in_hand.h"

#include <cstring>

#include "cli/command_line.h"
#include "cli/type_suggestion.h"
#include "cli/usage.h"
#include "notation/mapping_names.h"
#include "rom/board_layout.h"

// Opens one image, judges its header and settles the mapping the run converts under, then answers
// reads from that image. takeRomOption and holdImageOfCall check the operands and hand over to
// holdRom, which fills this shared record. offsetInRom and readRomBytes look only at the record,
// so they give false until an image is held.
RomInHand romInHand;

static int cannotUse(const char* path, const char* reason) {
    fprintf(stderr, "%s: %s: %s\n", CliName, path, reason);
    return ExitFailure;
}

int holdRom(const Subcommand* subcommand, const char* path, CommonSettings& settings,
            bool wholeImage) {
    RomInHand& rom = romInHand;
    rom = RomInHand{};
    rom.path = path;
    if (openImageOperand(path, rom.image) != OperandOpened)
        return cannotUse(path, rom.image.reason);
    rom.held = true;
    const RomByteSource& source = rom.image.source;
    HeaderReport& report = rom.report;
    const bool chosen =
        wholeImage ? reportRomHeader(source, report) : chooseRomHeader(source, report);
    // A failed read ends the run even with -t, which can only make up for a header that was not
    // chosen.
    if (report.status == ReportReadFailed)
        return cannotUse(path, reportStatusText(report.status));
    if (!chosen && !settings.typeGiven) {
        fprintf(stderr, "%s: %s: %s; give -t TYPE to use it anyway\n", CliName, path,
                reportStatusText(report.status));
        return ExitFailure;
    }
    MappingChoice& mapping = settings.mapping;
    // Without a header option the report's finding counts, also when -t stands in for a header
    // that could not be chosen.
    if (!settings.headerGiven)
        mapping.options.includeCopierHeader = report.copierHeader;
    if (chosen) {
        const char* suggested = suggestedTypeName(report.suggestedType, report.suggestedChip);
        const char* given = mappingChoiceName(mapping);
        // Compared by name, so window types and added mappers need no separate tests; a null name
        // on either side is no contradiction.
        const bool otherType = settings.typeGiven && given != nullptr && suggested != nullptr &&
                               strcmp(given, suggested) != 0;
        const bool otherHeader =
            settings.headerGiven && mapping.options.includeCopierHeader != report.copierHeader;
        if (otherType || otherHeader)
            fprintf(stderr, "%s: note: %s looks like %s %s a copier header\n", CliName, path,
                    suggested, report.copierHeader ? "with" : "without");
        if (!settings.typeGiven && suggested != nullptr)
            findMappingChoice(suggested, mapping);
    }
    // Called only now, so the settings it gets already hold the final type and header choice; a
    // status of 0 or more ends the run.
    const int status = checkChipOptions(subcommand, settings, true);
    if (status >= 0 || !settings.board)
        return status;
    if (choiceBoardFamily(mapping) == BoardNone)
        return usageError(subcommand, "--board needs a cartridge mapping, not",
                          mappingChoiceName(mapping));
    if (!boardLayoutOf(report, mapping.board))
        return cannotUse(path, "--board needs the image's header, and none can be chosen");
    return -1;
}

// An own option of the row by its long name, given on this command line.
static bool ownGiven(const Invocation& call, const char* name) {
    for (int i = 0; i < OwnOptionLimit && call.subcommand->own[i].name != nullptr; i++) {
        if (strcmp(call.subcommand->own[i].name, name) == 0 && call.ownCount[i] > 0)
            return true;
    }
    return false;
}

int takeRomOption(Invocation& call) {
    if (strcmp(call.settings.rom, StandardInputOperand) == 0) {
        // With the image on standard input, the own option filter or an operand of "-" would want
        // the same stream, so either is refused.
        bool addressesFromInput = ownGiven(call, "filter");
        for (int i = 0; i < call.operandCount; i++)
            addressesFromInput =
                addressesFromInput || strcmp(call.operands[i], StandardInputOperand) == 0;
        if (addressesFromInput)
            return usageError(call, "standard input cannot hold both the image and the input");
    }
    return holdRom(call.subcommand, call.settings.rom, call.settings, false);
}

int holdImageOfCall(const Invocation& call, CommonSettings& settings, bool wholeImage) {
    // Settled in a copy, as call is const; with --rom, takeRomOption must have run before, since
    // the copy then goes back unchanged.
    settings = call.settings;
    if (call.settings.rom != nullptr) {
        if (call.operandCount > 0)
            return usageError(call, "the image is --rom FILE or FILE, not both; extra",
                              call.operands[0]);
        return -1;
    }
    if (call.operandCount == 0)
        return usageError(call, "missing FILE");
    if (call.operandCount > 1)
        return usageError(call, "one FILE at a time; extra", call.operands[1]);
    return holdRom(call.subcommand, call.operands[0], settings, wholeImage);
}

bool offsetInRom(uint64_t offset) {
    return romInHand.held && offset < romInHand.image.source.size;
}

bool readRomBytes(uint64_t offset, uint8_t* dest, size_t count) {
    const RomByteSource& source = romInHand.image.source;
    // Checked against what is left, as offset + count could wrap: with size 100 and offset 90, a
    // count of 10 passes and 11 fails.
    if (!romInHand.held || offset > source.size || count > source.size - offset)
        return false;
    // A short read is a failure too, and dest may then be partly filled.
    return source.read(source.context, offset, dest, count) == count;
}

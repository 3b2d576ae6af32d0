// The held image: its opening (a regular file, or standard input read whole), its header
// choice, the type and header it settles, and the contradiction note. Owns the one
// RomInHand record; touches the file it opens, standard input and standard error.
#include "cli/rom_in_hand.h"

#include <cerrno>
#include <cstring>

#include "cli/platform_io.h"
#include "cli/standard_input_image.h"
#include "cli/type_suggestion.h"
#include "cli/usage.h"
#include "notation/mapping_names.h"

RomInHand romInHand;

static const char StandardInputPath[] = "-";
static const char NotRegularReason[] = "not a regular file";

static int cannotUse(const char* path, const char* reason) {
    fprintf(stderr, "%s: %s: %s\n", CliName, path, reason);
    return ExitFailure;
}

static int openRom(const char* path) {
    RomInHand& rom = romInHand;
    rom = RomInHand{};
    rom.path = path;
    if (strcmp(path, StandardInputPath) == 0) {
        // Held whole: the readers take bytes at any place, and a pipe cannot seek.
        const StandardInputImage& input = standardInputImage();
        if (input.result != StandardInputRead)
            return cannotUse(path, standardInputFailureReason(input));
        rom.memory = RomMemoryImage{input.bytes, input.length};
        rom.source = RomByteSource{input.length, readRomMemoryImage, &rom.memory};
        rom.held = true;
        return -1;
    }
    int error = 0;
    switch (openRegularFile(path, &rom.stream, &error)) {
    case Opened: break;
    case OpenFailed: return cannotUse(path, strerror(error));
    case NotRegularFile: return cannotUse(path, NotRegularReason);
    }
    if (!romStreamSource(rom.stream, rom.source)) {
        fclose(rom.stream);
        rom.stream = nullptr;
        return cannotUse(path, NotRegularReason);
    }
    rom.held = true;
    return -1;
}

int holdRom(const Subcommand* subcommand, const char* path, CommonSettings& settings,
            bool wholeImage) {
    const int status = openRom(path);
    if (status >= 0)
        return status;
    HeaderReport& report = romInHand.report;
    const bool chosen = wholeImage ? reportRomHeader(romInHand.source, report)
                                   : chooseRomHeader(romInHand.source, report);
    if (report.status == ReportReadFailed)
        return cannotUse(path, reportStatusText(report.status));
    if (!chosen && !settings.typeGiven) {
        fprintf(stderr, "%s: %s: %s; give -t TYPE to use it anyway\n", CliName, path,
                reportStatusText(report.status));
        return ExitFailure;
    }
    MappingChoice& mapping = settings.mapping;
    if (!settings.headerGiven)
        mapping.options.includeCopierHeader = report.copierHeader;
    if (chosen) {
        const char* suggested = suggestedTypeName(report.suggestedType, report.suggestedChip);
        const char* given = mappingChoiceName(mapping);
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
    if (settings.sa1Given && !(mapping.mapper && mapping.options.type == Sa1Mapper))
        return usageError(subcommand, "--sa1-banks and --bmaps need an SA-1 image or '-t sa1'");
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
    if (strcmp(call.settings.rom, StandardInputPath) == 0) {
        bool addressesFromInput = ownGiven(call, "filter");
        for (int i = 0; i < call.operandCount; i++)
            addressesFromInput =
                addressesFromInput || strcmp(call.operands[i], StandardInputPath) == 0;
        if (addressesFromInput)
            return usageError(call, "standard input cannot hold both the image and the input");
    }
    return holdRom(call.subcommand, call.settings.rom, call.settings, false);
}

bool offsetInRom(uint64_t offset) {
    return romInHand.held && offset < romInHand.source.size;
}

bool readRomBytes(uint64_t offset, uint8_t* dest, size_t count) {
    const RomByteSource& source = romInHand.source;
    if (!romInHand.held || offset >= source.size)
        return count == 0;
    const uint64_t available = source.size - offset;
    const size_t wanted = count < available ? count : static_cast<size_t>(available);
    return source.read(source.context, offset, dest, wanted) == wanted;
}

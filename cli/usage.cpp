// Help, version and error texts of zorvane-cli, and the help subcommand. The help is made
// from the subcommand table, the common options and the type table, so a new row shows up
// in it by itself; every line stays under 80 columns. Writes to standard output and error.
#include "cli/usage.h"

#include <cstdio>
#include <cstring>

#include "notation/mapping_names.h"
#include "cli/common_options.h"
#include "cli/subcommands.h"

// Lays out the help in two columns and writes the error lines, pairing each with an exit status.
// printHelp prints either the general page or one subcommand's, where shared options come before
// the subcommand's own and -h comes last. Option lines pass through optionLabel for the left
// column and printColumns for the alignment. Both help pages end in finishOutput, which turns a
// failed write into ExitFailure.
constexpr int HelpWidth = 79;        // columns of a help line, at most
constexpr int OptionColumn = 22;     // where an option's description starts
constexpr int SubcommandColumn = 12; // where a subcommand's summary starts

// The count from printf includes the two-space indent. With column 22, a label of 19 characters
// leaves one space before the description, while one of 20 pushes it to the next line.
static void printColumns(const char* left, int column, const char* right) {
    const int used = printf("  %s", left);
    if (used >= column)
        printf("\n%*s", column, "");
    else
        printf("%*s", column - used, "");
    printf("%s\n", right);
}

// "-t, --type=TYPE" for the help's left column.
static void optionLabel(char* dest, size_t size, char shortName, const char* name,
                        const char* valueName) {
    // Four spaces, as wide as "-t, ", keep the long names aligned when there is no short one.
    char shortPart[8] = "    ";
    if (shortName != '\0')
        snprintf(shortPart, sizeof shortPart, "-%c, ", shortName);
    // Such a value name brings its own bracket and equals sign: "[=MODE]" is appended as it is,
    // giving --name[=MODE].
    if (valueName != nullptr && valueName[0] == OptionalValueMark)
        snprintf(dest, size, "%s--%s%s", shortPart, name, valueName);
    else if (valueName != nullptr)
        snprintf(dest, size, "%s--%s=%s", shortPart, name, valueName);
    else
        snprintf(dest, size, "%s--%s", shortPart, name);
}

static void printOption(char shortName, const char* name, const char* valueName, const char* help) {
    char label[64];
    optionLabel(label, sizeof label, shortName, name, valueName);
    printColumns(label, OptionColumn, help);
}

// The type names, wrapped under the description column.
static void printTypeList() {
    // Starting at the full width sends the first name into the wrapping branch, which then prints
    // the indent without a line break.
    int at = HelpWidth;
    for (size_t i = 0; i < romTypeNameCount(); i++) {
        const char* name = romTypeNameAt(i).name;
        const bool last = i + 1 == romTypeNameCount();
        const int width = static_cast<int>(strlen(name)) + (last ? 0 : 1);
        // The 1 is the space before the name, and width already counts its comma. At column 70 a
        // width of 8 ends at 79 and fits; 9 wraps.
        if (at + 1 + width > HelpWidth) {
            printf(i == 0 ? "%*s" : "\n%*s", OptionColumn, "");
            at = OptionColumn;
        } else {
            putchar(' ');
            at++;
        }
        printf("%s%s", name, last ? "\n" : ",");
        at += width;
    }
}

static void printCommonOptions(uint32_t options) {
    for (const CommonOption& common : CommonOptions) {
        if ((options & common.group) == 0)
            continue;
        char help[HelpWidth + 1];
        // For the row that lists types, the help text itself is the format and receives the first
        // type name, the default. Other texts go through "%s", so a percent sign in them stays
        // literal.
        if (common.listsTypes)
            snprintf(help, sizeof help, common.help[0], romTypeNameAt(0).name);
        else
            snprintf(help, sizeof help, "%s", common.help[0]);
        printOption(common.shortName, common.name, common.valueName, help);
        // The remaining lines have an empty label, so only the indent and padding come before the
        // text.
        for (int line = 1; line < CommonHelpLines && common.help[line] != nullptr; line++)
            printColumns("", OptionColumn, common.help[line]);
        if (common.listsTypes)
            printTypeList();
    }
}

static int finishOutput() {
    // Output is buffered, so a full disk may show only at the flush; ferror also catches a write
    // that failed earlier.
    return fflush(stdout) == 0 && !ferror(stdout) ? ExitSuccess : ioError("cannot write the help");
}

static int printGeneralHelp() {
    printf("Usage: %s SUBCOMMAND [OPTIONS] [ARGUMENTS]\n", CliName);
    printf("       %s --help | --version\n", CliName);
    printf("Converts SNES addresses and ROM file offsets, detects an image's mapping and\n"
           "reports its header, lists what a patch changes, and shows an image's bytes,\n"
           "free space and checksum.\n\nSubcommands:\n");
    for (int i = 0; subcommandAt(i) != nullptr; i++)
        printColumns(subcommandAt(i)->name, SubcommandColumn, subcommandAt(i)->summary);
    printf("\nOptions:\n");
    printOption('h', "help", nullptr, "show this help");
    printOption('V', "version", nullptr, "show the version");
    printf("\nRun '%s help SUBCOMMAND' for the options of a subcommand.\n", CliName);
    return finishOutput();
}

int printHelp(const Subcommand* subcommand) {
    if (subcommand == nullptr)
        return printGeneralHelp();
    const char* operands = subcommand->operands;
    printf("Usage: %s %s [OPTIONS]%s%s\n", CliName, subcommand->name, operands[0] ? " " : "",
           operands);
    printf("%s.\n\nOptions:\n", subcommand->summary);
    printCommonOptions(subcommand->commonOptions);
    // The list ends at the first null name, or at the array's end when all OwnOptionLimit places
    // are used.
    for (const OwnOption& option : subcommand->own) {
        if (option.name == nullptr)
            break;
        printOption(option.shortName, option.name, option.valueName, option.help);
    }
    printOption('h', "help", nullptr, "show this help");
    // Printed without an added line break, so the details text must end with its own.
    if (subcommand->details != nullptr)
        printf("\n%s", subcommand->details);
    return finishOutput();
}

int printVersion() {
    printf("%s %s\n", CliName, CliVersion);
    return fflush(stdout) == 0 && !ferror(stdout) ? ExitSuccess
                                                  : ioError("cannot write the version");
}

// Builds one line from optional parts, for example: zorvane-cli: unknown subcommand 'hlep', did
// you mean 'help'? (see 'zorvane-cli --help'). A null subcommand points to the general help.
int usageError(const Subcommand* subcommand, const char* message, const char* subject,
               const char* suggestion) {
    fprintf(stderr, "%s: %s", CliName, message);
    if (subject != nullptr)
        fprintf(stderr, " '%s'", subject);
    if (suggestion != nullptr)
        fprintf(stderr, ", did you mean '%s'?", suggestion);
    if (subcommand != nullptr)
        fprintf(stderr, " (see '%s %s --help')\n", CliName, subcommand->name);
    else
        fprintf(stderr, " (see '%s --help')\n", CliName);
    return ExitUsage;
}

int ioError(const char* message) {
    fprintf(stderr, "%s: %s\n", CliName, message);
    return ExitFailure;
}

// help [SUBCOMMAND]
static int runHelpCommand(const Invocation& call) {
    if (call.operandCount == 0)
        return printHelp(nullptr);
    if (call.operandCount > 1)
        return usageError(call, "more than one SUBCOMMAND at", call.operands[1]);
    const char* name = call.operands[0];
    const Subcommand* subcommand = findSubcommand(name);
    if (subcommand != nullptr)
        return printHelp(subcommand);
    // The suggestion is null when no name is near enough, and usageError then leaves that part
    // out.
    return usageError(nullptr, "unknown subcommand", name, closestSubcommandName(name));
}

// The empty braces zero the own options, so the first null name ends the list at once. The extern
// declaration in cli/subcommands.h gives this const record external linkage, which the table needs
// to take its address.
const Subcommand helpSubcommand = {
    "help",  "[SUBCOMMAND]", "The help of zorvane-cli or of one subcommand", 0, {},
    nullptr, runHelpCommand,
};

// Option parsing on getopt_long: the option tables built from a subcommand's row, the
// operands gathered in order, and the diagnosis of what getopt_long rejected. Touches
// getopt's globals, the argument vector (operands move to its front) and standard error.
#include "cli/command_line.h"

#include <getopt.h>

#include <cstdio>
#include <cstring>

#include "notation/mapper_option_text.h"
#include "notation/mapping_names.h"
#include "cli/common_options.h"
#include "cli/rom_in_hand.h"
#include "cli/subcommands.h"
#include "cli/suggestion.h"
#include "cli/usage.h"

// getopt_long's return values for the options beside the common ones (cli/common_options.h);
// short options return their letter.
enum OptionId : int {
    IdOperand = 1, // what getopt_long returns for an operand in "-" mode
    IdHelp = 'h',
    IdVersion = 'V',
    // A long own option comes back as 512 plus its index in the subcommand's row, above any letter
    // a short option can return, so parseInvocation can tell the two forms apart and subtract 512
    // to get the index.
    IdOwnFirst = 512, // + the own option's index
};

// help, the common options and the own ones; the short options "-:", h, and a letter with
// its ':' for each common and own option.
constexpr int OptionTableSize = 1 + CommonOptionCount + OwnOptionLimit;
// The 4 covers the two mode characters, h and the closing NUL. The top-level string "+:hV" needs 5
// with its NUL and takes the extra byte from the room for option pairs.
constexpr size_t ShortOptionsSize = 4 + 2 * (CommonOptionCount + OwnOptionLimit);
constexpr size_t MessageSize = 256;

struct OptionTable {
    // Rows and valueNames run in parallel by index, and count leaves the zero row out. The rows
    // point at the option names without copying them, so those strings must outlive the table.
    option rows[OptionTableSize + 1]; // ends in a zero row
    const char* valueNames[OptionTableSize];
    int count;
    char shortOptions[ShortOptionsSize];
    size_t shortLength;
};

// Writes without a bounds check, so ShortOptionsSize must grow with whatever is added here. A
// value gives one ':', which makes it required: an option whose value is optional in its long form
// still needs one after its letter.
static void addShort(OptionTable& table, char letter, bool takesValue) {
    table.shortOptions[table.shortLength++] = letter;
    if (takesValue)
        table.shortOptions[table.shortLength++] = ':';
    table.shortOptions[table.shortLength] = '\0';
}

static void addLong(OptionTable& table, const char* name, const char* valueName, int id) {
    if (table.count >= OptionTableSize)
        return; // the table is sized for every row; never write past it
    option& row = table.rows[table.count];
    row.name = name;
    row.has_arg = valueName == nullptr                ? no_argument
                  : valueName[0] == OptionalValueMark ? optional_argument
                                                      : required_argument;
    // With a null flag getopt_long returns val itself; with a pointer here it would store val
    // there and return 0, which parseInvocation has no case for.
    row.flag = nullptr;
    row.val = id;
    table.valueNames[table.count] = valueName;
    table.count++;
    // The zero row moves along with each addition, so the table can be handed to getopt_long at
    // whatever point filling stops. The array has one row more than OptionTableSize to hold it.
    table.rows[table.count] = option{nullptr, 0, nullptr, 0};
}

// "-": operands come back in order, as IdOperand, so options may follow them whatever
// POSIXLY_CORRECT says. ":": a missing value is told apart from an unknown option.
static void startTable(OptionTable& table, const char* mode) {
    table.count = 0;
    table.rows[0] = option{nullptr, 0, nullptr, 0};
    table.shortLength = strlen(mode);
    memcpy(table.shortOptions, mode, table.shortLength + 1);
}

static void buildSubcommandTable(const Subcommand& subcommand, OptionTable& table) {
    startTable(table, "-:");
    addShort(table, 'h', false);
    addLong(table, "help", nullptr, IdHelp);
    for (const CommonOption& common : CommonOptions) {
        // An option from a group the subcommand does not take never enters its table, so
        // getopt_long rejects it as unknown instead of accepting it without effect.
        if ((subcommand.commonOptions & common.group) == 0)
            continue;
        if (common.shortName != '\0')
            addShort(table, common.shortName, common.valueName != nullptr);
        addLong(table, common.name, common.valueName, common.id);
    }
    for (int i = 0; i < OwnOptionLimit && subcommand.own[i].name != nullptr; i++) {
        const OwnOption& own = subcommand.own[i];
        if (own.shortName != '\0')
            addShort(table, own.shortName, own.valueName != nullptr);
        addLong(table, own.name, own.valueName, IdOwnFirst + i);
    }
}

// The row a long option's text names: its exact name, else the one name it begins; -1 for
// none, -2 when it begins several.
static int matchLong(const OptionTable& table, const char* name, size_t length) {
    int found = -1;
    for (int i = 0; i < table.count; i++) {
        const char* candidate = table.rows[i].name;
        if (strncmp(candidate, name, length) != 0)
            continue;
        if (candidate[length] == '\0')
            return i;
        // A second match turns the index into -2, and later ones leave it there, yet the loop runs
        // on because an exact name further down still wins. In the top-level table (help, version)
        // "ver" gives 1, "x" gives -1, and an empty name begins both and gives -2.
        found = found == -1 ? i : -2;
    }
    return found;
}

// A subcommand that takes no options (help) given one that others take: names those, so the
// option reads as misplaced rather than unknown. -1 when no subcommand takes it.
static int reportOptionOfOthers(const Subcommand& subcommand, const char* name, size_t length) {
    // A table of its own, because the caller's table is still in use for the diagnosis. It is
    // rebuilt for each subcommand, so a row index holds only within one turn of the loop.
    static OptionTable other;
    char message[MessageSize];
    size_t used = static_cast<size_t>(snprintf(message, sizeof message,
                                               "%s takes no options; '--%.*s' is an option of",
                                               subcommand.name, static_cast<int>(length), name));
    const Subcommand* first = nullptr;
    const char* separator = " ";
    // snprintf returns the length the text wanted, not what fitted, so used can pass the buffer's
    // size. The test stops the loop before sizeof message - used would wrap to a huge size.
    for (int i = 0; subcommandAt(i) != nullptr && used < sizeof message; i++) {
        buildSubcommandTable(*subcommandAt(i), other);
        const int row = matchLong(other, name, length);
        // matchLong also accepts a beginning of a name; only a name typed in full counts here, so
        // a short fragment does not list subcommands it merely resembles.
        if (row < 0 || strlen(other.rows[row].name) != length)
            continue;
        if (first == nullptr)
            first = subcommandAt(i);
        used += static_cast<size_t>(snprintf(message + used, sizeof message - used, "%s%s",
                                             separator, subcommandAt(i)->name));
        separator = ", ";
    }
    return first != nullptr ? usageError(first, message) : -1;
}

// Works out the reason from the table, since getopt_long only says that it failed. The name is
// measured up to '=': "--help=1" gives length 4, finds the help row and is reported as taking no
// value. The order matters: a found row is settled first, then an ambiguous beginning, and only
// then a name nobody knows.
static int reportLongError(const Subcommand* subcommand, const OptionTable& table,
                           const char* argument) {
    char text[MessageSize];
    const char* name = argument + 2;
    const char* equals = strchr(name, '=');
    const size_t length = equals != nullptr ? static_cast<size_t>(equals - name) : strlen(name);
    snprintf(text, sizeof text, "--%.*s", static_cast<int>(length), name);
    const int row = matchLong(table, name, length);
    if (row >= 0 && table.rows[row].has_arg == no_argument) {
        char message[MessageSize];
        snprintf(message, sizeof message, "option '--%s' takes no value", table.rows[row].name);
        return usageError(subcommand, message);
    }
    // The row takes a value, so its valueNames entry is not null and can be printed.
    if (row >= 0) {
        char message[MessageSize];
        snprintf(message, sizeof message, "missing %s after", table.valueNames[row]);
        return usageError(subcommand, message, text);
    }
    if (row == -2) {
        char message[MessageSize];
        size_t used = snprintf(message, sizeof message, "ambiguous option '%s' (could be", text);
        const char* separator = " ";
        for (int i = 0; i < table.count && used < sizeof message; i++) {
            if (strncmp(table.rows[i].name, name, length) == 0) {
                used += snprintf(message + used, sizeof message - used, "%s--%s", separator,
                                 table.rows[i].name);
                separator = ", ";
            }
        }
        if (used < sizeof message)
            snprintf(message + used, sizeof message - used, ")");
        return usageError(subcommand, message);
    }
    // A count of 1 means the table holds help alone, so the subcommand takes no other options.
    // When no other subcommand has the option either, the result is -1 and the search for a near
    // name below goes on.
    if (subcommand != nullptr && table.count == 1) {
        const int status = reportOptionOfOthers(*subcommand, name, length);
        if (status >= 0)
            return status;
    }
    const char* names[OptionTableSize];
    for (int i = 0; i < table.count; i++)
        names[i] = table.rows[i].name;
    // A copy without "=value", so that the value does not weigh in the comparison with the option
    // names.
    char typed[MessageSize];
    snprintf(typed, sizeof typed, "%.*s", static_cast<int>(length), name);
    const char* near = closestName(typed, names, static_cast<size_t>(table.count));
    char suggestion[MessageSize];
    if (near != nullptr)
        snprintf(suggestion, sizeof suggestion, "--%s", near);
    return usageError(subcommand, "unknown option", text, near != nullptr ? suggestion : nullptr);
}

// What getopt_long rejected: result is '?' or ':'. A long option is told by its text, which
// stands just before optind once getopt_long has passed it; a short one by optopt (it may
// sit inside a group such as -xj, where optind has not moved on yet).
static int reportOptionError(const Subcommand* subcommand, const OptionTable& table, int result,
                             int argc, char** argv) {
    // The bounds keep the subcommand or program name in argv[0] from being read as an option, and
    // keep the index inside the vector.
    const char* argument = optind - 1 >= 1 && optind - 1 < argc ? argv[optind - 1] : nullptr;
    if (argument != nullptr && strncmp(argument, "--", 2) == 0) {
        const char* name = argument + 2;
        const char* equals = strchr(name, '=');
        const size_t length = equals != nullptr ? static_cast<size_t>(equals - name) : strlen(name);
        const int row = matchLong(table, name, length);
        // optopt is 0 when the long name was unknown or ambiguous, and the row's val when its
        // value was missing or unwanted. Any other optopt means the rejected option is a short
        // one: with a valid long option followed by -xj, the text before optind is still that long
        // option while x is being rejected.
        if (optopt == 0 || (row >= 0 && table.rows[row].val == optopt))
            return reportLongError(subcommand, table, argument);
    }
    char text[3] = {'-', static_cast<char>(optopt), '\0'};
    if (result == ':') {
        for (int i = 0; i < table.count; i++) {
            // An own option's row holds 512 plus its index instead of its letter, so the letter is
            // looked up in the subcommand. At the top level subcommand is null, but it is not
            // reached: no option there takes a value, and no row has an own id.
            if (table.rows[i].val == optopt ||
                (table.rows[i].val >= IdOwnFirst &&
                 subcommand->own[table.rows[i].val - IdOwnFirst].shortName == optopt)) {
                char message[MessageSize];
                snprintf(message, sizeof message, "missing %s after", table.valueNames[i]);
                return usageError(subcommand, message, text);
            }
        }
    }
    return usageError(subcommand, "unknown option", text);
}

// Like the other take functions, returns -1 to carry on and otherwise the status to exit with.
static int takeType(const Subcommand& subcommand, const char* name, CommonSettings& settings) {
    const RomTypeName* row = findTypeName(name);
    if (row != nullptr) {
        setMappingType(*row, settings.mapping);
        return -1;
    }
    // Bounds only the names considered for the suggestion; findTypeName has already searched for
    // the type by itself.
    const char* names[64];
    size_t count = 0;
    for (size_t i = 0; i < romTypeNameCount() && count < sizeof names / sizeof names[0]; i++)
        names[count++] = romTypeNameAt(i).name;
    return usageError(&subcommand, "unknown type", name, closestName(name, names, count));
}

// --sa1-banks=C,D,E,F (four hex bytes, bits 3-6 clear) or --bmaps=N (0-31).
static int takeSa1Option(const Subcommand& subcommand, bool banks, const char* text,
                         CommonSettings& settings) {
    MapperOptions& options = settings.mapping.options;
    if (banks ? parseSa1Banks(text, options.sa1Banks) : parseBmaps(text, options.bmaps))
        return -1;
    return usageError(&subcommand,
                      banks ? "--sa1-banks needs four hex bytes C,D,E,F with bits 3-6 clear, not"
                            : "--bmaps needs a number from 0 to 31, not",
                      text);
}

// --sdd1-banks=C,D,E,F or --spc7110-banks=D,E,F: hex bytes below 8.
static int takeChipBanks(const Subcommand& subcommand, bool sdd1, const char* text,
                         CommonSettings& settings) {
    MapperOptions& options = settings.mapping.options;
    if (sdd1 ? parseChipBanks(text, Sdd1BankRegisterCount, options.sdd1Banks)
             : parseChipBanks(text, Spc7110BankRegisterCount, options.spc7110Banks))
        return -1;
    return usageError(&subcommand,
                      sdd1 ? "--sdd1-banks needs four hex bytes C,D,E,F from 0 to 7, not"
                           : "--spc7110-banks needs three hex bytes D,E,F from 0 to 7, not",
                      text);
}

// The register options of each chip, and what is said when another type is in force.
struct ChipOptions {
    // A pointer to the member that records the option, so one loop can test a different flag for
    // each chip.
    bool CommonSettings::*given;
    MapperType type;
    const char* needsType;
    const char* needsImageOrType;
};
static const ChipOptions chipOptions[] = {
    {&CommonSettings::sa1Given, Sa1Mapper, "--sa1-banks and --bmaps need '-t sa1'",
     "--sa1-banks and --bmaps need an SA-1 image or '-t sa1'"},
    {&CommonSettings::sdd1Given, Sdd1Mapper, "--sdd1-banks needs '-t sdd1'",
     "--sdd1-banks needs an S-DD1 image or '-t sdd1'"},
    {&CommonSettings::spc7110Given, Spc7110Mapper, "--spc7110-banks needs '-t spc7110'",
     "--spc7110-banks needs an SPC7110 image or '-t spc7110'"},
};

// Returns -1 when the options fit the type. It looks at the finished settings, so a chip option
// may stand before or after -t. The last argument changes only the wording of the error.
int checkChipOptions(const Subcommand* subcommand, const CommonSettings& settings,
                     bool typeFromImage) {
    const MappingChoice& mapping = settings.mapping;
    for (const ChipOptions& chip : chipOptions) {
        // The type counts only while mapper is set. With -t sa1 and --sdd1-banks, sdd1Given is
        // true but the type is Sa1Mapper, so the call fails. Options of two different chips cannot
        // both pass, since one type is in force.
        if (settings.*chip.given && !(mapping.mapper && mapping.options.type == chip.type))
            return usageError(subcommand, typeFromImage ? chip.needsImageOrType : chip.needsType);
    }
    return -1;
}

// Brings a letter back to the index that the long form carries in its id, so both forms of an own
// option share one count and one value.
static int ownIndexOfShort(const Subcommand& subcommand, int letter) {
    for (int i = 0; i < OwnOptionLimit && subcommand.own[i].name != nullptr; i++) {
        if (subcommand.own[i].shortName == letter)
            return i;
    }
    return -1;
}

// Returns -1 when call is ready to run, otherwise the status to exit with, after help or an error.
// Here argv[0] is the subcommand's name, and the slots from argv[1] on are overwritten with the
// operands.
int parseInvocation(const Subcommand& subcommand, int argc, char** argv, Invocation& call) {
    call = Invocation{};
    call.subcommand = &subcommand;
    static OptionTable table;
    buildSubcommandTable(subcommand, table);
    // Zero instead of 1 makes GNU getopt start over completely: it reads the leading "-" anew and
    // forgets its place in the vector that runCommandLine scanned with "+".
    optind = 0; // a fresh scan
    // Silences getopt's own messages; reportOptionError words them instead.
    opterr = 0;
    int operandCount = 0;
    bool sa1OptionGiven = false;
    for (;;) {
        const int id = getopt_long(argc, argv, table.shortOptions, table.rows, nullptr);
        if (id == -1)
            break;
        // The cases that handle a common option end in continue, so only an own option gets past
        // the switch to be counted.
        int own = -1;
        switch (id) {
        // An operand is written to a slot getopt_long has already passed, since no more operands
        // than arguments have been read. For "name -x a b", where -x takes no value, a goes to
        // slot 1 over -x and b to slot 2. An option being diagnosed lies beyond these slots, so
        // its text is still there.
        case IdOperand: argv[1 + operandCount++] = optarg; continue;
        // Help ends the parse at once: errors after it go unreported, while an error before it has
        // already returned.
        case IdHelp: return printHelp(&subcommand);
        case IdType:
        case IdSa1Banks:
        case IdBmaps: {
            const int status =
                id == IdType ? takeType(subcommand, optarg, call.settings)
                             : takeSa1Option(subcommand, id == IdSa1Banks, optarg, call.settings);
            if (status >= 0)
                return status;
            sa1OptionGiven = sa1OptionGiven || id != IdType;
            call.settings.typeGiven = call.settings.typeGiven || id == IdType;
            continue;
        }
        case IdSdd1Banks:
        case IdSpc7110Banks: {
            const int status = takeChipBanks(subcommand, id == IdSdd1Banks, optarg, call.settings);
            if (status >= 0)
                return status;
            (id == IdSdd1Banks ? call.settings.sdd1Given : call.settings.spc7110Given) = true;
            continue;
        }
        case IdHeader:
        case IdNoHeader:
            // The last of the two options wins. headerGiven records that either was present, which
            // the value alone could not show.
            call.settings.mapping.options.includeCopierHeader = id == IdHeader;
            call.settings.headerGiven = true;
            continue;
        case IdRom: call.settings.rom = optarg; continue;
        case IdBoard: call.settings.board = true; continue;
        case IdRaw: call.settings.formatResults = false; continue;
        case IdJson: call.settings.json = true; continue;
        case '?':
        case ':': return reportOptionError(&subcommand, table, id, argc, argv);
        default: own = id >= IdOwnFirst ? id - IdOwnFirst : ownIndexOfShort(subcommand, id); break;
        }
        // Guards the two arrays below: own is still -1 when a returned letter belongs to no own
        // option.
        if (own < 0 || own >= OwnOptionLimit)
            return usageError(&subcommand, "unknown option");
        // Repeats are counted but only the last value is kept; the value is null for an option
        // given without one.
        call.ownCount[own]++;
        call.ownValue[own] = optarg;
    }
    if (call.settings.board && call.settings.rom == nullptr)
        return usageError(&subcommand, "--board needs --rom FILE");
    // With --rom and no -t the image chooses the type; the held image checks them then.
    call.settings.sa1Given = sa1OptionGiven;
    const bool typeFromImage = call.settings.rom != nullptr && !call.settings.typeGiven;
    if (!typeFromImage) {
        const int status = checkChipOptions(&subcommand, call.settings, false);
        if (status >= 0)
            return status;
    }
    // Everything after "--" is an operand.
    for (int i = optind; i < argc; i++)
        argv[1 + operandCount++] = argv[i];
    call.operandCount = operandCount;
    // Points into the caller's vector, so the operands live only as long as argv. Slots past
    // operandCount may still hold old arguments and must not be read as operands.
    call.operands = argv + 1;
    return -1;
}

// Parses in two passes: the options before the first operand with the top-level table, then the
// rest with the table of the subcommand that operand names. Each step returns early with a status
// of 0 or more, so the subcommand runs only when all of them gave -1.
int runCommandLine(int argc, char** argv) {
    static OptionTable table;
    // "+": the first operand names the subcommand and ends the top-level options.
    startTable(table, "+:");
    addShort(table, 'h', false);
    addLong(table, "help", nullptr, IdHelp);
    addShort(table, 'V', false);
    addLong(table, "version", nullptr, IdVersion);
    optind = 0;
    opterr = 0;
    bool version = false;
    for (;;) {
        const int id = getopt_long(argc, argv, table.shortOptions, table.rows, nullptr);
        if (id == -1)
            break;
        if (id == IdHelp)
            return printHelp(nullptr);
        if (id == IdVersion) {
            // Only noted, not acted on, so that a later --help or bad option still takes effect
            // and a stray operand can be reported.
            version = true;
            continue;
        }
        return reportOptionError(nullptr, table, id, argc, argv);
    }
    // The version takes no operand, as no subcommand without operands does.
    if (version && optind < argc)
        return usageError(nullptr, "unexpected operand", argv[optind]);
    if (version)
        return printVersion();
    if (optind >= argc)
        return usageError(nullptr, "missing subcommand");
    const Subcommand* subcommand = findSubcommand(argv[optind]);
    if (subcommand == nullptr)
        return usageError(nullptr, "unknown subcommand", argv[optind],
                          closestSubcommandName(argv[optind]));
    Invocation call;
    // The vector is passed from the subcommand's name on, which becomes argv[0] of the second
    // pass: with argc 4 and optind 1 it has 3 entries. optind is read here, before parseInvocation
    // resets it.
    int status = parseInvocation(*subcommand, argc - optind, argv + optind, call);
    if (status >= 0)
        return status;
    if (call.settings.rom != nullptr) {
        // Runs after the whole line is parsed, so --rom sees the type and header options wherever
        // they stood.
        status = takeRomOption(call);
        if (status >= 0)
            return status;
    }
    return subcommand->run(call);
}

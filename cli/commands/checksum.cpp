// The checksum subcommand: an image's stored complement and checksum against the right
// ones, the four bytes and their file offset that make them right, and with --ips=OUT
// those bytes as an IPS patch in OUT. Reads the image (never writes it); writes standard
// output and error and the one patch file named.
#include <cstdio>
#include <cstring>

#include "cli/json_text.h"
#include "cli/output_buffer.h"
#include "cli/platform_io.h"
#include "cli/rom_in_hand.h"
#include "cli/subcommands.h"
#include "cli/usage.h"
#include "notation/mapping_names.h"
#include "patch/ips_patch.h"
#include "rom/header_layout.h"
#include "rom/image_checksum.h"

// Compares a ROM image's stored checksum pair with the pair it ought to hold, and can save the
// difference as a small patch. runChecksum drives it: holdImageOfCall comes first, because the
// later steps read the image, its path and its header report from the shared romInHand. examine
// then fills one ChecksumFacts, which writeIps and the two report writers only read. The steps
// that can end the run return -1 to go on and an exit status of 0 or more to stop. The patch is
// written before the report, so the report can say whether it exists.
constexpr int IpsOption = 0; // places in the row's own options
constexpr int ForceOption = 1;
constexpr size_t FixLength = 4; // complement and checksum, little-endian words
// Room for a one-record patch: the 5-byte PATCH mark, a 3-byte offset, a 2-byte length, the four
// data bytes and the 3-byte EOF mark come to 17.
constexpr size_t IpsPatchSize = 32;
constexpr size_t LineSize = 256;

static const char ChecksumDetails[] =
    "Compares the checksum and complement the internal header stores with the right\n"
    "ones: the image's checksum (a size that is no power of two counted as info\n"
    "counts it) once a right pair is stored, and its complement. Prints the four\n"
    "bytes that make the header right and their file offset. The header is the one\n"
    "info chooses, or with -t the place of that type. --ips=OUT writes those four\n"
    "bytes as an IPS patch to OUT (an existing OUT only with --force); the image\n"
    "itself is never written. The image is --rom FILE or FILE (\"-\": standard\n"
    "input). Exit status 0 when the stored pair is right, 1 when it is not or the\n"
    "image cannot be read.\n"
    "\n"
    "Examples:\n"
    "  zorvane-cli checksum game.sfc\n"
    "  zorvane-cli checksum --ips=fix-checksum.ips game.sfc\n";

// Offsets here have two origins: place counts from the image's start, fixOffset from the file's
// start, and they differ by copier as well as by the field's position in the header.
struct ChecksumFacts {
    uint64_t copier;    // file bytes before the image
    uint64_t place;     // image offset of the header
    uint64_t fixOffset; // file offset of the complement field
    uint16_t storedComplement;
    uint16_t storedChecksum;
    uint16_t imageSum; // the checksum of the image as it is now
    uint16_t complement;
    uint16_t checksum;
    uint8_t fix[FixLength];
    bool ok;
};

// The header place of a -t type; false for a type with none.
static bool placeOfType(const MappingChoice& mapping, uint64_t& place) {
    // A mapper choice is settled first, and romType is read only when there is none. Every mapper
    // type except NoRomMapper shares the LoROM place.
    if (mapping.mapper) {
        if (mapping.options.type == NoRomMapper)
            return false;
        place = HeaderPlaces[PlaceLoRom]; // SA-1 and SuperFX boards keep it at 7FC0
        return true;
    }
    switch (mapping.romType) {
    case LoRom:
    case LoRomUpper: place = HeaderPlaces[PlaceLoRom]; return true;
    case HiRom: place = HeaderPlaces[PlaceHiRom]; return true;
    case ExLoRom: place = HeaderPlaces[PlaceExLoRom]; return true;
    case ExHiRom: place = HeaderPlaces[PlaceExHiRom]; return true;
    // These two types map no ROM, so they leave the switch and reach the false below with place
    // untouched.
    case ZsnesRam:
    case ZsnesVram: break;
    }
    return false;
}

// Low byte first: the bytes 34 12 give 1234 hex.
static uint16_t word(const uint8_t* bytes) {
    return static_cast<uint16_t>(bytes[0] | bytes[1] << 8);
}

// Returns the failure status so that a caller can report and leave in one statement; it names the
// held image, so it suits only errors about that file.
static int failed(const char* reason) {
    fprintf(stderr, "%s: %s: %s\n", CliName, romInHand.path, reason);
    return ExitFailure;
}

// Reads the stored pair and the image's sum and works out the right pair.
static int examine(const CommonSettings& settings, ChecksumFacts& facts) {
    const RomByteSource& source = romInHand.image.source;
    const HeaderReport& report = romInHand.report;
    facts = ChecksumFacts{};
    facts.copier = settings.mapping.options.includeCopierHeader ? CopierHeaderSize : 0;
    // Must precede the subtraction below: the sizes are unsigned, so a 100-byte file less a
    // 512-byte copier header would wrap to a huge image size.
    if (source.size < facts.copier)
        return failed("smaller than its copier header");
    const uint64_t imageSize = source.size - facts.copier;
    // A type given by the user overrides the place found in the header report, even if the report
    // chose another one.
    if (settings.typeGiven) {
        if (!placeOfType(settings.mapping, facts.place))
            return usageError(&checksumSubcommand, "no internal header for the type",
                              mappingChoiceName(settings.mapping));
    } else {
        facts.place = report.place;
    }
    // Keeps the read below inside the image: a place of FFC0 in an image of 8000 hex bytes is
    // refused here.
    if (facts.place + HeaderLength > imageSize)
        return failed("the header place lies past the image's end");
    // With a 512-byte copier header, place 7FC0 and the complement field 1C into the header, this
    // is 200 + 7FC0 + 1C = 81DC hex.
    facts.fixOffset = facts.copier + facts.place + HeaderComplement;
    uint8_t stored[FixLength];
    if (!readRomBytes(facts.fixOffset, stored, FixLength) ||
        !computeImageChecksum(source, facts.copier, imageSize, facts.imageSum))
        return failed("cannot read the whole image");
    facts.storedComplement = word(stored);
    facts.storedChecksum = word(stored + 2);
    // The field's position is passed relative to the image, without copier, unlike fixOffset. The
    // stored pair is needed because its own bytes are part of imageSum: a right pair's four bytes
    // always add up to 1FE hex, whereas four zero bytes add nothing.
    correctChecksumPair(imageSize, facts.place + HeaderComplement, facts.imageSum,
                        facts.storedComplement, facts.storedChecksum, facts.complement,
                        facts.checksum);
    // File order is complement, then checksum, each low byte first: complement EDCB and checksum
    // 1234 become CB ED 34 12.
    facts.fix[0] = static_cast<uint8_t>(facts.complement);
    facts.fix[1] = static_cast<uint8_t>(facts.complement >> 8);
    facts.fix[2] = static_cast<uint8_t>(facts.checksum);
    facts.fix[3] = static_cast<uint8_t>(facts.checksum >> 8);
    // Compared with the right pair and not with imageSum, which still counts whatever pair is
    // stored now.
    facts.ok = facts.storedComplement == facts.complement && facts.storedChecksum == facts.checksum;
    return -1;
}

// ips is the patch's path once written, or null, which leaves out the last line.
static void writePlain(OutputBuffer& out, const ChecksumFacts& facts, const char* ips) {
    char line[LineSize];
    snprintf(line, sizeof line,
             "file:         %s\n"
             "place:        %llX (file offset %llX)\n"
             "checksum:     stored %04X, right %04X\n"
             "complement:   stored %04X, right %04X\n",
             romInHand.path, static_cast<unsigned long long>(facts.place),
             static_cast<unsigned long long>(facts.copier + facts.place), facts.storedChecksum,
             facts.checksum, facts.storedComplement, facts.complement);
    outputText(out, line);
    // The bytes appear in file order, so each word looks swapped beside the values above:
    // complement EDCB shows as CB ED.
    snprintf(line, sizeof line, "%s%02X %02X %02X %02X at file offset %llX\n",
             facts.ok ? "result:       OK; the bytes are " : "result:       BAD; write ",
             facts.fix[0], facts.fix[1], facts.fix[2], facts.fix[3],
             static_cast<unsigned long long>(facts.fixOffset));
    outputText(out, line);
    if (ips != nullptr) {
        outputText(out, "ips:          ");
        outputText(out, ips);
        outputText(out, " written\n");
    }
}

// Numbers are decimal here, not hex as in the plain report, and the ips key is always present,
// null when no patch was written.
static void writeJson(OutputBuffer& out, const ChecksumFacts& facts, const char* ips) {
    char line[LineSize];
    outputText(out, "{\"file\":");
    writeJsonString(out, romInHand.path);
    snprintf(line, sizeof line,
             ",\"place\":%llu,\"storedComplement\":%u,\"storedChecksum\":%u,\"imageSum\":%u,"
             "\"complement\":%u,\"checksum\":%u,\"ok\":%s,\"fixOffset\":%llu,"
             "\"fixBytes\":[%u,%u,%u,%u],\"ips\":",
             static_cast<unsigned long long>(facts.place), facts.storedComplement,
             facts.storedChecksum, facts.imageSum, facts.complement, facts.checksum,
             facts.ok ? "true" : "false", static_cast<unsigned long long>(facts.fixOffset),
             facts.fix[0], facts.fix[1], facts.fix[2], facts.fix[3]);
    outputText(out, line);
    if (ips != nullptr)
        writeJsonString(out, ips);
    else
        outputText(out, "null");
    outputText(out, "}\n");
}

// The four bytes as a one-record IPS patch in path; null when written, else why not.
static const char* writeIps(const char* path, bool replace, const ChecksumFacts& facts) {
    uint8_t patch[IpsPatchSize];
    // Built before the output is opened, so an offset the format cannot hold leaves OUT untouched.
    const size_t length = buildIpsPatch(static_cast<uint32_t>(facts.fixOffset), facts.fix,
                                        FixLength, patch, sizeof patch);
    if (length == 0)
        return "the header lies past the offsets an IPS patch reaches";
    FILE* stream = nullptr;
    int error = 0;
    // The image's own stream is passed along so that an OUT naming the image can be told apart and
    // refused.
    switch (createOutputFile(path, replace, romInHand.image.stream, &stream, &error)) {
    case Created: break;
    case CreateExists: return "exists (--force replaces it)";
    case CreateNotRegular: return "not a regular file";
    case CreateIsInput: return "is the image itself, which is never written";
    case CreateFailed: return strerror(error);
    }
    const bool written = fwrite(patch, 1, length, stream) == length;
    // fclose stands first so that the stream is closed even after a short write; its result counts
    // too, since buffered bytes may fail only when flushed at closing.
    return fclose(stream) == 0 && written ? nullptr : "cannot be written whole";
}

static int runChecksum(const Invocation& call) {
    const char* ips = call.ownValue[IpsOption];
    const bool force = ownOptionGiven(call, ForceOption);
    // Checked before the image is opened, so a usage error costs no reading.
    if (force && ips == nullptr)
        return usageError(call, "--force replaces the file of --ips; missing --ips");
    CommonSettings settings;
    int status = holdImageOfCall(call, settings, false);
    if (status >= 0)
        return status;
    ChecksumFacts facts;
    status = examine(settings, facts);
    if (status >= 0)
        return status;
    // The report names the patch only once it is written; a failure is told after it.
    const char* notWritten = ips != nullptr ? writeIps(ips, force, facts) : nullptr;
    // False both when no patch was asked for and when writing it failed; notWritten tells the two
    // apart below.
    const bool written = ips != nullptr && notWritten == nullptr;
    static OutputBuffer out;
    startOutput(out, stdout);
    if (settings.json)
        writeJson(out, facts, written ? ips : nullptr);
    else
        writePlain(out, facts, written ? ips : nullptr);
    if (!flushOutput(out))
        return ioError("cannot write the results");
    // Comes after the flush, so the report on standard output precedes this line; the status is
    // then failure even if the stored pair is right.
    if (notWritten != nullptr) {
        fprintf(stderr, "%s: %s: %s\n", CliName, ips, notWritten);
        return ExitFailure;
    }
    // The status speaks of the image as it stands: a bad pair gives failure even when the patch
    // that mends it was written.
    return facts.ok ? ExitSuccess : ExitFailure;
}

// The order of the two own options must match IpsOption and ForceOption, which runChecksum uses as
// indexes.
const Subcommand checksumSubcommand = {
    "checksum",
    "[FILE]",
    "An image's checksum and the four bytes that make it right",
    CommonType | CommonHeader | CommonJson | CommonRom,
    {
        {"ips", 0, "OUT", "write the four bytes as an IPS patch to OUT"},
        {"force", 0, nullptr, "replace an existing OUT"},
    },
    ChecksumDetails,
    runChecksum,
};

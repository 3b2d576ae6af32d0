// One address through convertSnesAddress / convertPcAddress and its result written into the
// output buffer: the address text is read in its strict forms, or as the window's field
// reads it (its first 18 bytes, hexadecimal digits only, the first six used), and the
// result line shows what the window's two labels and the other field would show. Touches
// the converter record, its output buffer and standard error.
#include "cli/address_converter.h"

#include <cstdio>
#include <cstring>

#include "notation/mapping_names.h"
#include "cli/rom_in_hand.h"
#include "cli/text_writers.h"
#include "cli/usage.h"

constexpr size_t RecordTailSize = 512;  // a result line, past the JSON echo of its input
constexpr size_t RejectPrefixSize = 64; // "zorvane-cli: line N: not an address: '"
constexpr size_t RejectSuffixSize = 8;  // "...'" and the line end

// The number the window's field reads from this text.
static uint32_t fieldValue(const char* bytes, size_t count) {
    char field[FieldReadSize];
    const size_t kept = count < FieldReadSize - 1 ? count : FieldReadSize - 1;
    memcpy(field, bytes, kept);
    field[kept] = '\0';
    return parseAddressText(field);
}

// What the other field shows: "$BB:OOOO", or "%06X" without the format option.
static char* putValue(char* p, uint32_t value, bool formatResults) {
    return formatResults ? putBankForm(p, value) : putHex(p, value, 6);
}

static bool convert(const ConvertSettings& settings, uint32_t value, Conversion& c) {
    if (settings.from == SnesSide)
        return convertSnesWithChoice(value, settings.mapping, c);
    return convertPcWithChoice(value, settings.mapping, c);
}

// The keys every record of this run shares, from "from" to "snes".
static void makeJsonHead(AddressConverter& converter) {
    const ConvertSettings& settings = converter.settings;
    const char* type = mappingChoiceName(settings.mapping);
    const int length =
        snprintf(converter.jsonHead, sizeof converter.jsonHead,
                 ",\"from\":\"%s\",\"type\":\"%s\",\"header\":%s,\"snes\":",
                 settings.from == SnesSide ? "snes" : "pc", type != nullptr ? type : "",
                 settings.mapping.options.includeCopierHeader ? "true" : "false");
    converter.jsonHeadLength = length > 0 ? static_cast<size_t>(length) : 0;
}

static char* putJsonHead(char* p, const AddressConverter& converter) {
    memcpy(p, converter.jsonHead, converter.jsonHeadLength);
    return p + converter.jsonHeadLength;
}

void startAddressConverter(AddressConverter& converter, const ConvertSettings& settings,
                           OutputBuffer& out) {
    converter.settings = settings;
    converter.out = &out;
    converter.heldLength = 0;
    converter.overflowed = false;
    converter.echoing = false;
    converter.rejected = 0;
    converter.blankRunCount = 0;
    makeJsonHead(converter);
}

enum ImagePlace { NoFileOffset, InsideImage, OutsideImage };

// Where the result's file offset lies in the held image: the typed offset, or the offset a
// ROM address gives.
static ImagePlace imagePlace(const ConvertSettings& settings, const Conversion& c) {
    if (!settings.romHeld || !choiceMapsImage(settings.mapping))
        return NoFileOffset;
    if (settings.from == SnesSide && !(c.region == RegionRom && c.pcHasValue))
        return NoFileOffset;
    return offsetInRom(c.pcAddress) ? InsideImage : OutsideImage;
}

static const char OutsideRemark[] = " (outside the image)";

// "Caption $BB:OOOO -> Caption $BB:OOOO", the side typed into first.
static void writePlainResult(OutputBuffer& out, const ConvertSettings& settings,
                             const Conversion& c) {
    char* p = outputSpace(out, RecordTailSize);
    const bool fromSnes = settings.from == SnesSide;
    p = putText(p, fromSnes ? c.snesCaption : c.pcCaption);
    *p++ = ' ';
    p = putBankForm(p, fromSnes ? c.snesAddress : c.pcAddress);
    memcpy(p, " -> ", 4);
    p += 4;
    p = putText(p, fromSnes ? c.pcCaption : c.snesCaption);
    *p++ = ' ';
    p = putBankForm(p, fromSnes ? c.pcAddress : c.snesAddress);
    if (imagePlace(settings, c) == OutsideImage)
        p = putText(p, OutsideRemark);
    *p++ = '\n';
    outputCommit(out, p);
}

// The keys after "input" as earlier versions wrote them: every number given. The captions
// are the engine's literals, plain ASCII that needs no escape.
static void writeAsTypedJsonTail(const AddressConverter& converter, const Conversion& c) {
    OutputBuffer& out = *converter.out;
    const ConvertSettings& settings = converter.settings;
    char* p = outputSpace(out, RecordTailSize);
    const bool fromSnes = settings.from == SnesSide;
    p = putJsonHead(p, converter);
    p = putDecimal(p, c.snesAddress);
    p = putText(p, ",\"pc\":");
    p = putDecimal(p, c.pcAddress);
    p = putText(p, ",\"value\":\"");
    p = putValue(p, fromSnes ? c.pcAddress : c.snesAddress, settings.formatResults);
    p = putText(p, "\",\"snesCaption\":\"");
    p = putText(p, c.snesCaption);
    p = putText(p, "\",\"pcCaption\":\"");
    p = putText(p, c.pcCaption);
    p = putText(p, "\"}\n");
    outputCommit(out, p);
}

// The keys after "input": a side without a value has null for its number, and the region
// names what the SNES-side address is. A cheat code's record leaves the value text out, as
// its own value stands there.
static void writeJsonTail(const AddressConverter& converter, const Conversion& c,
                          bool valueText = true) {
    OutputBuffer& out = *converter.out;
    const ConvertSettings& settings = converter.settings;
    char* p = outputSpace(out, RecordTailSize);
    const bool fromSnes = settings.from == SnesSide;
    p = putJsonHead(p, converter);
    p = putNumberOrNull(p, c.snesHasValue, c.snesAddress);
    p = putText(p, ",\"pc\":");
    p = putNumberOrNull(p, c.pcHasValue, c.pcAddress);
    if (valueText) {
        p = putText(p, ",\"value\":\"");
        p = putValue(p, fromSnes ? c.pcAddress : c.snesAddress, settings.formatResults);
        *p++ = '"';
    }
    p = putText(p, ",\"snesCaption\":\"");
    p = putText(p, c.snesCaption);
    p = putText(p, "\",\"pcCaption\":\"");
    p = putText(p, c.pcCaption);
    p = putText(p, "\",\"region\":\"");
    p = putText(p, RegionNames[c.region].json);
    *p++ = '"';
    if (settings.romHeld) {
        const ImagePlace place = imagePlace(settings, c);
        p = putText(p, place == NoFileOffset  ? ",\"inImage\":null"
                       : place == InsideImage ? ",\"inImage\":true"
                                              : ",\"inImage\":false");
    }
    p = putText(p, "}\n");
    outputCommit(out, p);
}

static void beginJsonRecord(AddressConverter& converter) {
    outputBytes(*converter.out, "{\"input\":", 9);
    beginJsonString(*converter.out, converter.inputWriter);
    converter.echoing = true;
}

constexpr size_t PlainInputLimit = 64; // a short input is copied when it needs no escape

// Printable ASCII other than the quote and the backslash stands in a JSON string as it is.
static bool plainJsonText(const char* bytes, size_t count) {
    for (size_t i = 0; i < count; i++) {
        const unsigned char c = static_cast<unsigned char>(bytes[i]);
        if (c < 0x20 || c > 0x7E || c == '"' || c == '\\')
            return false;
    }
    return true;
}

// The JSON record's input: the text, unless it is being echoed as it comes.
static void endJsonInput(AddressConverter& converter, const char* bytes, size_t count) {
    if (!converter.echoing && count <= PlainInputLimit && plainJsonText(bytes, count)) {
        char* p = outputSpace(*converter.out, count + 12);
        memcpy(p, "{\"input\":\"", 10);
        memcpy(p + 10, bytes, count);
        p[10 + count] = '"';
        outputCommit(*converter.out, p + 11 + count);
        return;
    }
    if (!converter.echoing) {
        beginJsonRecord(converter);
        writeJsonBytes(*converter.out, converter.inputWriter, bytes, count);
    }
    endJsonString(*converter.out, converter.inputWriter);
    converter.echoing = false;
}

static void writeResult(AddressConverter& converter, const char* bytes, size_t count,
                        uint32_t value) {
    OutputBuffer& out = *converter.out;
    const ConvertSettings& settings = converter.settings;
    Conversion c;
    if (!convert(settings, value, c))
        return; // a type without a mapping: no result (the type table names none)
    if (!settings.json) {
        writePlainResult(out, settings, c);
        return;
    }
    endJsonInput(converter, bytes, count);
    if (settings.asTyped)
        writeAsTypedJsonTail(converter, c);
    else
        writeJsonTail(converter, c);
}

// No strict form: an error record in the result's place, or a line on standard error
// (after the results before it, so a terminal shows them in order). A text longer than
// what is held is shown by its start and "...".
static void reject(AddressConverter& converter, const char* bytes, size_t count,
                   uint64_t lineNumber, bool partial) {
    converter.rejected++;
    OutputBuffer& out = *converter.out;
    if (converter.settings.json) {
        endJsonInput(converter, bytes, count);
        outputText(out, ",\"error\":\"not an address\"}\n");
        return;
    }
    flushOutput(out);
    const bool cut = partial || count > HeldAddressSize;
    const int shown = static_cast<int>(count < HeldAddressSize ? count : HeldAddressSize);
    const char* more = cut ? "..." : "";
    // One line assembled and written as bytes: a NUL inside the rejected text would end a
    // %s and misquote it.
    static char message[RejectPrefixSize + HeldAddressSize + RejectSuffixSize];
    int length = lineNumber == 0
                     ? snprintf(message, RejectPrefixSize, "%s: not an address: '", CliName)
                     : snprintf(message, RejectPrefixSize, "%s: line %llu: not an address: '",
                                CliName, static_cast<unsigned long long>(lineNumber));
    if (length < 0 || length >= static_cast<int>(RejectPrefixSize))
        length = 0;
    memcpy(message + length, bytes, static_cast<size_t>(shown));
    length += shown;
    length += snprintf(message + length, RejectSuffixSize, "%s'\n", more);
    fwrite(message, 1, static_cast<size_t>(length), stderr);
    fflush(stderr); // the Windows runtime may hold an fwrite to an unbuffered stream
}

void convertAddress(AddressConverter& converter, const char* bytes, size_t count,
                    uint64_t lineNumber) {
    converter.echoing = false;
    uint32_t value = 0;
    if (converter.settings.asTyped) {
        writeResult(converter, bytes, count, fieldValue(bytes, count));
        return;
    }
    switch (readStrictAddress(bytes, count, lineNumber != 0, value)) {
    case ReadAddress: writeResult(converter, bytes, count, value); return;
    case ReadSkipped: return;
    case ReadRejected: reject(converter, bytes, count, lineNumber, false); return;
    }
}

void convertAddressText(AddressConverter& converter, const char* text) {
    convertAddress(converter, text, strlen(text), 0);
}

void beginAddress(AddressConverter& converter, uint64_t lineNumber) {
    converter.heldLength = 0;
    converter.overflowed = false;
    converter.echoing = false;
    converter.lineNumber = lineNumber;
    converter.blankRunCount = 0;
}

// Keeps the blanks as runs; the count kept, less than count when the runs are full.
static size_t deferBlanks(AddressConverter& converter, const char* bytes, size_t count) {
    size_t i = 0;
    for (; i < count; i++) {
        const uint32_t tab = bytes[i] == '\t' ? BlankRunTab : 0;
        size_t& runs = converter.blankRunCount;
        uint32_t* last = runs > 0 ? &converter.blankRuns[runs - 1] : nullptr;
        if (last != nullptr && (*last & BlankRunTab) == tab &&
            (*last & BlankRunLengthMask) < BlankRunLengthMask) {
            (*last)++;
            continue;
        }
        if (runs == BlankRunLimit)
            break;
        converter.blankRuns[runs++] = tab | 1;
    }
    return i;
}

static void writeDeferredBlanks(AddressConverter& converter) {
    static const char spaces[] = "                                                                ";
    static const char tabs[] = "\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t";
    for (size_t i = 0; i < converter.blankRunCount; i++) {
        const uint32_t run = converter.blankRuns[i];
        const char* blanks = (run & BlankRunTab) ? tabs : spaces;
        const size_t size = (run & BlankRunTab) ? sizeof tabs - 1 : sizeof spaces - 1;
        for (size_t left = run & BlankRunLengthMask; left > 0;) {
            const size_t part = left < size ? left : size;
            writeJsonBytes(*converter.out, converter.inputWriter, blanks, part);
            left -= part;
        }
    }
    converter.blankRunCount = 0;
}

void addAddressBytes(AddressConverter& converter, const char* bytes, size_t count) {
    const size_t room = HeldAddressSize - converter.heldLength;
    const size_t kept = count < room ? count : room;
    memcpy(converter.held + converter.heldLength, bytes, kept);
    converter.heldLength += kept;
    if (kept == count)
        return;
    // Too long to hold: the scan reads it as it comes, and a JSON record begins now.
    const bool strict = !converter.settings.asTyped;
    if (!converter.overflowed) {
        converter.overflowed = true;
        if (strict) {
            startStrictScan(converter.scan);
            scanStrictBytes(converter.scan, converter.held, converter.heldLength);
        }
    }
    if (strict)
        scanStrictBytes(converter.scan, bytes + kept, count - kept);
    if (!converter.settings.json)
        return;
    const char* rest = bytes + kept;
    size_t restCount = count - kept;
    if (strict && !converter.echoing) {
        // A comment line is skipped, so it needs no record; a blank one may still be either.
        if (strictScanIsComment(converter.scan))
            return;
        if (strictScanIsBlank(converter.scan)) {
            const size_t deferred = deferBlanks(converter, rest, restCount);
            if (deferred == restCount)
                return;
            rest += deferred; // the runs are full: the record begins after all
            restCount -= deferred;
        }
    }
    if (!converter.echoing) {
        beginJsonRecord(converter);
        writeJsonBytes(*converter.out, converter.inputWriter, converter.held, converter.heldLength);
        writeDeferredBlanks(converter);
    }
    writeJsonBytes(*converter.out, converter.inputWriter, rest, restCount);
}

void endAddress(AddressConverter& converter) {
    if (!converter.overflowed) {
        convertAddress(converter, converter.held, converter.heldLength, converter.lineNumber);
        return;
    }
    converter.overflowed = false;
    const char* held = converter.held;
    const size_t heldLength = converter.heldLength;
    uint32_t value = 0;
    if (converter.settings.asTyped) {
        writeResult(converter, held, heldLength, fieldValue(held, heldLength));
        return;
    }
    switch (finishStrictScan(converter.scan, true, value)) {
    case ReadAddress: writeResult(converter, held, heldLength, value); return;
    case ReadSkipped:
        // Only a blank line whose blanks overran the runs has begun its record.
        if (converter.echoing)
            reject(converter, held, heldLength, converter.lineNumber, true);
        return;
    case ReadRejected: reject(converter, held, heldLength, converter.lineNumber, true); return;
    }
}

bool convertAddressValue(const AddressConverter& converter, uint32_t value, Conversion& c) {
    return convert(converter.settings, value, c);
}

void writeConversionLine(AddressConverter& converter, const Conversion& c) {
    writePlainResult(*converter.out, converter.settings, c);
}

void writeConversionJsonKeys(AddressConverter& converter, const Conversion& c, bool valueText) {
    writeJsonTail(converter, c, valueText);
}

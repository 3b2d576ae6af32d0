// The web page's bridge to the domain rooms, compiled to WebAssembly: the converter with
// the field reading of the window, every mapping zorvane-cli knows, the strict address
// forms, the memory-map scan, the header report of an image the page copied in, and the
// cheat codes. Owns its records and the image buffer at the end of linear memory; calls no
// platform function. The page writes its texts into inputText and reads the results back.
#include <cstdarg>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "notation/address_forms.h"
#include "notation/cheat_codes.h"
#include "engine/mapping_choice.h"
#include "engine/memory_map_scan.h"
#include "engine/engine.h"
#include "engine/mapper_options.h"
#include "rom/byte_source.h"
#include "rom/detection_messages.h"
#include "rom/header_report.h"

#define PAGE_EXPORT(name) extern "C" __attribute__((export_name(#name)))

// The page numbers the mappings as the command line lists them: the window's types first,
// then the added mappers.
constexpr uint32_t PageTypeCount = RomTypeCount + MapperTypeCount;
constexpr uint32_t InputTextSize = 4096;
constexpr uint32_t ReportTextSize = 8192;
constexpr uint32_t WasmPageSize = 65536;
constexpr uint32_t ImageSizeLimit = 128u * 1024 * 1024; // as zorvane-cli reads standard input
constexpr uintptr_t ImageAlignment = 16;

static char inputText[InputTextSize];
static ConverterState state;
static MappingChoice choice;
static Conversion conversion;
static uint32_t strictValue;
static MemoryMap memoryMap;
static HeaderReport report;
static char reportText[ReportTextSize];
static CheatCode cheat;
static uint32_t pairAddress;
static uint32_t pairValue;
static char gameGenieText[GameGenieTextSize];
static char actionReplayText[ProActionReplayTextSize];

// The page reads the map runs straight from memory: eight 32-bit words each.
static_assert(sizeof(MapRun) == 32, "a map run is eight words");
static_assert(offsetof(MapRun, region) == 16 && offsetof(MapRun, pcCaption) == 28,
              "the page's view of a map run");

// The field text the page wrote, as the window's edit control gives it to the engine.
class InputView : public ConverterView {
  public:
    void fieldText(EditedSide, char* dest) override {
        strncpy(dest, inputText, FieldReadSize - 1);
        dest[FieldReadSize - 1] = '\0';
    }
    void setFieldText(EditedSide, const char*) override {}
    void setLabelText(EditedSide, const char*) override {}
    void showArrow(EditedSide) override {}
};

PAGE_EXPORT(inputBuffer) char* inputBuffer() {
    return inputText;
}

PAGE_EXPORT(inputBufferSize) uint32_t inputBufferSize() {
    return InputTextSize;
}

// False, changing nothing, for a type number past the last mapping.
PAGE_EXPORT(setMapping) bool setMapping(uint32_t type, bool includeCopierHeader, bool format) {
    if (type >= PageTypeCount)
        return false;
    choice.mapper = type >= RomTypeCount;
    if (choice.mapper)
        choice.options.type = static_cast<MapperType>(type - RomTypeCount);
    else
        choice.romType = static_cast<RomType>(type);
    choice.options.includeCopierHeader = includeCopierHeader;
    state.includeCopierHeader = includeCopierHeader;
    state.formatResults = format;
    return true;
}

// SA-1's CXB, DXB, EXB, FXB and BMAPS; false, keeping the registers, when any is invalid.
PAGE_EXPORT(setSa1Registers)
bool setSa1Registers(uint32_t cxb, uint32_t dxb, uint32_t exb, uint32_t fxb, uint32_t bmaps) {
    MapperOptions options = choice.options;
    const uint32_t banks[Sa1BankRegisterCount] = {cxb, dxb, exb, fxb};
    memcpy(options.sa1Banks, banks, sizeof banks);
    options.bmaps = bmaps;
    options.type = Sa1Mapper;
    if (!validMapperOptions(options))
        return false;
    memcpy(choice.options.sa1Banks, banks, sizeof banks);
    choice.options.bmaps = bmaps;
    return true;
}

// S-DD1's 4804-4807 and SPC7110's 4831-4833 (count values at values); false, keeping the
// registers, when any is invalid.
static bool setChipRegisters(MapperType type, const uint32_t* values, uint32_t count) {
    MapperOptions options = choice.options;
    options.type = type;
    uint32_t* banks = type == Sdd1Mapper ? options.sdd1Banks : options.spc7110Banks;
    memcpy(banks, values, count * sizeof *values);
    if (!validMapperOptions(options))
        return false;
    options.type = choice.options.type;
    choice.options = options;
    return true;
}

PAGE_EXPORT(setSdd1Registers)
bool setSdd1Registers(uint32_t c, uint32_t d, uint32_t e, uint32_t f) {
    const uint32_t values[Sdd1BankRegisterCount] = {c, d, e, f};
    return setChipRegisters(Sdd1Mapper, values, Sdd1BankRegisterCount);
}

PAGE_EXPORT(setSpc7110Registers) bool setSpc7110Registers(uint32_t d, uint32_t e, uint32_t f) {
    const uint32_t values[Spc7110BankRegisterCount] = {d, e, f};
    return setChipRegisters(Spc7110Mapper, values, Spc7110BankRegisterCount);
}

// One address from one side: both value texts and both labels, as the window makes them.
PAGE_EXPORT(convertValue) bool convertValue(uint32_t side, uint32_t value) {
    const bool ok = side == SnesSide ? convertSnesWithChoice(value, choice, conversion)
                                     : convertPcWithChoice(value, choice, conversion);
    if (!ok)
        return false;
    state.snesAddress = conversion.snesAddress;
    state.pcAddress = conversion.pcAddress;
    state.lastEdited = side == SnesSide ? SnesSide : PcSide;
    formatSnesValue(state);
    formatPcValue(state);
    formatLabel(state.snesLabelText, conversion.snesCaption, conversion.snesAddress);
    formatLabel(state.pcLabelText, conversion.pcCaption, conversion.pcAddress);
    return true;
}

// The field text in inputText, read as the window reads its fields.
PAGE_EXPORT(convertField) bool convertField(uint32_t side) {
    InputView view;
    const EditedSide edited = side == SnesSide ? SnesSide : PcSide;
    return convertValue(edited, readAddressField(view, edited));
}

PAGE_EXPORT(valueText) const char* valueText(uint32_t side) {
    return side == SnesSide ? state.snesValueText : state.pcValueText;
}

PAGE_EXPORT(labelText) const char* labelText(uint32_t side) {
    return side == SnesSide ? state.snesLabelText : state.pcLabelText;
}

PAGE_EXPORT(captionText) const char* captionText(uint32_t side) {
    return side == SnesSide ? conversion.snesCaption : conversion.pcCaption;
}

PAGE_EXPORT(conversionRegion) uint32_t conversionRegion() {
    return conversion.region;
}

PAGE_EXPORT(conversionAddress) uint32_t conversionAddress(uint32_t side) {
    return side == SnesSide ? conversion.snesAddress : conversion.pcAddress;
}

PAGE_EXPORT(conversionHasValue) bool conversionHasValue(uint32_t side) {
    return side == SnesSide ? conversion.snesHasValue : conversion.pcHasValue;
}

// One line of a pasted list in the strict forms: an AddressReading, the value in
// strictAddress when it is ReadAddress.
PAGE_EXPORT(readStrictLine) uint32_t readStrictLine(uint32_t length) {
    if (length >= InputTextSize)
        return ReadRejected;
    return readStrictAddress(inputText, length, true, strictValue);
}

PAGE_EXPORT(strictAddress) uint32_t strictAddress() {
    return strictValue;
}

// The runs of the chosen mapping; 0 when it cannot be scanned.
PAGE_EXPORT(scanMap) uint32_t scanMap() {
    return scanMemoryMap(choice, memoryMap) ? memoryMap.count : 0;
}

PAGE_EXPORT(mapRun) const MapRun* mapRun(uint32_t index) {
    return index < memoryMap.count ? &memoryMap.runs[index] : nullptr;
}

extern "C" unsigned char __heap_base;

// Room for an image of size bytes past the program's data, growing the memory when it must;
// null when it cannot. Growing detaches the page's views of the memory.
PAGE_EXPORT(imageBuffer) uint8_t* imageBuffer(uint32_t size) {
    if (size > ImageSizeLimit)
        return nullptr;
    const uintptr_t start =
        (reinterpret_cast<uintptr_t>(&__heap_base) + ImageAlignment - 1) & ~(ImageAlignment - 1);
    const size_t have = __builtin_wasm_memory_size(0) * WasmPageSize;
    const size_t need = start + size;
    if (need > have) {
        const size_t pages = (need - have + WasmPageSize - 1) / WasmPageSize;
        if (__builtin_wasm_memory_grow(0, pages) == SIZE_MAX)
            return nullptr;
    }
    return reinterpret_cast<uint8_t*>(start);
}

// The report as a JSON object, built with the header report's own names.
struct JsonWriter {
    char* dest;
    size_t used;
    const char* separator;
};

static void jsonRaw(JsonWriter& w, const char* format, ...) __attribute__((format(printf, 2, 3)));
static void jsonRaw(JsonWriter& w, const char* format, ...) {
    if (w.used >= ReportTextSize)
        return;
    va_list arguments;
    va_start(arguments, format);
    const int written = vsnprintf(w.dest + w.used, ReportTextSize - w.used, format, arguments);
    va_end(arguments);
    if (written > 0)
        w.used += static_cast<size_t>(written);
}

static void jsonKey(JsonWriter& w, const char* key) {
    jsonRaw(w, "%s\"%s\":", w.separator, key);
    w.separator = ",";
}

static void jsonNumber(JsonWriter& w, const char* key, uint64_t value) {
    jsonKey(w, key);
    jsonRaw(w, "%llu", static_cast<unsigned long long>(value));
}

static void jsonBool(JsonWriter& w, const char* key, bool value) {
    jsonKey(w, key);
    jsonRaw(w, "%s", value ? "true" : "false");
}

// Quotes and backslashes escaped, control bytes as \u00XX; null for no text.
static void jsonText(JsonWriter& w, const char* key, const char* text) {
    jsonKey(w, key);
    if (text == nullptr) {
        jsonRaw(w, "null");
        return;
    }
    jsonRaw(w, "\"");
    for (const char* p = text; *p != '\0'; p++) {
        const unsigned char c = static_cast<unsigned char>(*p);
        if (c == '"' || c == '\\')
            jsonRaw(w, "\\%c", c);
        else if (c < 0x20)
            jsonRaw(w, "\\u%04x", c);
        else
            jsonRaw(w, "%c", c);
    }
    jsonRaw(w, "\"");
}

// The page's type number of the mapping the report suggests.
static uint32_t suggestedPageType(const HeaderReport& r) {
    switch (r.suggestedChip) {
    case SuggestSa1: return RomTypeCount + Sa1Mapper;
    case SuggestSuperFx: return RomTypeCount + SuperFxMapper;
    case SuggestSdd1: return RomTypeCount + Sdd1Mapper;
    case SuggestSpc7110: return RomTypeCount + Spc7110Mapper;
    case SuggestMapping: break;
    }
    return r.suggestedType;
}

static void writeReport(bool chosen) {
    JsonWriter w = {reportText, 0, ""};
    const HeaderReport& r = report;
    jsonRaw(w, "{");
    jsonBool(w, "chosen", chosen);
    jsonText(w, "status", chosen ? nullptr : reportStatusText(r.status));
    jsonNumber(w, "fileSize", r.fileSize);
    jsonNumber(w, "imageSize", r.imageSize);
    jsonBool(w, "copierHeader", r.copierHeader);
    jsonText(w, "copierKind", copierKindName(r.copierKind));
    jsonNumber(w, "copierBlocks", r.copierBlocks);
    jsonBool(w, "copierBlocksMatch", r.copierBlocksMatch);
    jsonBool(w, "checksumRead", r.checksumRead);
    jsonNumber(w, "computedChecksum", r.computedChecksum);
    jsonText(w, "chosenBy", choiceName(r.choice));
    jsonNumber(w, "place", r.place);
    jsonText(w, "reason", r.reason);
    if (chosen) {
        jsonText(w, "title", r.title);
        jsonNumber(w, "mapMode", r.mapMode);
        jsonBool(w, "fast", r.fast);
        jsonText(w, "mapping", r.mapping);
        jsonNumber(w, "cartType", r.cartType);
        jsonBool(w, "cartKnown", r.cartKnown);
        jsonBool(w, "ram", r.cartRam);
        jsonBool(w, "battery", r.cartBattery);
        jsonBool(w, "rtc", r.cartRtc);
        jsonText(w, "coprocessor",
                 r.coprocessor != CoprocessorNone ? coprocessorName(r.coprocessor) : nullptr);
        jsonBool(w, "chipSubTypeUsed", r.chipSubTypeUsed);
        jsonNumber(w, "chipSubType", r.chipSubType);
        jsonNumber(w, "romSizeCode", r.romSizeCode);
        jsonBool(w, "romSizeValid", r.romSizeValid);
        jsonNumber(w, "romSize", r.romSize);
        jsonNumber(w, "sramSizeCode", r.sramSizeCode);
        jsonBool(w, "sramSizeValid", r.sramSizeValid);
        jsonNumber(w, "sramSize", r.sramSize);
        jsonNumber(w, "regionCode", r.regionCode);
        jsonText(w, "region", r.regionName);
        jsonText(w, "video", r.videoStandard);
        jsonNumber(w, "maker", r.maker);
        jsonBool(w, "extendedHeader", r.extendedHeader);
        jsonText(w, "makerCode", r.makerCode);
        jsonText(w, "gameCode", r.gameCode);
        jsonBool(w, "expansionRamValid", r.expansionRamValid);
        jsonNumber(w, "expansionRam", r.expansionRam);
        jsonNumber(w, "version", r.version);
        jsonNumber(w, "checksum", r.checksum);
        jsonNumber(w, "complement", r.complement);
        jsonBool(w, "complementAgrees", (r.scores[r.placeIndex].points & PointComplement) != 0);
        jsonBool(w, "checksumOk", r.checksumOk);
        jsonNumber(w, "resetVector", r.resetVector);
        jsonNumber(w, "nmiVector", r.nmiVector);
        jsonNumber(w, "suggestedType", suggestedPageType(r));
        const RomNoticeText& notice = romNoticeText(r.notice);
        jsonText(w, "noticeChip", notice.chip);
        jsonText(w, "notice", notice.text);
    }
    jsonRaw(w, "}");
    if (w.used >= ReportTextSize) // cut short: the page shows no report rather than a broken one
        reportText[0] = '\0';
}

// The header report of the size bytes the page copied to imageBuffer(size).
PAGE_EXPORT(reportImage) const char* reportImage(uint32_t size) {
    uint8_t* bytes = imageBuffer(size);
    if (bytes == nullptr)
        return nullptr;
    report = HeaderReport{};
    RomMemoryImage image{bytes, size};
    RomByteSource source{size, readRomMemoryImage, &image};
    const bool chosen = reportRomHeader(source, report);
    writeReport(chosen);
    return reportText;
}

// A code in inputText: its kind, address and value.
PAGE_EXPORT(decodeCheat) bool decodeCheat() {
    return decodeCheatCode(inputText, cheat);
}

PAGE_EXPORT(cheatKind) uint32_t cheatKind() {
    return cheat.kind;
}

PAGE_EXPORT(cheatAddress) uint32_t cheatAddress() {
    return cheat.address;
}

PAGE_EXPORT(cheatValue) uint32_t cheatValue() {
    return cheat.value;
}

// "ADDRESS:VALUE" in inputText, encoded both ways.
PAGE_EXPORT(encodeCheatPair) bool encodeCheatPair() {
    if (!parseCheatPair(inputText, pairAddress, pairValue))
        return false;
    return encodeGameGenie(pairAddress, pairValue, gameGenieText) &&
           encodeProActionReplay(pairAddress, pairValue, actionReplayText);
}

PAGE_EXPORT(pairAddressValue) uint32_t pairAddressValue(uint32_t which) {
    return which == 0 ? pairAddress : pairValue;
}

PAGE_EXPORT(encodedCheat) const char* encodedCheat(uint32_t kind) {
    return kind == GameGenieCheat ? gameGenieText : actionReplayText;
}

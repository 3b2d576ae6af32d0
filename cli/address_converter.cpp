// One address through the engine: the typed text goes into the view's field of the chosen
// side, that side is forced so that a repeated address converts again, and the two labels
// (or the JSON record) become one result line. Touches the converter record and its output.
#include "cli/address_converter.h"

#include <cstring>

static const char* const romTypeNames[RomTypeCount] = {
    "lorom", "lorom-upper", "hirom", "exlorom", "exhirom", "zsnes-ram", "zsnes-vram",
};

const char* romTypeName(RomType type) {
    return type < RomTypeCount ? romTypeNames[type] : nullptr;
}

bool findRomType(const char* name, RomType* type) {
    for (uint32_t i = 0; i < RomTypeCount; i++) {
        if (strcmp(name, romTypeNames[i]) == 0) {
            *type = static_cast<RomType>(i);
            return true;
        }
    }
    return false;
}

void startAddressConverter(AddressConverter& converter, const ConvertSettings& settings,
                           OutputBuffer& out) {
    converter.settings = settings;
    converter.out = &out;
    converter.state.romType = settings.romType;
    converter.state.includeCopierHeader = settings.includeCopierHeader;
    converter.state.formatResults = settings.formatResults;
    converter.state.lastEdited = settings.from;
    converter.textLength = 0;
}

void beginAddress(AddressConverter& converter) {
    converter.textLength = 0;
    if (converter.settings.json) {
        outputText(*converter.out, "{\"input\":");
        beginJsonString(*converter.out, converter.inputWriter);
    }
}

void addAddressBytes(AddressConverter& converter, const char* bytes, size_t count) {
    const size_t room = DisplayTextSize - 1 - converter.textLength;
    const size_t kept = count < room ? count : room;
    memcpy(converter.text + converter.textLength, bytes, kept);
    converter.textLength += kept;
    if (converter.settings.json)
        writeJsonBytes(*converter.out, converter.inputWriter, bytes, count);
}

// Where the caption of a label ends: at its line break.
static size_t captionLength(const char* label) {
    const char* lineBreak = strstr(label, "\r\n");
    return lineBreak != nullptr ? static_cast<size_t>(lineBreak - label) : strlen(label);
}

// "Caption $BB:OOOO": the label on one line.
static void writeLabelLine(OutputBuffer& out, const char* label) {
    const size_t caption = captionLength(label);
    outputBytes(out, label, caption);
    if (label[caption] != '\0') {
        outputChar(out, ' ');
        outputText(out, label + caption + 2);
    }
}

static void writeJsonCaption(OutputBuffer& out, const char* key, const char* label) {
    outputText(out, key);
    JsonStringWriter writer;
    beginJsonString(out, writer);
    writeJsonBytes(out, writer, label, captionLength(label));
    endJsonString(out, writer);
}

static void writeJsonResult(AddressConverter& converter) {
    OutputBuffer& out = *converter.out;
    const ConverterState& state = converter.state;
    const CliView& view = converter.view;
    const bool fromSnes = converter.settings.from == SnesSide;
    endJsonString(out, converter.inputWriter);
    outputText(out, fromSnes ? ",\"from\":\"snes\",\"type\":" : ",\"from\":\"pc\",\"type\":");
    writeJsonString(out, romTypeName(state.romType));
    outputText(out, state.includeCopierHeader ? ",\"header\":true,\"snes\":"
                                              : ",\"header\":false,\"snes\":");
    outputDecimal(out, state.snesAddress);
    outputText(out, ",\"pc\":");
    outputDecimal(out, state.pcAddress);
    outputText(out, ",\"value\":");
    writeJsonString(out, view.field(fromSnes ? PcSide : SnesSide));
    writeJsonCaption(out, ",\"snesCaption\":", view.label(SnesSide));
    writeJsonCaption(out, ",\"pcCaption\":", view.label(PcSide));
    outputBytes(out, "}\n", 2);
}

static void writePlainResult(AddressConverter& converter) {
    OutputBuffer& out = *converter.out;
    const EditedSide from = converter.settings.from;
    writeLabelLine(out, converter.view.label(from));
    outputBytes(out, " -> ", 4);
    writeLabelLine(out, converter.view.label(from == SnesSide ? PcSide : SnesSide));
    outputChar(out, '\n');
}

void endAddress(AddressConverter& converter) {
    ConverterState& state = converter.state;
    const EditedSide from = converter.settings.from;
    converter.view.typeField(from, converter.text, converter.textLength);
    // Forced, so that an address equal to the one before converts again.
    if (from == SnesSide) {
        state.snesAddress = ForceConversion;
        convertFromSnes(state, converter.view);
    } else {
        state.pcAddress = ForceConversion;
        convertFromPc(state, converter.view);
    }
    if (converter.settings.json)
        writeJsonResult(converter);
    else
        writePlainResult(converter);
}

void convertAddressText(AddressConverter& converter, const char* text) {
    beginAddress(converter);
    addAddressBytes(converter, text, strlen(text));
    endAddress(converter);
}

// A ConverterView for tests: it keeps both fields and labels, logs every call in order and,
// like the window's edit controls, runs the opposite conversion from inside setFieldText.
#pragma once

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "engine/engine.h"

inline const char* sideName(EditedSide side) {
    return side == SnesSide ? "snes" : "pc";
}

// "$BB:OOOO", the address line of a label.
inline std::string bankForm(uint32_t value) {
    char text[16];
    snprintf(text, sizeof text, "$%02X:%04X", value >> 16, value & 0xFFFF);
    return text;
}

inline std::string label(const char* caption, uint32_t value) {
    return std::string(caption) + "\r\n" + bankForm(value);
}

// A new window forces both sides, so that its first conversion runs whatever it reads.
inline void forceBothSides(ConverterState& state) {
    state.snesAddress = ForceConversion;
    state.pcAddress = ForceConversion;
}

class RecordingView final : public ConverterView {
  public:
    explicit RecordingView(ConverterState& state) : state_(state) {}

    std::string field[2];
    std::string labelText[2];
    int arrowFrom = -1;
    std::vector<std::string> log;
    bool reenter = true; // forward every field change, as an edit control does

    // The user edits a field: it changes, and the window runs that side's conversion.
    void type(EditedSide side, const char* text) {
        field[side] = text;
        runConversion(side);
    }

    void fieldText(EditedSide side, char* dest) override {
        log.push_back(std::string("fieldText ") + sideName(side));
        const size_t length =
            field[side].size() < FieldReadSize - 1 ? field[side].size() : FieldReadSize - 1;
        memcpy(dest, field[side].data(), length);
        dest[length] = '\0';
    }
    void setFieldText(EditedSide side, const char* text) override {
        log.push_back(std::string("setFieldText ") + sideName(side) + " " + text);
        field[side] = text;
        if (reenter)
            runConversion(side);
    }
    void setLabelText(EditedSide side, const char* text) override {
        log.push_back(std::string("setLabelText ") + sideName(side) + " " + text);
        labelText[side] = text;
    }
    void showArrow(EditedSide from) override {
        log.push_back(std::string("showArrow ") + sideName(from));
        arrowFrom = from;
    }

  private:
    void runConversion(EditedSide side) {
        if (side == SnesSide)
            convertFromSnes(state_, *this);
        else
            convertFromPc(state_, *this);
    }
    ConverterState& state_;
};

// zorvane-cli's ConverterView: two fields and two labels held in fixed buffers. Like the
// window's edit controls, writing a field runs that side's conversion before it returns.
#pragma once

#include <cstddef>

#include "engine/engine.h"

class CliView final : public ConverterView {
  public:
    explicit CliView(ConverterState& state) : state_(state) {}

    // The text typed into a field, cut to what a field holds.
    void typeField(EditedSide side, const char* bytes, size_t count);
    const char* field(EditedSide side) const { return fields_[index(side)]; }
    const char* label(EditedSide side) const { return labels_[index(side)]; }

    void fieldText(EditedSide side, char* dest) override;
    void setFieldText(EditedSide side, const char* text) override;
    void setLabelText(EditedSide side, const char* text) override;
    void showArrow(EditedSide) override {}

  private:
    static int index(EditedSide side) { return side == PcSide ? 1 : 0; }
    ConverterState& state_;
    char fields_[2][DisplayTextSize] = {};
    char labels_[2][DisplayTextSize] = {};
};

// Which field and label serve which side, and the engine's view of a main window's
// controls. Reads windowState.roles at every call, so a swap of sides takes effect at once.
#pragma once

#include <windows.h>

#include "engine/engine.h"

// Fills windowState.roles from windowState.pcOnLeft.
void assignControlRoles();

// The input field serving a side under the current roles.
int editIdForSide(EditedSide side);

// ConverterView on the controls of one main window, through the text bridge.
class WindowView final : public ConverterView {
  public:
    explicit WindowView(HWND window) : window_(window) {}
    void fieldText(EditedSide side, char* dest) override;
    void setFieldText(EditedSide side, const char* text) override;
    void setLabelText(EditedSide side, const char* text) override;
    void showArrow(EditedSide from) override;

  private:
    HWND window_;
};

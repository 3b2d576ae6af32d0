// Control roles and WindowView: the mapping of the SNES and PC sides onto the left and
// right controls, and the engine's view of a window. Touches windowState.roles and the
// controls of the window a view is bound to.
#include "ui/control_roles.h"

#include "resources/resource.h"
#include "text/window_calls.h"
#include "ui/window_state.h"

static const char ArrowRight[] = ">";
static const char ArrowLeft[] = "<";

void assignControlRoles() {
    ControlRoles& roles = windowState.roles;
    if (windowState.pcOnLeft) {
        roles.snesEditId = IDC_EDIT_RIGHT;
        roles.snesLabelId = IDC_LABEL_RIGHT;
        roles.pcEditId = IDC_EDIT_LEFT;
        roles.pcLabelId = IDC_LABEL_LEFT;
        roles.arrowFromSnes = ArrowLeft;
        roles.arrowFromPc = ArrowRight;
    } else {
        roles.snesEditId = IDC_EDIT_LEFT;
        roles.snesLabelId = IDC_LABEL_LEFT;
        roles.pcEditId = IDC_EDIT_RIGHT;
        roles.pcLabelId = IDC_LABEL_RIGHT;
        roles.arrowFromSnes = ArrowRight;
        roles.arrowFromPc = ArrowLeft;
    }
}

int editIdForSide(EditedSide side) {
    return side == PcSide ? windowState.roles.pcEditId : windowState.roles.snesEditId;
}

static int labelIdForSide(EditedSide side) {
    return side == PcSide ? windowState.roles.pcLabelId : windowState.roles.snesLabelId;
}

void WindowView::fieldText(EditedSide side, char* dest) {
    dest[0] = '\0';
    GetWindowTextUtf8(GetDlgItem(window_, editIdForSide(side)), dest);
}

void WindowView::setFieldText(EditedSide side, const char* text) {
    SetWindowTextUtf8(GetDlgItem(window_, editIdForSide(side)), text);
}

void WindowView::setLabelText(EditedSide side, const char* text) {
    SetWindowTextUtf8(GetDlgItem(window_, labelIdForSide(side)), text);
}

void WindowView::showArrow(EditedSide from) {
    const ControlRoles& roles = windowState.roles;
    SetWindowTextUtf8(GetDlgItem(window_, IDC_ARROW_TEXT),
                      from == PcSide ? roles.arrowFromPc : roles.arrowFromSnes);
}

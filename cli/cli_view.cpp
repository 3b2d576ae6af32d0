// zorvane-cli's ConverterView: its field and label buffers and the re-entry into the engine
// when a field is written. Touches only its own buffers and, through the engine, the state
// it was given.
#include "cli/cli_view.h"

#include <cstring>

static void copyBounded(char* dest, size_t size, const char* bytes, size_t count) {
    const size_t kept = count < size - 1 ? count : size - 1;
    memcpy(dest, bytes, kept);
    dest[kept] = '\0';
}

void CliView::typeField(EditedSide side, const char* bytes, size_t count) {
    copyBounded(fields_[index(side)], DisplayTextSize, bytes, count);
}

void CliView::fieldText(EditedSide side, char* dest) {
    const char* text = fields_[index(side)];
    copyBounded(dest, FieldReadSize, text, strlen(text));
}

void CliView::setFieldText(EditedSide side, const char* text) {
    copyBounded(fields_[index(side)], DisplayTextSize, text, strlen(text));
    // The field reports its change at once, as an edit control does.
    if (side == SnesSide)
        convertFromSnes(state_, *this);
    else
        convertFromPc(state_, *this);
}

void CliView::setLabelText(EditedSide side, const char* text) {
    copyBounded(labels_[index(side)], DisplayTextSize, text, strlen(text));
}

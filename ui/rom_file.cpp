// The platform side of ROM inspection: the open-file dialog that fills romPath, the
// stream in romFile while an image is inspected, and the message boxes. Owns romPath,
// romFile, RomFileFilter and the dialog record; sets converterState.romType and
// includeCopierHeader. Never writes a file and never keeps one open.
#include "ui/rom_file.h"

#include <commdlg.h>
#include <cstdio>

#include "engine/engine.h"
#include "rom/detection_messages.h"
#include "rom/rom_detect.h"
#include "rom/byte_source.h"
#include "text/dialog_library.h"
#include "text/file_calls.h"
#include "text/open_dialog.h"
#include "text/window_calls.h"

char romPath[RomPathSize];
FILE* romFile;
// Two entries, description then patterns; the literal's own terminator ends the list.
const char RomFileFilter[] = "SNES ROM Image Files (*.smc,*.sfc)\0*.smc;*.sfc\0"
                             "All Files (*.*)\0*.*\0";

namespace {

// Explorer style, only an existing file, no read-only check box.
constexpr DWORD RomDialogFlags = OFN_EXPLORER | OFN_FILEMUSTEXIST | OFN_HIDEREADONLY;
constexpr uint32_t DialogErrorTextSize = 256;

OPENFILENAMEA romDialog; // cleared and filled anew by every chooseRomFile

} // namespace

uint32_t chooseRomFile(HWND window, char* path, const char* filter, const char* defaultExtension) {
    char currentDirectory[RomPathSize];
    currentDirectory[0] = '\0';
    GetCurrentDirectoryUtf8(RomPathSize, currentDirectory); // stays empty when it fails

    ZeroMemory(&romDialog, sizeof romDialog);
    romDialog.lStructSize = sizeof romDialog;
    romDialog.hwndOwner = window;
    romDialog.lpstrFilter = filter;
    romDialog.lpstrFile = path;
    romDialog.nMaxFile = RomPathSize;
    romDialog.lpstrInitialDir = currentDirectory;
    romDialog.Flags = RomDialogFlags;
    romDialog.lpstrDefExt = defaultExtension;

    BOOL chosen = GetOpenFileNameUtf8(&romDialog);
    romDialog.lpstrInitialDir = nullptr; // the buffer ends with this call
    if (chosen) {
        return (static_cast<uint32_t>(romDialog.nFileExtension) << 16) | romDialog.nFileOffset;
    }

    // Zero: a cancel, or a path too long for romPath that the wrapper has reported already.
    DWORD code = DialogExtendedError();
    if (code == 0) {
        return 0;
    }
    char text[DialogErrorTextSize];
    if (code == FNERR_BUFFERTOOSMALL) {
        snprintf(text, sizeof text, "%s", PathTooLongText);
    } else {
        snprintf(text, sizeof text, "Error Code %lX", static_cast<unsigned long>(code));
    }
    MessageBoxUtf8(window, text, DialogErrorCaption, MB_ICONINFORMATION);
    return 0;
}

void autoDetectRomType(HWND window) {
    if (romFile) {
        fclose(romFile);
        romFile = nullptr;
    }
    romFile = OpenFileUtf8(romPath, "rb");
    if (!romFile) {
        MessageBoxUtf8(window, CannotOpenRomText, CannotOpenRomCaption, MB_ICONEXCLAMATION);
        return;
    }
    detectRomMapping(window);
    fclose(romFile);
    romFile = nullptr;
}

void detectRomMapping(HWND window) {
    // A stream without a usable status (a directory, a device) is no image: treated as
    // a file that did not open, so nothing changes.
    RomByteSource source;
    if (!romStreamSource(romFile, source)) {
        MessageBoxUtf8(window, CannotOpenRomText, CannotOpenRomCaption, MB_ICONEXCLAMATION);
        return;
    }

    RomDetection outcome;
    bool found = detectRomOutcome(source, outcome);
    // The header flag follows the size even when no header is found.
    converterState.includeCopierHeader = outcome.copierHeader;
    if (!found) {
        MessageBoxUtf8(window, UnknownFormatText, UnknownFormatCaption, MB_ICONEXCLAMATION);
        return;
    }

    converterState.romType = outcome.romType;
    const RomNoticeText& notice = romNoticeText(outcome.notice);
    if (notice.caption) {
        MessageBoxUtf8(window, notice.text, notice.caption, MB_ICONINFORMATION);
    }
}

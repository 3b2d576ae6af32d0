// Choosing an image file and detecting its mapping on the platform: the open-file
// dialog, the file stream, and the message boxes. Windows only. The decision itself
// lives in the platform-free detection (rom/).
#pragma once

#include <windows.h>
#include <cstdint>
#include <cstdio>

constexpr uint32_t RomPathSize = 8192;

extern char romPath[RomPathSize];  // UTF-8 path of the image chosen last; not persisted
extern const char RomFileFilter[]; // description/pattern pairs ended by an empty string
extern FILE* romFile;              // the image while it is inspected; null otherwise

// Non-zero when a file was chosen: extension offset << 16 | file-name offset (UTF-8 bytes).
// path is a buffer of RomPathSize bytes; its text is the dialog's initial file name.
uint32_t chooseRomFile(HWND window, char* path, const char* filter, const char* defaultExtension);
// Sets converterState.romType and includeCopierHeader from romPath, or shows why not.
void autoDetectRomType(HWND window);
// The detection on the stream in romFile, with its boxes; autoDetectRomType's step.
void detectRomMapping(HWND window);

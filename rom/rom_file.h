// Choosing an image file and detecting its mapping on the platform: the open-file
// dialog, the file stream, and the message boxes. Windows only. The decision itself
// lives in the platform-free detection core.
#pragma once

#include <windows.h>
#include <cstdint>

constexpr uint32_t RomPathSize = 8192;

extern char romPath[RomPathSize]; // UTF-8 path of the image chosen last; not persisted
extern const char RomFileFilter[];  // description/pattern pairs ended by an empty string

// Non-zero when a file was chosen: extension offset << 16 | file-name offset (UTF-8 bytes).
uint32_t chooseRomFile(HWND window, char* path, const char* filter, const char* defaultExtension);
// Sets converterState.romType and includeCopierHeader from romPath, or shows why not.
void autoDetectRomType(HWND window);

// Loading and saving the options, mapping type, layout, position and last input in the
// per-user registry key. Windows only; the packing of the stored word is platform-free.
#pragma once

#include "settings/window_settings.h"

extern const char SettingsKeyPath[]; // "Software\Quillfen\Zorvane\Settings" under HKCU

// Fills converterState and the window's stored fields; never fails the program.
void loadSettings(WindowSettings& window);
// Writes "Options", "X", "Y", "LastConversion", in that order.
void saveSettings(const WindowSettings& window);

// Loading and saving the options, mapping type, layout, position and last input in the
// per-user registry key. Windows only; the packing of the stored word is platform-free.
#pragma once

extern const char SettingsKeyPath[]; // "Software\Quillfen\Zorvane\Settings" under HKCU

void loadSettings(); // fills converterState and windowState; never fails the program
void saveSettings(); // writes "Options", "X", "Y", "LastConversion", in that order

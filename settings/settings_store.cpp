// Loading and saving the settings in the per-user key: the options word, the window
// position and the last input. Reads and writes converterState and the window's stored
// fields it is given, and reaches the registry only through the UTF-8 wrappers. Loading
// never fails the program.
#include "settings/settings_store.h"

#include <windows.h>
#include <cstring>

#include "engine/engine.h"
#include "settings/options_word.h"
#include "text/registry_calls.h"

const char SettingsKeyPath[] = "Software\\Quillfen\\Zorvane\\Settings";

namespace {

constexpr REGSAM SettingsAccess = KEY_READ | KEY_WRITE;
constexpr DWORD StoredDwordSize = 4;
constexpr DWORD LastInputQuerySize = DisplayTextSize - 1; // a longer text is not loaded

const char OptionsValue[] = "Options";
const char LeftValue[] = "X";
const char TopValue[] = "Y";
const char LastInputValue[] = "LastConversion";

// Opens the key, creating it when missing, for reading and writing.
bool openSettingsKey(HKEY& key) {
    DWORD disposition = 0;
    return RegCreateKeyExUtf8(HKEY_CURRENT_USER, SettingsKeyPath, 0, "", 0, SettingsAccess, nullptr,
                              &key, &disposition) == ERROR_SUCCESS;
}

// A stored REG_DWORD of at most 4 bytes; missing bytes of a shorter one count as zero.
// A missing value, another type or more than 4 bytes is unreadable.
bool queryStoredDword(HKEY key, const char* name, uint32_t& value) {
    BYTE bytes[StoredDwordSize] = {};
    DWORD type = REG_NONE;
    DWORD size = StoredDwordSize;
    if (RegQueryValueExUtf8(key, name, nullptr, &type, bytes, &size) != ERROR_SUCCESS) {
        return false;
    }
    if (type != REG_DWORD || size > StoredDwordSize) {
        return false;
    }
    value = storedDword(bytes, size);
    return true;
}

void setStoredDword(HKEY key, const char* name, uint32_t value) {
    BYTE bytes[StoredDwordSize];
    for (DWORD i = 0; i < StoredDwordSize; ++i) {
        bytes[i] = static_cast<BYTE>(value >> (8 * i)); // little-endian on every platform
    }
    RegSetValueExUtf8(key, name, 0, REG_DWORD, bytes, StoredDwordSize);
}

StoredOptions currentOptions(const WindowSettings& window) {
    StoredOptions options;
    options.includeCopierHeader = converterState.includeCopierHeader;
    options.topMost = window.topMost;
    options.formatResults = converterState.formatResults;
    options.lastEdited = converterState.lastEdited;
    options.pcOnLeft = window.pcOnLeft;
    options.layout = window.layout;
    options.romType = converterState.romType;
    return options;
}

void applyOptions(const StoredOptions& options, WindowSettings& window) {
    converterState.romType = static_cast<RomType>(options.romType);
    window.layout = static_cast<LayoutMode>(options.layout);
    converterState.includeCopierHeader = options.includeCopierHeader;
    window.topMost = options.topMost;
    converterState.formatResults = options.formatResults;
    converterState.lastEdited = options.lastEdited;
    window.pcOnLeft = options.pcOnLeft;
}

} // namespace

void loadSettings(WindowSettings& window) {
    HKEY key;
    if (!openSettingsKey(key)) {
        return;
    }

    uint32_t word = 0;
    if (queryStoredDword(key, OptionsValue, word)) {
        StoredOptions options = currentOptions(window);
        unpackOptionsWord(word, options);
        applyOptions(options, window);
    }

    uint32_t left = 0;
    if (queryStoredDword(key, LeftValue, left)) {
        window.windowLeft = static_cast<int32_t>(left);
    }
    uint32_t top = 0;
    if (queryStoredDword(key, TopValue, top)) {
        window.windowTop = static_cast<int32_t>(top);
        window.positionKnown = true;
    }

    // Read beside the field, so a value that does not load leaves lastInput as it was.
    char text[DisplayTextSize] = {};
    DWORD type = REG_NONE;
    DWORD size = LastInputQuerySize;
    if (RegQueryValueExUtf8(key, LastInputValue, nullptr, &type, reinterpret_cast<BYTE*>(text),
                            &size) == ERROR_SUCCESS &&
        type == REG_SZ) {
        text[DisplayTextSize - 1] = '\0';
        std::memcpy(window.lastInput, text, DisplayTextSize);
    }

    RegCloseKey(key);
}

void saveSettings(const WindowSettings& window) {
    HKEY key;
    if (!openSettingsKey(key)) {
        return;
    }

    uint32_t stored = 0;
    bool storedRead = queryStoredDword(key, OptionsValue, stored);
    setStoredDword(key, OptionsValue, packOptionsWord(currentOptions(window), storedRead, stored));
    setStoredDword(key, LeftValue, static_cast<uint32_t>(window.windowLeft));
    setStoredDword(key, TopValue, static_cast<uint32_t>(window.windowTop));

    // Bounded by the field, so a text that filled all 256 bytes still stores terminated.
    DWORD length = 0;
    while (length < DisplayTextSize - 1 && window.lastInput[length] != '\0') {
        ++length;
    }
    RegSetValueExUtf8(key, LastInputValue, 0, REG_SZ,
                      reinterpret_cast<const BYTE*>(window.lastInput), length + 1);

    RegCloseKey(key);
}

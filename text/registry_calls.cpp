// UTF-8 wrappers of the registry calls. String values are converted both ways and their sizes
// translated: callers state and receive them in UTF-8 bytes, whatever the platform counts in.
// Every working copy is released before a wrapper returns. Touches the text pool, the C heap
// and the registry.
#include "text/registry_calls.h"

#include "text/text_convert.h"
#include "text/text_forms.h"

#include <cstdlib>
#include <cstring>

namespace {

bool isStringType(DWORD type) {
    return type == REG_SZ || type == REG_EXPAND_SZ || type == REG_MULTI_SZ;
}

// A subkey's or a value's name in the form of the calls in use, a pooled conversion; the
// other form stays null, and so does a null name.
struct PlatformName {
    WideChar* wide;
    char* ansi;
};

// False when a name was given but did not convert; the caller releases it either way.
bool convertName(const char* name, PlatformName& converted) {
    converted = PlatformName{nullptr, nullptr};
    if (UseWideCalls) {
        converted.wide = Utf8ToWide(name);
    } else {
        converted.ansi = Utf8ToAnsi(name);
    }
    return !name || converted.wide || converted.ansi;
}

void releaseName(PlatformName& name) {
    ReleaseWide(name.wide);
    ReleaseNarrow(name.ansi);
}

LSTATUS setValue(HKEY key, const PlatformName& name, DWORD reserved, DWORD type, const BYTE* data,
                 DWORD size) {
    return UseWideCalls ? RegSetValueExW(key, name.wide, reserved, type, data, size)
                        : RegSetValueExA(key, name.ansi, reserved, type, data, size);
}

LSTATUS queryValue(HKEY key, const PlatformName& name, DWORD* reserved, DWORD* type, BYTE* data,
                   DWORD* size) {
    return UseWideCalls ? RegQueryValueExW(key, name.wide, reserved, type, data, size)
                        : RegQueryValueExA(key, name.ansi, reserved, type, data, size);
}

// A NUL-ended UTF-8 text stored as REG_SZ in the platform's form, its terminator counted.
template <typename Form>
LSTATUS setConvertedText(HKEY key, const PlatformName& name, const char* text) {
    uint32_t converted = 0;
    typename Form::Element* platform = Form::convert(text, &converted);
    LSTATUS status = ERROR_NOT_ENOUGH_MEMORY;
    if (platform) {
        status = setValue(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(platform),
                          converted * sizeof(typename Form::Element));
    }
    free(platform);
    return status;
}

// The caller's REG_SZ data up to its first NUL, whatever size it gave: copied with two
// terminators, so that a text given without one still ends.
LSTATUS setTextValue(HKEY key, const PlatformName& name, const BYTE* data, DWORD size) {
    char* copy = static_cast<char*>(malloc(size_t(size) + 2));
    if (!copy) {
        return ERROR_NOT_ENOUGH_MEMORY;
    }
    if (data) {
        memcpy(copy, data, size);
    } else {
        copy[0] = 0;
    }
    copy[size] = 0;
    copy[size + 1] = 0;
    const LSTATUS status = UseWideCalls ? setConvertedText<WideForm>(key, name, copy)
                                        : setConvertedText<AnsiForm>(key, name, copy);
    free(copy);
    return status;
}

// A string value as the platform gave it, `elements` long, into UTF-8 on the heap. The block
// has room for two terminators past that; a REG_MULTI_SZ list keeps its inner ones.
template <typename Form>
char* storedTextToUtf8(BYTE* platform, uint32_t elements, DWORD valueType, uint32_t* utf8Size) {
    typedef typename Form::Element Element;
    Element* text = reinterpret_cast<Element*>(platform);
    text[elements] = 0;
    if (valueType != REG_MULTI_SZ) {
        return Form::convertBack(text, utf8Size);
    }
    text[elements + 1] = 0;
    Element* packed = Form::packList(text);
    char* utf8 = Form::convertBack(packed, utf8Size);
    UnpackMultiString(utf8);
    free(packed);
    return utf8;
}

// A string value of `needed` platform bytes, read whole and handed over as UTF-8: *size is the
// caller's capacity going in and the UTF-8 size (terminator included) coming out, and data is
// never filled in part.
LSTATUS queryTextValue(HKEY key, const PlatformName& name, DWORD valueType, DWORD needed,
                       DWORD* type, BYTE* data, DWORD* size) {
    const size_t element = UseWideCalls ? sizeof(WideChar) : 1;
    const uint64_t capacity = data ? *size : 0;
    uint64_t bytes = (capacity + 2) * element;
    if (bytes < needed) {
        bytes = needed;
    }
    // Room for two terminators past what the platform may fill, so a value stored without
    // its terminator keeps its last character.
    BYTE* platform = bytes <= MAXDWORD ? static_cast<BYTE*>(malloc(bytes + 2 * element)) : nullptr;
    if (!platform) {
        return ERROR_NOT_ENOUGH_MEMORY;
    }
    DWORD got = static_cast<DWORD>(bytes);
    LSTATUS status = queryValue(key, name, nullptr, type, platform, &got);
    if (status != ERROR_SUCCESS) {
        *size = got;
        free(platform);
        return status;
    }
    const uint32_t elements = static_cast<uint32_t>(got / element);
    uint32_t utf8Size = 0;
    char* utf8 = UseWideCalls
                     ? storedTextToUtf8<WideForm>(platform, elements, valueType, &utf8Size)
                     : storedTextToUtf8<AnsiForm>(platform, elements, valueType, &utf8Size);
    if (data) {
        if (utf8Size > capacity) {
            status = ERROR_MORE_DATA;
        } else if (utf8) {
            memcpy(data, utf8, utf8Size);
        }
    }
    if (!utf8) {
        status = ERROR_NOT_ENOUGH_MEMORY;
    }
    *size = utf8Size;
    free(utf8);
    free(platform);
    return status;
}

} // namespace

LSTATUS RegCreateKeyExUtf8(HKEY root, const char* subkey, DWORD reserved, const char* keyClass,
                           DWORD options, REGSAM access, const SECURITY_ATTRIBUTES* security,
                           HKEY* key, DWORD* disposition) {
    SECURITY_ATTRIBUTES* attributes = const_cast<SECURITY_ATTRIBUTES*>(security);
    PlatformName subkeyName;
    const bool converted = convertName(subkey, subkeyName);
    LSTATUS status = ERROR_NOT_ENOUGH_MEMORY;
    if (UseWideCalls) {
        WideChar* wideClass = Utf8ToWideHeap(keyClass, nullptr);
        if (converted) {
            status = RegCreateKeyExW(root, subkeyName.wide, reserved, wideClass, options, access,
                                     attributes, key, disposition);
        }
        free(wideClass);
    } else {
        char* ansiClass = Utf8ToAnsiHeap(keyClass, nullptr);
        if (converted) {
            status = RegCreateKeyExA(root, subkeyName.ansi, reserved, ansiClass, options, access,
                                     attributes, key, disposition);
        }
        free(ansiClass);
    }
    releaseName(subkeyName);
    return status;
}

// Only REG_SZ is converted: the text up to its first NUL, stored with exactly one terminator
// whatever size the caller gave. Other types pass as raw bytes.
LSTATUS RegSetValueExUtf8(HKEY key, const char* name, DWORD reserved, DWORD type, const BYTE* data,
                          DWORD size) {
    PlatformName valueName;
    LSTATUS status = ERROR_NOT_ENOUGH_MEMORY; // no platform call without the value's name
    if (convertName(name, valueName)) {
        status = type == REG_SZ ? setTextValue(key, valueName, data, size)
                                : setValue(key, valueName, reserved, type, data, size);
    }
    releaseName(valueName);
    return status;
}

// String values: the caller's size is a capacity in UTF-8 bytes going in and the value's
// UTF-8 size (terminator included) coming out; data is never copied in part.
LSTATUS RegQueryValueExUtf8(HKEY key, const char* name, DWORD* reserved, DWORD* type, BYTE* data,
                            DWORD* size) {
    PlatformName valueName;
    if (!convertName(name, valueName)) {
        releaseName(valueName);
        return ERROR_NOT_ENOUGH_MEMORY;
    }
    // First the value's type and platform size alone.
    DWORD valueType = 0;
    DWORD needed = 0;
    LSTATUS status = queryValue(key, valueName, nullptr, &valueType, nullptr, &needed);
    if (status != ERROR_SUCCESS || !size) {
        if (type) {
            *type = valueType;
        }
    } else if (!isStringType(valueType)) {
        status = queryValue(key, valueName, reserved, type, data, size);
    } else {
        status = queryTextValue(key, valueName, valueType, needed, type, data, size);
    }
    releaseName(valueName);
    return status;
}

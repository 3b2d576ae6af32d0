// UTF-8 wrappers of the current-directory, registry and open-file-dialog calls. They
// translate sizes as well as texts: callers state and receive sizes and text positions in
// UTF-8 bytes, whatever the platform counts in. Every working copy is released before a
// wrapper returns. Touches the text pool, the C heap, the registry, the kernel's
// directory call and the common dialogs.
#include "text/file_calls.h"

#include "text/text_convert.h"
#include "text/window_calls.h"

#include <cstdlib>
#include <cstring>

namespace {

constexpr uint32_t MultiSelectFlags = OFN_ALLOWMULTISELECT | OFN_EXPLORER;
constexpr uintptr_t LargestResourceNumber = 0xFFFF;

bool isStringType(DWORD type) {
    return type == REG_SZ || type == REG_EXPAND_SZ || type == REG_MULTI_SZ;
}

// The object names (paths, subkeys, value names): pooled conversions. A null name stays
// null; `failed` reports a name that was given but did not convert.
WideChar* wideName(const char* name, bool& failed) {
    WideChar* converted = Utf8ToWide(name);
    failed = name && !converted;
    return converted;
}

char* ansiName(const char* name, bool& failed) {
    char* converted = Utf8ToAnsi(name);
    failed = name && !converted;
    return converted;
}

} // namespace

uint32_t GetCurrentDirectoryUtf8(uint32_t size, char* buffer) {
    if (!buffer) {
        return 0;
    }
    if (size > 0) {
        buffer[0] = 0;
    }
    uint32_t length = 0;
    char* utf8;
    if (UseWideCalls) {
        DWORD needed = GetCurrentDirectoryW(0, nullptr);
        if (needed == 0) {
            return 0;
        }
        WideChar* read;
        if (!WideScratchBusy && needed <= ScratchCapacity) {
            WideScratchBusy = 1;
            read = WideScratch;
        } else {
            read = static_cast<WideChar*>(malloc(needed * sizeof(WideChar)));
            if (!read) {
                return 0;
            }
        }
        DWORD got = GetCurrentDirectoryW(needed, read);
        if (got == 0 || got >= needed) { // failed, or the directory grew in between
            ReleaseWide(read);
            return 0;
        }
        utf8 = WideToUtf8(read, &length);
        ReleaseWide(read);
    } else {
        DWORD needed = GetCurrentDirectoryA(0, nullptr);
        if (needed == 0) {
            return 0;
        }
        char* read;
        if (!AnsiScratchBusy && needed <= ScratchCapacity) {
            AnsiScratchBusy = 1;
            read = AnsiScratch;
        } else {
            read = static_cast<char*>(malloc(needed));
            if (!read) {
                return 0;
            }
        }
        DWORD got = GetCurrentDirectoryA(needed, read);
        if (got == 0 || got >= needed) {
            ReleaseNarrow(read);
            return 0;
        }
        utf8 = AnsiToUtf8(read, &length);
        ReleaseNarrow(read);
    }
    if (!utf8) {
        return 0;
    }
    if (length > size) {
        ReleaseNarrow(utf8);
        return length;
    }
    memcpy(buffer, utf8, length);
    ReleaseNarrow(utf8);
    return length - 1;
}

LSTATUS RegCreateKeyExUtf8(HKEY root, const char* subkey, DWORD reserved, const char* keyClass,
                           DWORD options, REGSAM access, const SECURITY_ATTRIBUTES* security,
                           HKEY* key, DWORD* disposition) {
    SECURITY_ATTRIBUTES* attributes = const_cast<SECURITY_ATTRIBUTES*>(security);
    bool failed;
    LSTATUS status = ErrorNotEnoughMemory;
    if (UseWideCalls) {
        WideChar* wideSubkey = wideName(subkey, failed);
        WideChar* wideClass = Utf8ToWideHeap(keyClass, nullptr);
        if (!failed) {
            status = RegCreateKeyExW(root, wideSubkey, reserved, wideClass, options, access,
                                     attributes, key, disposition);
        }
        ReleaseWide(wideSubkey);
        free(wideClass);
    } else {
        char* ansiSubkey = ansiName(subkey, failed);
        char* ansiClass = Utf8ToAnsiHeap(keyClass, nullptr);
        if (!failed) {
            status = RegCreateKeyExA(root, ansiSubkey, reserved, ansiClass, options, access,
                                     attributes, key, disposition);
        }
        ReleaseNarrow(ansiSubkey);
        free(ansiClass);
    }
    return status;
}

// Only REG_SZ is converted: the text up to its first NUL, stored with exactly one terminator
// whatever size the caller gave. Other types pass as raw bytes.
LSTATUS RegSetValueExUtf8(HKEY key, const char* name, DWORD reserved, DWORD type, const BYTE* data,
                          DWORD size) {
    bool failed;
    WideChar* wideValueName = nullptr;
    char* ansiValueName = nullptr;
    if (UseWideCalls) {
        wideValueName = wideName(name, failed);
    } else {
        ansiValueName = ansiName(name, failed);
    }
    LSTATUS status = ErrorNotEnoughMemory;
    if (failed) {
        // no platform call without the value's name
    } else if (type != REG_SZ) {
        status = UseWideCalls ? RegSetValueExW(key, wideValueName, reserved, type, data, size)
                              : RegSetValueExA(key, ansiValueName, reserved, type, data, size);
    } else {
        char* copy = static_cast<char*>(malloc(size_t(size) + 2));
        if (copy) {
            if (data) {
                memcpy(copy, data, size);
            } else {
                copy[0] = 0;
            }
            copy[size] = 0;
            copy[size + 1] = 0;
            uint32_t converted = 0;
            if (UseWideCalls) {
                WideChar* text = Utf8ToWideHeap(copy, &converted);
                if (text) {
                    status = RegSetValueExW(key, wideValueName, 0, REG_SZ,
                                            reinterpret_cast<const BYTE*>(text),
                                            converted * sizeof(WideChar));
                }
                free(text);
            } else {
                char* text = Utf8ToAnsiHeap(copy, &converted);
                if (text) {
                    status = RegSetValueExA(key, ansiValueName, 0, REG_SZ,
                                            reinterpret_cast<const BYTE*>(text), converted);
                }
                free(text);
            }
            free(copy);
        }
    }
    ReleaseWide(wideValueName);
    ReleaseNarrow(ansiValueName);
    return status;
}

// String values: the caller's size is a capacity in UTF-8 bytes going in and the value's
// UTF-8 size (terminator included) coming out; data is never copied in part.
LSTATUS RegQueryValueExUtf8(HKEY key, const char* name, DWORD* reserved, DWORD* type, BYTE* data,
                            DWORD* size) {
    bool failed;
    WideChar* wideValueName = nullptr;
    char* ansiValueName = nullptr;
    if (UseWideCalls) {
        wideValueName = wideName(name, failed);
    } else {
        ansiValueName = ansiName(name, failed);
    }
    if (failed) {
        ReleaseWide(wideValueName);
        ReleaseNarrow(ansiValueName);
        return ErrorNotEnoughMemory;
    }

    DWORD valueType = 0;
    DWORD needed = 0;
    LSTATUS status =
        UseWideCalls ? RegQueryValueExW(key, wideValueName, nullptr, &valueType, nullptr, &needed)
                     : RegQueryValueExA(key, ansiValueName, nullptr, &valueType, nullptr, &needed);
    if (status != ERROR_SUCCESS || !size) {
        if (type) {
            *type = valueType;
        }
    } else if (!isStringType(valueType)) {
        status = UseWideCalls ? RegQueryValueExW(key, wideValueName, reserved, type, data, size)
                              : RegQueryValueExA(key, ansiValueName, reserved, type, data, size);
    } else {
        const size_t element = UseWideCalls ? sizeof(WideChar) : 1;
        uint64_t capacity = data ? *size : 0;
        uint64_t bytes = (capacity + 2) * element;
        if (bytes < needed) {
            bytes = needed;
        }
        // Room for two terminators past what the platform may fill, so a value stored
        // without its terminator keeps its last character.
        BYTE* platform =
            bytes <= MAXDWORD ? static_cast<BYTE*>(malloc(bytes + 2 * element)) : nullptr;
        if (!platform) {
            status = ErrorNotEnoughMemory;
        } else {
            DWORD got = static_cast<DWORD>(bytes);
            status = UseWideCalls
                         ? RegQueryValueExW(key, wideValueName, nullptr, type, platform, &got)
                         : RegQueryValueExA(key, ansiValueName, nullptr, type, platform, &got);
            if (status != ERROR_SUCCESS) {
                *size = got;
            } else {
                uint32_t elements = static_cast<uint32_t>(got / element);
                uint32_t utf8Size = 0;
                char* utf8;
                if (UseWideCalls) {
                    WideChar* text = reinterpret_cast<WideChar*>(platform);
                    text[elements] = 0;
                    if (valueType == REG_MULTI_SZ) {
                        text[elements + 1] = 0;
                        WideChar* packed = PackMultiStringWide(text);
                        utf8 = WideToUtf8Heap(packed, &utf8Size);
                        UnpackMultiString(utf8);
                        free(packed);
                    } else {
                        utf8 = WideToUtf8Heap(text, &utf8Size);
                    }
                } else {
                    char* text = reinterpret_cast<char*>(platform);
                    text[elements] = 0;
                    if (valueType == REG_MULTI_SZ) {
                        text[elements + 1] = 0;
                        char* packed = PackMultiString(text);
                        utf8 = AnsiToUtf8Heap(packed, &utf8Size);
                        UnpackMultiString(utf8);
                        free(packed);
                    } else {
                        utf8 = AnsiToUtf8Heap(text, &utf8Size);
                    }
                }
                if (data) {
                    if (utf8Size > capacity) {
                        status = ErrorMoreData;
                    } else if (utf8) {
                        memcpy(data, utf8, utf8Size);
                    }
                }
                if (!utf8) {
                    status = ErrorNotEnoughMemory;
                }
                *size = utf8Size;
                free(utf8);
            }
            free(platform);
        }
    }
    ReleaseWide(wideValueName);
    ReleaseNarrow(ansiValueName);
    return status;
}

namespace {

// The two forms of the dialog differ only in their element type; these bind each to its
// record, conversions and call.
struct WideForm {
    typedef WideChar Element;
    typedef OPENFILENAMEW Record;
    static Element* convert(const char* text, uint32_t* length) {
        return Utf8ToWideHeap(text, length);
    }
    static char* convertBack(const Element* text, uint32_t* length) {
        return WideToUtf8Heap(text, length);
    }
    static Element* packList(const Element* list) { return PackMultiStringWide(list); }
    static Element* packPair(const Element* pair) { return PackStringPairWide(pair); }
    static BOOL run(Record* record) { return GetOpenFileNameW(record); }
};

struct AnsiForm {
    typedef char Element;
    typedef OPENFILENAMEA Record;
    static Element* convert(const char* text, uint32_t* length) {
        return Utf8ToAnsiHeap(text, length);
    }
    static char* convertBack(const Element* text, uint32_t* length) {
        return AnsiToUtf8Heap(text, length);
    }
    static Element* packList(const Element* list) { return PackMultiString(list); }
    static Element* packPair(const Element* pair) { return PackStringPair(pair); }
    static BOOL run(Record* record) { return GetOpenFileNameA(record); }
};

// Gives the dialog a buffer of at least `minimum` elements holding the converted text, plus
// one zeroed element past what it is told, so a list it returns always ends within the block.
template <typename Element>
Element* dialogBuffer(Element* converted, uint32_t length, uint32_t minimum, uint32_t& elements) {
    elements = length > minimum ? length : minimum;
    Element* block =
        static_cast<Element*>(realloc(converted, (size_t(elements) + 1) * sizeof(Element)));
    if (!block) {
        elements = length; // keep the converted block and its length
        return converted;
    }
    memset(block + length, 0, (size_t(elements) + 1 - length) * sizeof(Element));
    return block;
}

// Copies a converted-back result of `length` bytes into the caller's buffer of `capacity`
// bytes. Returns false when it was cut; a cut result keeps a terminator (two for a list).
bool copyBack(char* dest, uint32_t capacity, const char* result, uint32_t length,
              uint32_t terminators) {
    uint32_t n = length < capacity ? length : capacity;
    memcpy(dest, result, n);
    if (capacity >= length) {
        return true;
    }
    for (uint32_t i = 1; i <= terminators && i <= capacity; ++i) {
        dest[capacity - i] = 0;
    }
    return false;
}

template <typename Form> BOOL runOpenDialog(OPENFILENAMEA* record) {
    typedef typename Form::Element Element;
    typename Form::Record copy;
    static_assert(sizeof(copy) == sizeof(*record), "same record in both forms");
    memcpy(&copy, record, sizeof(copy));

    Element* filter = nullptr;
    if (record->lpstrFilter) {
        char* packed = PackMultiString(record->lpstrFilter);
        filter = Form::convert(packed, nullptr);
        UnpackMultiString(filter);
        free(packed);
    }
    copy.lpstrFilter = filter;

    Element* customFilter = nullptr;
    uint32_t customElements = 0;
    if (record->lpstrCustomFilter) {
        char* packed = PackStringPair(record->lpstrCustomFilter);
        uint32_t length = 0;
        customFilter = Form::convert(packed, &length);
        UnpackMultiString(customFilter);
        free(packed);
        if (customFilter) {
            customFilter =
                dialogBuffer(customFilter, length, record->nMaxCustFilter, customElements);
        }
    }
    copy.lpstrCustomFilter = customFilter;
    copy.nMaxCustFilter = customElements;

    Element* file = nullptr;
    uint32_t fileElements = 0;
    if (record->lpstrFile) {
        uint32_t length = 0;
        file = Form::convert(record->lpstrFile, &length);
        if (file) {
            file = dialogBuffer(file, length, record->nMaxFile, fileElements);
        }
    }
    copy.lpstrFile = file;
    copy.nMaxFile = fileElements;

    Element* fileTitle = nullptr;
    if (record->lpstrFileTitle) {
        fileTitle =
            static_cast<Element*>(calloc(size_t(record->nMaxFileTitle) + 1, sizeof(Element)));
    }
    copy.lpstrFileTitle = fileTitle;

    Element* initialDir = Form::convert(record->lpstrInitialDir, nullptr);
    Element* title = Form::convert(record->lpstrTitle, nullptr);
    Element* defaultExtension = Form::convert(record->lpstrDefExt, nullptr);
    copy.lpstrInitialDir = initialDir;
    copy.lpstrTitle = title;
    copy.lpstrDefExt = defaultExtension;

    Element* templateName = nullptr;
    if ((record->Flags & OFN_ENABLETEMPLATE) &&
        reinterpret_cast<uintptr_t>(record->lpTemplateName) > LargestResourceNumber) {
        templateName = Form::convert(record->lpTemplateName, nullptr);
        copy.lpTemplateName = templateName;
    } else {
        copy.lpTemplateName = reinterpret_cast<const Element*>(record->lpTemplateName);
    }

    BOOL result = Form::run(&copy);
    if (result) {
        bool fits = true;
        bool lost = false;
        if (record->lpstrCustomFilter && customFilter) {
            Element* packed = Form::packPair(customFilter);
            uint32_t length = 0;
            char* back = Form::convertBack(packed, &length);
            UnpackMultiString(back);
            free(packed);
            if (back) {
                copyBack(record->lpstrCustomFilter, record->nMaxCustFilter, back, length, 1);
            }
            free(back); // a cut custom filter does not fail the call
        }

        if (record->lpstrFile && file) {
            bool list = (record->Flags & MultiSelectFlags) == MultiSelectFlags;
            uint32_t length = 0;
            char* back;
            if (list) {
                Element* packed = Form::packList(file);
                back = Form::convertBack(packed, &length);
                UnpackMultiString(back);
                free(packed);
            } else {
                back = Form::convertBack(file, &length);
            }
            if (back) {
                fits = copyBack(record->lpstrFile, record->nMaxFile, back, length, list ? 2 : 1);
            } else {
                lost = true; // the chosen path never reached the caller
            }
            free(back);

            // Byte offsets into the caller's UTF-8 text (its first string).
            uint32_t offset = 0;
            uint32_t extension = 0;
            if (record->nMaxFile > 0) {
                const char* path = record->lpstrFile;
                uint32_t pathLength = static_cast<uint32_t>(strnlen(path, record->nMaxFile));
                extension = pathLength;
                for (uint32_t i = pathLength; i > 0; --i) {
                    if (path[i - 1] == '\\') {
                        offset = i;
                        break;
                    }
                }
                for (uint32_t i = pathLength; i > 0; --i) {
                    if (path[i - 1] == '\\') {
                        break;
                    }
                    if (path[i - 1] == '.') {
                        extension = i;
                        break;
                    }
                }
            }
            record->nFileOffset = static_cast<WORD>(offset);
            record->nFileExtension = static_cast<WORD>(extension);
        }

        if (record->lpstrFileTitle && record->nMaxFileTitle != 0) {
            record->lpstrFileTitle[0] = 0;
            uint32_t length = 0;
            char* back = Form::convertBack(fileTitle, &length);
            if (back && !copyBack(record->lpstrFileTitle, record->nMaxFileTitle, back, length, 1)) {
                fits = false;
            }
            free(back);
        }

        if (lost) {
            result = 0;
        } else if (!fits) {
            result = 0;
            MessageBoxUtf8(record->hwndOwner, "Path/file name is too long!",
                           "Common Control Error!", MB_ICONINFORMATION);
        }
    }

    free(filter);
    free(customFilter);
    free(file);
    free(fileTitle);
    free(initialDir);
    free(title);
    free(defaultExtension);
    free(templateName);
    return result;
}

} // namespace

BOOL GetOpenFileNameUtf8(OPENFILENAMEA* record) {
    if (!record) {
        return 0;
    }
    return UseWideCalls ? runOpenDialog<WideForm>(record) : runOpenDialog<AnsiForm>(record);
}

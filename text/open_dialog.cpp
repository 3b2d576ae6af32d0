// The UTF-8 wrapper of the open-file dialog: the caller's record is copied into the platform's
// form, its texts converted and its buffers sized for the platform, the dialog run through
// the library bound on first use, and the results converted back into the caller's buffers
// with byte offsets. Every working copy is released before the wrapper returns. Owns the
// texts of the too-long box; touches the C heap, the common dialogs and that box.
#include "text/open_dialog.h"

#include "text/dialog_library.h"
#include "text/text_forms.h"
#include "text/window_calls.h"

#include <cstdlib>
#include <cstring>

const char PathTooLongText[] = "Path/file name is too long!";
const char DialogErrorCaption[] = "Common Control Error!";

namespace {

constexpr uint32_t MultiSelectFlags = OFN_ALLOWMULTISELECT | OFN_EXPLORER;
constexpr uintptr_t LargestResourceNumber = 0xFFFF;

// Each form of the dialog bound to its record and call.
struct WideDialog : WideForm {
    typedef OPENFILENAMEW Record;
    static BOOL run(Record* record) { return dialogLibrary.getOpenFileNameW(record); }
};

struct AnsiDialog : AnsiForm {
    typedef OPENFILENAMEA Record;
    static BOOL run(Record* record) { return dialogLibrary.getOpenFileNameA(record); }
};

// The platform-form copies of the record's texts and the buffers the dialog fills; null
// where the record has none.
template <typename Element> struct DialogTexts {
    Element* filter = nullptr;
    Element* customFilter = nullptr;
    Element* file = nullptr;
    Element* fileTitle = nullptr;
    Element* initialDir = nullptr;
    Element* title = nullptr;
    Element* defaultExtension = nullptr;
    Element* templateName = nullptr;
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

// The filter list, and the custom filter pair in a buffer of the caller's capacity.
template <typename Form>
void convertFilters(const OPENFILENAMEA* record, typename Form::Record& copy,
                    DialogTexts<typename Form::Element>& texts) {
    if (record->lpstrFilter) {
        char* packed = PackMultiString(record->lpstrFilter);
        texts.filter = Form::convert(packed, nullptr);
        UnpackMultiString(texts.filter);
        free(packed);
    }
    copy.lpstrFilter = texts.filter;

    uint32_t customElements = 0;
    if (record->lpstrCustomFilter) {
        char* packed = PackStringPair(record->lpstrCustomFilter);
        uint32_t length = 0;
        texts.customFilter = Form::convert(packed, &length);
        UnpackMultiString(texts.customFilter);
        free(packed);
        if (texts.customFilter) {
            texts.customFilter =
                dialogBuffer(texts.customFilter, length, record->nMaxCustFilter, customElements);
        }
    }
    copy.lpstrCustomFilter = texts.customFilter;
    copy.nMaxCustFilter = customElements;
}

// The file buffer, holding the initial name, and the file-title buffer, each of at least the
// caller's capacity.
template <typename Form>
void makeFileBuffers(const OPENFILENAMEA* record, typename Form::Record& copy,
                     DialogTexts<typename Form::Element>& texts) {
    typedef typename Form::Element Element;
    uint32_t fileElements = 0;
    if (record->lpstrFile) {
        uint32_t length = 0;
        texts.file = Form::convert(record->lpstrFile, &length);
        if (texts.file) {
            texts.file = dialogBuffer(texts.file, length, record->nMaxFile, fileElements);
        }
    }
    copy.lpstrFile = texts.file;
    copy.nMaxFile = fileElements;

    if (record->lpstrFileTitle) {
        texts.fileTitle =
            static_cast<Element*>(calloc(size_t(record->nMaxFileTitle) + 1, sizeof(Element)));
    }
    copy.lpstrFileTitle = texts.fileTitle;
}

// The initial directory, the title, the default extension, and a template named by a string
// (one named by a resource number passes as it is).
template <typename Form>
void convertNames(const OPENFILENAMEA* record, typename Form::Record& copy,
                  DialogTexts<typename Form::Element>& texts) {
    typedef typename Form::Element Element;
    texts.initialDir = Form::convert(record->lpstrInitialDir, nullptr);
    texts.title = Form::convert(record->lpstrTitle, nullptr);
    texts.defaultExtension = Form::convert(record->lpstrDefExt, nullptr);
    copy.lpstrInitialDir = texts.initialDir;
    copy.lpstrTitle = texts.title;
    copy.lpstrDefExt = texts.defaultExtension;

    if ((record->Flags & OFN_ENABLETEMPLATE) &&
        reinterpret_cast<uintptr_t>(record->lpTemplateName) > LargestResourceNumber) {
        texts.templateName = Form::convert(record->lpTemplateName, nullptr);
        copy.lpTemplateName = texts.templateName;
    } else {
        copy.lpTemplateName = reinterpret_cast<const Element*>(record->lpTemplateName);
    }
}

// The custom filter pair as the dialog left it; a cut pair does not fail the call.
template <typename Form>
void returnCustomFilter(OPENFILENAMEA* record, const DialogTexts<typename Form::Element>& texts) {
    if (!record->lpstrCustomFilter || !texts.customFilter) {
        return;
    }
    typename Form::Element* packed = Form::packPair(texts.customFilter);
    uint32_t length = 0;
    char* back = Form::convertBack(packed, &length);
    UnpackMultiString(back);
    free(packed);
    if (back) {
        copyBack(record->lpstrCustomFilter, record->nMaxCustFilter, back, length, 1);
    }
    free(back);
}

// Byte offsets of the file name and of its extension in the caller's UTF-8 text (its first
// string); without an extension, the offset of the path's end.
void setNameOffsets(OPENFILENAMEA* record) {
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

// The chosen path, or with multiple selection the list of the folder and the names, in the
// caller's buffer, then the offsets. False when it was cut; `lost` when the path never
// reached the caller.
template <typename Form>
bool returnFile(OPENFILENAMEA* record, const DialogTexts<typename Form::Element>& texts,
                bool& lost) {
    if (!record->lpstrFile || !texts.file) {
        return true;
    }
    const bool list = (record->Flags & MultiSelectFlags) == MultiSelectFlags;
    uint32_t length = 0;
    char* back;
    if (list) {
        typename Form::Element* packed = Form::packList(texts.file);
        back = Form::convertBack(packed, &length);
        UnpackMultiString(back);
        free(packed);
    } else {
        back = Form::convertBack(texts.file, &length);
    }
    bool fits = true;
    if (back) {
        fits = copyBack(record->lpstrFile, record->nMaxFile, back, length, list ? 2 : 1);
    } else {
        lost = true;
    }
    free(back);
    setNameOffsets(record);
    return fits;
}

// The chosen file's name alone; false when it was cut.
template <typename Form>
bool returnFileTitle(OPENFILENAMEA* record, const DialogTexts<typename Form::Element>& texts) {
    if (!record->lpstrFileTitle || record->nMaxFileTitle == 0) {
        return true;
    }
    record->lpstrFileTitle[0] = 0;
    uint32_t length = 0;
    char* back = Form::convertBack(texts.fileTitle, &length);
    const bool fits =
        !back || copyBack(record->lpstrFileTitle, record->nMaxFileTitle, back, length, 1);
    free(back);
    return fits;
}

// After the dialog succeeded: every result back into the caller's record. False when the
// call fails after all: a lost path, or a cut one, after the box that says so.
template <typename Form>
bool returnResults(OPENFILENAMEA* record, const DialogTexts<typename Form::Element>& texts) {
    bool lost = false;
    returnCustomFilter<Form>(record, texts);
    const bool fileFits = returnFile<Form>(record, texts, lost);
    const bool titleFits = returnFileTitle<Form>(record, texts);
    if (lost) {
        return false;
    }
    if (!fileFits || !titleFits) {
        MessageBoxUtf8(record->hwndOwner, PathTooLongText, DialogErrorCaption, MB_ICONINFORMATION);
        return false;
    }
    return true;
}

template <typename Element> void releaseTexts(DialogTexts<Element>& texts) {
    free(texts.filter);
    free(texts.customFilter);
    free(texts.file);
    free(texts.fileTitle);
    free(texts.initialDir);
    free(texts.title);
    free(texts.defaultExtension);
    free(texts.templateName);
}

template <typename Form> BOOL runOpenDialog(OPENFILENAMEA* record) {
    typename Form::Record copy;
    static_assert(sizeof(copy) == sizeof(*record), "same record in both forms");
    memcpy(&copy, record, sizeof(copy));

    DialogTexts<typename Form::Element> texts;
    convertFilters<Form>(record, copy, texts);
    makeFileBuffers<Form>(record, copy, texts);
    convertNames<Form>(record, copy, texts);

    BOOL result = Form::run(&copy);
    if (result && !returnResults<Form>(record, texts)) {
        result = 0;
    }
    releaseTexts(texts);
    return result;
}

} // namespace

BOOL GetOpenFileNameUtf8(OPENFILENAMEA* record) {
    if (!record || !resolveDialogLibrary()) {
        return 0;
    }
    return UseWideCalls ? runOpenDialog<WideDialog>(record) : runOpenDialog<AnsiDialog>(record);
}

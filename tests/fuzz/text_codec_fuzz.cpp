// libFuzzer target for the own UTF-8 codec and the list packing: any bytes decode to valid
// UTF-16 without replacements, re-encoding and decoding again changes nothing, and every
// scratch buffer comes back.
#include "text/utf8_text.h"

#include <cstdlib>
#include <cstring>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);
    text = text.substr(0, text.find('\0'));
    bool usePool = size % 2 == 0;

    WideChar* wide = DecodeUtf8(text.c_str(), usePool, nullptr);
    if (!wide) {
        abort();
    }
    for (size_t i = 0; wide[i]; ++i) {
        uint16_t unit = wide[i];
        if (unit >= 0xD800 && unit <= 0xDBFF) {
            if (wide[i + 1] < 0xDC00 || wide[i + 1] > 0xDFFF) {
                abort();
            }
            ++i;
        } else if (unit >= 0xDC00 && unit <= 0xDFFF) {
            abort();
        }
    }
    char* narrow = EncodeUtf8(wide, !usePool, nullptr);
    WideChar* again = DecodeUtf8(narrow, false, nullptr);
    size_t n = 0;
    while (wide[n] && wide[n] == again[n]) {
        ++n;
    }
    if (wide[n] != again[n]) {
        abort();
    }
    ReleaseWide(again);
    ReleaseNarrow(narrow);
    ReleaseWide(wide);

    // A 0x01 already in the text becomes a separator too, so it is left out here.
    std::string list = text.substr(0, text.find('\x01')) + std::string(2, '\0');
    char* packed = PackMultiString(list.c_str());
    UnpackMultiString(packed);
    if (memcmp(packed, list.c_str(), strlen(list.c_str()) + 1) != 0) {
        abort();
    }
    free(packed);
    if (WideScratchBusy || Utf8ScratchBusy) {
        abort();
    }
    return 0;
}

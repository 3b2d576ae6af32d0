// The two platform forms of a text, UTF-16 for the W calls and the ANSI code page for the A
// calls, each bound to its conversions from and to UTF-8 and its list packing, so that a
// wrapper written once serves both. Internal to the text bridge; Windows only.
#pragma once

#include "text/text_convert.h"

struct WideForm {
    typedef WideChar Element;
    static Element* convert(const char* text, uint32_t* length) {
        return Utf8ToWideHeap(text, length);
    }
    static char* convertBack(const Element* text, uint32_t* length) {
        return WideToUtf8Heap(text, length);
    }
    static Element* packList(const Element* list) { return PackMultiStringWide(list); }
    static Element* packPair(const Element* pair) { return PackStringPairWide(pair); }
};

struct AnsiForm {
    typedef char Element;
    static Element* convert(const char* text, uint32_t* length) {
        return Utf8ToAnsiHeap(text, length);
    }
    static char* convertBack(const Element* text, uint32_t* length) {
        return AnsiToUtf8Heap(text, length);
    }
    static Element* packList(const Element* list) { return PackMultiString(list); }
    static Element* packPair(const Element* pair) { return PackStringPair(pair); }
};

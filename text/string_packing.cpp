// Packing of string lists (strings each ended by a NUL, the list by an empty string) and
// string pairs into one NUL-terminated string, with the element 0x01 after each member, so
// they pass through the one-string conversions; and the unpacking of a converted result.
// Touches only the C heap.
#include "text/utf8_text.h"

#include <cstdlib>
#include <cstring>

namespace {

constexpr unsigned PackMarker = 0x01;

template <typename Element> Element* packList(const Element* list) {
    if (!list) {
        return nullptr;
    }
    size_t end = 0; // first position of the double NUL
    while (list[end] != 0 || list[end + 1] != 0) {
        ++end;
    }
    Element* packed = static_cast<Element*>(malloc((end + 2) * sizeof(Element)));
    if (!packed) {
        return nullptr;
    }
    memcpy(packed, list, (end + 2) * sizeof(Element));
    for (size_t i = 0; i <= end; ++i) {
        if (packed[i] == 0) {
            packed[i] = static_cast<Element>(PackMarker);
        }
    }
    return packed;
}

template <typename Element> size_t stringLength(const Element* text) {
    size_t n = 0;
    while (text[n] != 0) {
        ++n;
    }
    return n;
}

template <typename Element> Element* packPair(const Element* pair) {
    if (!pair) {
        return nullptr;
    }
    size_t first = stringLength(pair);
    size_t total = first + 1 + stringLength(pair + first + 1) + 1;
    Element* packed = static_cast<Element*>(malloc(total * sizeof(Element)));
    if (!packed) {
        return nullptr;
    }
    memcpy(packed, pair, total * sizeof(Element));
    packed[first] = static_cast<Element>(PackMarker);
    return packed;
}

template <typename Element> void unpack(Element* packed) {
    if (!packed) {
        return;
    }
    for (Element* p = packed; *p != 0; ++p) {
        if (*p == static_cast<Element>(PackMarker)) {
            *p = 0;
        }
    }
}

} // namespace

char* PackMultiString(const char* list) {
    return packList(list);
}
WideChar* PackMultiStringWide(const WideChar* list) {
    return packList(list);
}
char* PackStringPair(const char* pair) {
    return packPair(pair);
}
WideChar* PackStringPairWide(const WideChar* pair) {
    return packPair(pair);
}
void UnpackMultiString(char* packed) {
    unpack(packed);
}
void UnpackMultiString(WideChar* packed) {
    unpack(packed);
}

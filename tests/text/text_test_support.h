// Helpers shared by the text bridge tests: saving and restoring the two platform flags,
// the state of the four busy flags, and (Windows) the C heap's live block count and the
// exact size of a heap block.
#pragma once

#include "text/utf8_text.h"

#include <gtest/gtest.h>
#include <string>

#ifdef _WIN32
#include <windows.h>
#include <malloc.h>
#endif

// Sets the two flags for one test and puts the old values back afterwards.
struct TextFlags {
    uint8_t savedWide = UseWideCalls;
    uint8_t savedUtf8 = HasUtf8CodePage;
    TextFlags(uint8_t wide, uint8_t utf8) {
        UseWideCalls = wide;
        HasUtf8CodePage = utf8;
    }
    ~TextFlags() {
        UseWideCalls = savedWide;
        HasUtf8CodePage = savedUtf8;
    }
};

// The four busy flags as one value, so a test can compare before and after.
inline uint32_t BusyFlags() {
    return WideScratchBusy | AnsiWideScratchBusy << 8 | Utf8ScratchBusy << 16 |
           uint32_t(AnsiScratchBusy) << 24;
}

#define EXPECT_POOL_FREE() EXPECT_EQ(BusyFlags(), 0u) << "a scratch buffer stayed lent out"

inline std::u16string U16(const WideChar* text) {
    std::u16string out;
    for (; *text; ++text) {
        out.push_back(static_cast<char16_t>(*text));
    }
    return out;
}

#ifdef _WIN32
// Live blocks of the C runtime's heap: equal before and after means nothing leaked.
inline long HeapBlocks() {
    long blocks = 0;
    _HEAPINFO info;
    info._pentry = nullptr;
    while (_heapwalk(&info) == _HEAPOK) {
        if (info._useflag == _USEDENTRY) {
            ++blocks;
        }
    }
    return blocks;
}

inline size_t HeapSize(const void* block) {
    return _msize(const_cast<void*>(block));
}
#endif

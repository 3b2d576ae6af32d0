// Conversions between UTF-8, UTF-16 and the ANSI code page. The pooled operations try their
// free scratch buffer with one platform call and fall back to an exactly sized heap block;
// without code page 65001 the own codec stands in for the UTF-8 side. Touches the scratch
// buffers (by their busy flags), the C heap and the platform's conversion calls.
#include "text/text_convert.h"

#include <windows.h>
#include <cstdlib>

namespace {

// The result must end in a NUL: some implementations swallow the terminator after a
// sequence cut short by it (Wine: a lone lead byte before the NUL), which would leave the
// text open-ended. The last element is then forced to 0.
template <typename Element> void terminate(Element* block, int written) {
    if (block[written - 1] != 0) {
        block[written - 1] = 0;
    }
}

// Sized first, then converted into a block of exactly that many units.
WideChar* toWideHeap(UINT codePage, const char* text, uint32_t* length) {
    int needed = MultiByteToWideChar(codePage, 0, text, -1, nullptr, 0);
    if (needed <= 0) {
        return nullptr;
    }
    WideChar* block = static_cast<WideChar*>(malloc(needed * sizeof(WideChar)));
    if (!block) {
        return nullptr;
    }
    int written = MultiByteToWideChar(codePage, 0, text, -1, block, needed);
    if (written <= 0) {
        free(block);
        return nullptr;
    }
    terminate(block, written);
    if (length) {
        *length = static_cast<uint32_t>(written);
    }
    return block;
}

char* toNarrowHeap(UINT codePage, const WideChar* text, uint32_t* length) {
    int needed = WideCharToMultiByte(codePage, 0, text, -1, nullptr, 0, nullptr, nullptr);
    if (needed <= 0) {
        return nullptr;
    }
    char* block = static_cast<char*>(malloc(needed));
    if (!block) {
        return nullptr;
    }
    int written = WideCharToMultiByte(codePage, 0, text, -1, block, needed, nullptr, nullptr);
    if (written <= 0) {
        free(block);
        return nullptr;
    }
    terminate(block, written);
    if (length) {
        *length = static_cast<uint32_t>(written);
    }
    return block;
}

// A failed attempt straight into the free buffer is no failure: the heap path follows, and
// the flag stays clear even though the attempt may have written into the buffer.
WideChar* toWidePooled(UINT codePage, const char* text, WideChar* scratch, uint8_t& busy,
                       uint32_t* length) {
    if (!busy) {
        int written = MultiByteToWideChar(codePage, 0, text, -1, scratch, ScratchCapacity);
        if (written > 0) {
            terminate(scratch, written);
            busy = 1;
            if (length) {
                *length = static_cast<uint32_t>(written);
            }
            return scratch;
        }
    }
    return toWideHeap(codePage, text, length);
}

char* toNarrowPooled(UINT codePage, const WideChar* text, char* scratch, uint8_t& busy,
                     uint32_t* length) {
    if (!busy) {
        int written =
            WideCharToMultiByte(codePage, 0, text, -1, scratch, ScratchCapacity, nullptr, nullptr);
        if (written > 0) {
            terminate(scratch, written);
            busy = 1;
            if (length) {
                *length = static_cast<uint32_t>(written);
            }
            return scratch;
        }
    }
    return toNarrowHeap(codePage, text, length);
}

void clearLength(uint32_t* length) {
    if (length) {
        *length = 0;
    }
}

} // namespace

WideChar* Utf8ToWide(const char* text) {
    if (!text) {
        return nullptr;
    }
    if (!HasUtf8CodePage) {
        return DecodeUtf8(text, true, nullptr);
    }
    return toWidePooled(CP_UTF8, text, WideScratch, WideScratchBusy, nullptr);
}

char* WideToUtf8(const WideChar* text, uint32_t* length) {
    clearLength(length);
    if (!text) {
        return nullptr;
    }
    if (!HasUtf8CodePage) {
        return EncodeUtf8(text, true, length);
    }
    return toNarrowPooled(CP_UTF8, text, Utf8Scratch, Utf8ScratchBusy, length);
}

char* AnsiToUtf8(const char* text, uint32_t* length) {
    clearLength(length);
    if (!text) {
        return nullptr;
    }
    WideChar* middle = toWidePooled(CP_ACP, text, AnsiWideScratch, AnsiWideScratchBusy, nullptr);
    if (!middle) {
        return nullptr;
    }
    char* result = WideToUtf8(middle, length);
    ReleaseWide(middle);
    return result;
}

char* Utf8ToAnsi(const char* text) {
    WideChar* middle = Utf8ToWide(text);
    if (!middle) {
        return nullptr;
    }
    char* result = toNarrowPooled(CP_ACP, middle, AnsiScratch, AnsiScratchBusy, nullptr);
    ReleaseWide(middle);
    return result;
}

WideChar* Utf8ToWideHeap(const char* text, uint32_t* length) {
    clearLength(length);
    if (!text) {
        return nullptr;
    }
    if (!HasUtf8CodePage) {
        return DecodeUtf8(text, false, length);
    }
    return toWideHeap(CP_UTF8, text, length);
}

char* WideToUtf8Heap(const WideChar* text, uint32_t* length) {
    clearLength(length);
    if (!text) {
        return nullptr;
    }
    if (!HasUtf8CodePage) {
        return EncodeUtf8(text, false, length);
    }
    return toNarrowHeap(CP_UTF8, text, length);
}

char* AnsiToUtf8Heap(const char* text, uint32_t* length) {
    clearLength(length);
    if (!text) {
        return nullptr;
    }
    WideChar* middle = toWideHeap(CP_ACP, text, nullptr);
    if (!middle) {
        return nullptr;
    }
    char* result = WideToUtf8Heap(middle, length);
    free(middle);
    return result;
}

char* Utf8ToAnsiHeap(const char* text, uint32_t* length) {
    clearLength(length);
    WideChar* middle = Utf8ToWideHeap(text, nullptr);
    if (!middle) {
        return nullptr;
    }
    char* result = toNarrowHeap(CP_ACP, middle, length);
    free(middle);
    return result;
}

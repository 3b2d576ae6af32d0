// The own UTF-8 decoder and encoder, used when the platform lacks code page 65001.
// Invalid input is dropped, never replaced; decoding resumes at the first byte that did
// not belong to the rejected sequence. Touches WideScratch/Utf8Scratch (by their busy
// flags) and the C heap.
#include "text/utf8_text.h"

#include <cstdlib>
#include <cstring>

namespace {

// Largest output of one step plus the terminator: a surrogate pair and a NUL, or four
// bytes and a NUL. Checking it before every step means one growth always suffices.
constexpr uint32_t DecodeReserve = 3;
constexpr uint32_t EncodeReserve = 5;

bool isContinuation(unsigned char byte) {
    return (byte & 0xC0) == 0x80;
}

// Grows the output by one growth step; moves it out of the scratch buffer when it is there.
// On failure the block is given back (flag cleared or heap freed) and false returned.
template <typename Element>
bool growBlock(Element*& block, uint32_t& capacity, uint32_t written, Element* scratch,
               uint8_t& scratchBusy) {
    uint32_t newCapacity = capacity + CodecGrowth;
    if (block == scratch) {
        Element* moved = static_cast<Element*>(malloc(newCapacity * sizeof(Element)));
        scratchBusy = 0;
        if (!moved) {
            return false;
        }
        memcpy(moved, block, written * sizeof(Element));
        block = moved;
    } else {
        Element* grown = static_cast<Element*>(realloc(block, newCapacity * sizeof(Element)));
        if (!grown) {
            free(block);
            return false;
        }
        block = grown;
    }
    capacity = newCapacity;
    return true;
}

} // namespace

WideChar* DecodeUtf8(const char* text, bool usePool, uint32_t* length) {
    if (!text) {
        return nullptr;
    }
    WideChar* block = nullptr;
    uint32_t capacity = 0;
    uint32_t written = 0;
    if (usePool) {
        block = BorrowWide(WideScratch, WideScratchBusy, ScratchOnly);
        capacity = block != nullptr ? ScratchCapacity : 0;
    }
    const unsigned char* read = reinterpret_cast<const unsigned char*>(text);
    for (;;) {
        if (written + DecodeReserve > capacity &&
            !growBlock(block, capacity, written, WideScratch, WideScratchBusy)) {
            return nullptr;
        }
        unsigned char lead = *read++;
        if (lead == 0) {
            block[written] = 0;
            if (length) {
                *length = written + 1;
            }
            return block;
        }
        if (lead < 0x80) {
            block[written++] = lead;
            continue;
        }
        int trailing;
        uint32_t value;
        uint32_t minimum;
        if (lead >= 0xC0 && lead <= 0xDF) {
            trailing = 1;
            value = lead & 0x1F;
            minimum = 0x80;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            trailing = 2;
            value = lead & 0x0F;
            minimum = 0x800;
        } else if (lead >= 0xF0 && lead <= 0xF7) {
            trailing = 3;
            value = lead & 0x07;
            minimum = 0x10000;
        } else {
            continue; // a stray continuation byte or 0xF8-0xFF
        }
        bool complete = true;
        for (int i = 0; i < trailing; ++i) {
            if (!isContinuation(*read)) {
                complete = false; // this byte starts the next sequence (the NUL included)
                break;
            }
            value = (value << 6) | (*read++ & 0x3F);
        }
        if (!complete || value < minimum) {
            continue;
        }
        if (trailing == 2) {
            if (value >= 0xD800 && value <= 0xDFFF) {
                continue;
            }
            block[written++] = static_cast<WideChar>(value);
        } else if (trailing == 3) {
            uint32_t rest = value - 0x10000;
            if (rest > 0xFFFFF) {
                continue;
            }
            block[written++] = static_cast<WideChar>(0xD800 + (rest >> 10));
            block[written++] = static_cast<WideChar>(0xDC00 + (rest & 0x3FF));
        } else {
            block[written++] = static_cast<WideChar>(value);
        }
    }
}

char* EncodeUtf8(const WideChar* text, bool usePool, uint32_t* length) {
    if (!text) {
        return nullptr;
    }
    char* block = nullptr;
    uint32_t capacity = 0;
    uint32_t written = 0;
    if (usePool) {
        block = BorrowNarrow(Utf8Scratch, Utf8ScratchBusy, ScratchOnly);
        capacity = block != nullptr ? ScratchCapacity : 0;
    }
    const WideChar* read = text;
    for (;;) {
        if (written + EncodeReserve > capacity &&
            !growBlock(block, capacity, written, Utf8Scratch, Utf8ScratchBusy)) {
            return nullptr;
        }
        uint32_t unit = static_cast<uint16_t>(*read++);
        if (unit == 0) {
            block[written] = 0;
            if (length) {
                *length = written + 1;
            }
            return block;
        }
        if (unit < 0x80) {
            block[written++] = static_cast<char>(unit);
        } else if (unit < 0x800) {
            block[written++] = static_cast<char>(0xC0 | (unit >> 6));
            block[written++] = static_cast<char>(0x80 | (unit & 0x3F));
        } else if (unit < 0xD800 || unit > 0xDFFF) {
            block[written++] = static_cast<char>(0xE0 | (unit >> 12));
            block[written++] = static_cast<char>(0x80 | ((unit >> 6) & 0x3F));
            block[written++] = static_cast<char>(0x80 | (unit & 0x3F));
        } else if (unit <= 0xDBFF) {
            uint32_t low = static_cast<uint16_t>(*read);
            if (low < 0xDC00 || low > 0xDFFF) {
                continue; // unpaired high surrogate: dropped, the next unit read again
            }
            ++read;
            uint32_t codePoint = (((unit & 0x3FF) << 10) | (low & 0x3FF)) + 0x10000;
            block[written++] = static_cast<char>(0xF0 | (codePoint >> 18));
            block[written++] = static_cast<char>(0x80 | ((codePoint >> 12) & 0x3F));
            block[written++] = static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
            block[written++] = static_cast<char>(0x80 | (codePoint & 0x3F));
        }
        // a lone low surrogate is dropped
    }
}

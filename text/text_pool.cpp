// The text bridge's process-wide records: the two platform flags, the four scratch buffers
// with their busy flags, and the lending and the release rule that tells a lent buffer from a
// heap block.
// Touches only these records and the C heap.
#include "text/utf8_text.h"

#include <cstdlib>

uint8_t UseWideCalls = 0;
uint8_t HasUtf8CodePage = 0;

WideChar WideScratch[ScratchCapacity];
WideChar AnsiWideScratch[ScratchCapacity];
char Utf8Scratch[ScratchCapacity];
char AnsiScratch[ScratchCapacity];
uint8_t WideScratchBusy = 0;
uint8_t AnsiWideScratchBusy = 0;
uint8_t Utf8ScratchBusy = 0;
uint8_t AnsiScratchBusy = 0;

template <typename Element>
static Element* borrow(Element* scratch, uint8_t& busy, uint32_t count) {
    if (!busy && count <= ScratchCapacity) {
        busy = 1;
        return scratch;
    }
    if (count == ScratchOnly)
        return nullptr;
    return static_cast<Element*>(malloc(count * sizeof(Element)));
}

WideChar* BorrowWide(WideChar* scratch, uint8_t& busy, uint32_t count) {
    return borrow(scratch, busy, count);
}

char* BorrowNarrow(char* scratch, uint8_t& busy, uint32_t count) {
    return borrow(scratch, busy, count);
}

// Identity is by address only: a holder never frees a buffer and never clears a flag for a
// heap block.
void ReleaseWide(WideChar* result) {
    if (result == WideScratch) {
        WideScratchBusy = 0;
    } else if (result == AnsiWideScratch) {
        AnsiWideScratchBusy = 0;
    } else {
        free(result);
    }
}

void ReleaseNarrow(char* result) {
    if (result == Utf8Scratch) {
        Utf8ScratchBusy = 0;
    } else if (result == AnsiScratch) {
        AnsiScratchBusy = 0;
    } else {
        free(result);
    }
}

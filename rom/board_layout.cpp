// The board layout from a header report. Touches only the records it is given.
#include "rom/board_layout.h"

// Sizes past the SNES address space fold nothing; they are kept at its size.
constexpr uint64_t AddressSpaceSize = 0x1000000;

static uint32_t withinAddressSpace(uint64_t size) {
    return static_cast<uint32_t>(size < AddressSpaceSize ? size : AddressSpaceSize);
}

bool boardLayoutOf(const HeaderReport& report, BoardLayout& board) {
    if (report.status != ReportChosen || report.imageSize == 0)
        return false;
    board.romSize = withinAddressSpace(report.imageSize);
    board.sramSize = report.sramSizeValid ? withinAddressSpace(report.sramSize) : 0;
    return true;
}

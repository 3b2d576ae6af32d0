// The fill-run scan: one block buffer, one pass, a run carried from block to block. Owns
// its block buffer; touches nothing else.
#include "rom/free_space.h"

namespace {

uint8_t scanBlock[FreeSpaceBlockSize];

struct OpenRun {
    bool open;
    uint64_t start;
    uint8_t value;
};

void closeRun(OpenRun& run, uint64_t end, const FillRule& rule, FillRunSink sink) {
    if (run.open && end - run.start >= rule.minimum)
        sink.take(sink.context, FillRun{run.start, end - run.start, run.value});
    run.open = false;
}

} // namespace

bool scanFillRuns(const RomByteSource& source, uint64_t offset, const FillRule& rule,
                  FillRunSink sink) {
    OpenRun run = {false, 0, 0};
    while (offset < source.size) {
        const uint64_t left = source.size - offset;
        const size_t count =
            left < FreeSpaceBlockSize ? static_cast<size_t>(left) : FreeSpaceBlockSize;
        if (source.read(source.context, offset, scanBlock, count) != count)
            return false;
        size_t i = 0;
        while (i < count) {
            const uint8_t value = scanBlock[i];
            if (run.open && value == run.value) {
                // The rest of the run within this block, in one tight loop.
                size_t j = i + 1;
                while (j < count && scanBlock[j] == value)
                    j++;
                i = j;
                continue;
            }
            closeRun(run, offset + i, rule, sink);
            if (rule.fill[value])
                run = OpenRun{true, offset + i, value};
            i++;
        }
        offset += count;
    }
    closeRun(run, offset, rule, sink);
    return true;
}

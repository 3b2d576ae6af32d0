// Fuzz target for the patch readers: any bytes, read as IPS and as BPS, give a result or a
// problem inside the patch, never a crash or a hang; a patch that reads lists ranges in file
// order inside its target.
#include <cstdlib>

#include "patch/bps_patch.h"
#include "patch/ips_patch.h"

struct Order {
    uint64_t end;
    uint64_t limit;
};

static void checkOrder(void* context, const ChangedRange& range) {
    Order& order = *static_cast<Order*>(context);
    if (range.length == 0 || range.start < order.end || range.start + range.length > order.limit)
        abort();
    order.end = range.start + range.length;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    RomMemoryImage image = {data, size};
    const RomByteSource source = {size, readRomMemoryImage, &image};
    PatchProblem problem;
    IpsPatch ips;
    if (readIpsPatch(source, ips, problem)) {
        Order order = {0, IpsTargetLimit};
        listIpsRanges(ips, RangeSink{checkOrder, &order});
    } else if (problem.offset > size) {
        abort();
    }
    BpsPatch bps;
    if (readBpsPatch(source, bps, problem)) {
        Order order = {0, bps.targetSize};
        if (!listBpsRanges(source, RangeSink{checkOrder, &order}, problem))
            abort();
    } else if (problem.offset > size) {
        abort();
    }
    return 0;
}

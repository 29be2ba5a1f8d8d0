// dib::decode_clip over arbitrary bytes. The first 32 bytes choose the source and
// destination rectangles, the alpha flag and the budget; the rest is the header with its
// colour table, and the same bytes from the header's end on serve as the pixels. A decode
// that succeeds holds exactly width · height RGBA pixels within the clip limits.

#include "engine/metafile/dib.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

using namespace vellomar::metafile;

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* data, size_t size)
{
    if (size < 32)
        return 0;
    int64_t rect[4];
    std::memcpy(rect, data, 32);
    std::span<uint8_t const> const rest(data + 32, size - 32);
    bytes::Bytes const all { rest };
    uint64_t const header_size = all.u32(0).value_or(0);
    bytes::Bytes const pixels = all.from(header_size);
    bool const alpha = (rect[0] & 1) != 0;
    // Keep rectangles small now and then so that clipping is exercised as often as refusal.
    dib::SourceRect source { rect[0] % 64, rect[1] % 64, rect[2] % 64, rect[3] % 64 };
    if (rect[3] & 2)
        source = { rect[0], rect[1], rect[2], rect[3] };
    uint64_t const budget = (rect[2] & 4) ? uint64_t(rect[1]) : UINT64_MAX;
    auto const got = dib::decode_clip(all, pixels, alpha, source, { 0, 0, 100, 100 }, budget);
    if (got) {
        if (got->pixels.size() != uint64_t(got->width) * got->height * 4 || got->width > dib::kMaxClipSide
            || got->height > dib::kMaxClipSide || got->pixels.size() > budget) {
            std::fputs("dib fuzz: the decoded bitmap breaks its limits\n", stderr);
            std::abort();
        }
        auto copy = *got;
        dib::flip(copy, true, true);
        dib::prepare(copy, uint64_t(rect[3]));
    }
    return 0;
}

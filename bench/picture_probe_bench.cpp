// The picture intake: probing reads headers only, so a 50 MB JPEG probes as fast as a small
// one; decoding a 4000 × 3000 JPEG and PNG within the engine's budget.

#include "engine/geom/picture/picture.h"
#include "engine/geom/pixels.h"

#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstdlib>
#include <jpeglib.h>
#include <png.h>
#include <random>
#include <vector>

using namespace vellomar::geom;

namespace {

constexpr uint32_t kWidth = 4000;
constexpr uint32_t kHeight = 3000;

std::vector<uint8_t> gradient()
{
    std::vector<uint8_t> rgb(size_t(kWidth) * kHeight * 3);
    for (uint32_t y = 0; y < kHeight; ++y) {
        for (uint32_t x = 0; x < kWidth; ++x) {
            uint8_t* p = &rgb[(size_t(y) * kWidth + x) * 3];
            p[0] = uint8_t(x * 255 / kWidth);
            p[1] = uint8_t(y * 255 / kHeight);
            p[2] = uint8_t((x ^ y) & 0xFF);
        }
    }
    return rgb;
}

std::vector<uint8_t> encode_jpeg(std::vector<uint8_t> const& rgb)
{
    jpeg_compress_struct cinfo;
    jpeg_error_mgr err;
    cinfo.err = jpeg_std_error(&err);
    jpeg_create_compress(&cinfo);
    unsigned char* out = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&cinfo, &out, &size);
    cinfo.image_width = kWidth;
    cinfo.image_height = kHeight;
    cinfo.input_components = 3;
    cinfo.in_color_space = JCS_RGB;
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, 85, TRUE);
    jpeg_start_compress(&cinfo, TRUE);
    while (cinfo.next_scanline < cinfo.image_height) {
        JSAMPROW row = const_cast<uint8_t*>(&rgb[size_t(cinfo.next_scanline) * kWidth * 3]);
        jpeg_write_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    std::vector<uint8_t> bytes(out, out + size);
    std::free(out);
    return bytes;
}

std::vector<uint8_t> encode_png(std::vector<uint8_t> const& rgb)
{
    png_image image {};
    image.version = PNG_IMAGE_VERSION;
    image.width = kWidth;
    image.height = kHeight;
    image.format = PNG_FORMAT_RGB;
    png_alloc_size_t size = 0;
    png_image_write_to_memory(&image, nullptr, &size, 0, rgb.data(), 0, nullptr);
    std::vector<uint8_t> bytes(size);
    png_image_write_to_memory(&image, bytes.data(), &size, 0, rgb.data(), 0, nullptr);
    bytes.resize(size);
    return bytes;
}

struct Pictures {
    std::vector<uint8_t> jpeg;
    std::vector<uint8_t> png;
    std::vector<uint8_t> huge_jpeg;

    Pictures()
    {
        auto const rgb = gradient();
        jpeg = encode_jpeg(rgb);
        png = encode_png(rgb);
        // The headers of the JPEG up to its scan, then 50 MB of entropy-coded bytes (no
        // 0xFF, so no marker inside) and the end marker.
        huge_jpeg = jpeg;
        huge_jpeg.resize(huge_jpeg.size() - 2);
        std::mt19937 random(7);
        size_t const target = size_t(50) << 20;
        huge_jpeg.reserve(target + 2);
        while (huge_jpeg.size() < target)
            huge_jpeg.push_back(uint8_t(random() % 255));
        huge_jpeg.push_back(0xFF);
        huge_jpeg.push_back(0xD9);
    }
};

Pictures const& pictures()
{
    static Pictures const p;
    return p;
}

void BM_ProbeJpeg50MB(benchmark::State& state)
{
    auto const& bytes = pictures().huge_jpeg;
    for (auto _ : state) {
        auto p = picture::probe(bytes);
        benchmark::DoNotOptimize(p);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(bytes.size()));
}
BENCHMARK(BM_ProbeJpeg50MB)->Unit(benchmark::kMicrosecond);

void decode(benchmark::State& state, std::vector<uint8_t> const& bytes)
{
    for (auto _ : state) {
        auto d = picture::decode(bytes, pixels::kDecodeBudgetBytes);
        if (!d)
            state.SkipWithError(d.error().message().c_str());
        benchmark::DoNotOptimize(d);
    }
    state.counters["pixels"]
        = benchmark::Counter(double(kWidth) * kHeight * double(state.iterations()), benchmark::Counter::kIsRate);
}

void BM_DecodeJpeg4000x3000(benchmark::State& state) { decode(state, pictures().jpeg); }
BENCHMARK(BM_DecodeJpeg4000x3000)->Unit(benchmark::kMillisecond);

void BM_DecodePng4000x3000(benchmark::State& state) { decode(state, pictures().png); }
BENCHMARK(BM_DecodePng4000x3000)->Unit(benchmark::kMillisecond);

}

BENCHMARK_MAIN();

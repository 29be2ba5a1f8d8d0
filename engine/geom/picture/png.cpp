// PNG through libpng. libpng reports errors by longjmp, so everything between setjmp and
// the end of decoding is plain C: no object with a destructor is alive across the jump.

#include "engine/geom/picture/codec.h"

#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <png.h>

namespace vellomar::geom::picture::codec {

namespace {

    struct PngState {
        uint8_t const* data;
        size_t size;
        size_t pos;
        uint64_t limit; // bytes libpng may hold at once
        uint64_t used;
        char error[256];
    };

    // Every block libpng allocates carries its size in front, so the running total can be
    // kept against the limit.
    constexpr size_t kSizeSlot = 16;

    png_voidp limited_malloc(png_structp png, png_alloc_size_t size)
    {
        auto* state = static_cast<PngState*>(png_get_mem_ptr(png));
        if (size > state->limit || state->used > state->limit - size)
            return nullptr;
        auto* block = static_cast<uint8_t*>(std::malloc(size + kSizeSlot));
        if (!block)
            return nullptr;
        std::memcpy(block, &size, sizeof size);
        state->used += size;
        return block + kSizeSlot;
    }

    void limited_free(png_structp png, png_voidp ptr)
    {
        if (!ptr)
            return;
        auto* state = static_cast<PngState*>(png_get_mem_ptr(png));
        auto* block = static_cast<uint8_t*>(ptr) - kSizeSlot;
        png_alloc_size_t size = 0;
        std::memcpy(&size, block, sizeof size);
        state->used -= size;
        std::free(block);
    }

    void on_error(png_structp png, png_const_charp message)
    {
        auto* state = static_cast<PngState*>(png_get_error_ptr(png));
        std::snprintf(state->error, sizeof state->error, "%s", message ? message : "unknown PNG error");
        png_longjmp(png, 1);
    }

    void on_warning(png_structp, png_const_charp) { }

    void on_read(png_structp png, png_bytep out, png_size_t length)
    {
        auto* state = static_cast<PngState*>(png_get_io_ptr(png));
        if (length > state->size - state->pos)
            png_error(png, "the data ends early");
        std::memcpy(out, state->data + state->pos, length);
        state->pos += length;
    }

    // Sets the transformations that give the engine's layouts: palettes and low bit depths
    // expand to 8 bits, transparency chunks become alpha, 16-bit samples are kept in host
    // order. Returns the layout.
    Layout set_transforms(png_structp png, png_infop info)
    {
        int const colour = png_get_color_type(png, info);
        int const depth = png_get_bit_depth(png, info);
        bool const trns = png_get_valid(png, info, PNG_INFO_tRNS) != 0;
        bool const wide = depth == 16;
        png_set_expand(png);
        if (wide)
            png_set_swap(png);
        png_set_interlace_handling(png);
        switch (colour) {
        case PNG_COLOR_TYPE_GRAY:
            return trns ? (wide ? Layout::GreyAlpha16 : Layout::GreyAlpha8) : (wide ? Layout::Grey16 : Layout::Grey8);
        case PNG_COLOR_TYPE_GRAY_ALPHA:
            return wide ? Layout::GreyAlpha16 : Layout::GreyAlpha8;
        case PNG_COLOR_TYPE_PALETTE:
            return trns ? Layout::Rgba8 : Layout::Rgb8;
        case PNG_COLOR_TYPE_RGB:
            return trns ? (wide ? Layout::Rgba16 : Layout::Rgba8) : (wide ? Layout::Rgb16 : Layout::Rgb8);
        default:
            return wide ? Layout::Rgba16 : Layout::Rgba8;
        }
    }

    // Reads the header and, when `out` is given, the pixels. Returns false with
    // state->error set on failure.
    bool run(PngState* state, uint32_t max_w, uint32_t max_h, Header* header, uint8_t* out)
    {
        png_structp png = png_create_read_struct_2(
            PNG_LIBPNG_VER_STRING, state, on_error, on_warning, state, limited_malloc, limited_free);
        if (!png) {
            std::snprintf(state->error, sizeof state->error, "out of memory");
            return false;
        }
        png_infop info = png_create_info_struct(png);
        if (!info) {
            png_destroy_read_struct(&png, nullptr, nullptr);
            std::snprintf(state->error, sizeof state->error, "out of memory");
            return false;
        }
        if (setjmp(png_jmpbuf(png))) {
            png_destroy_read_struct(&png, &info, nullptr);
            return false;
        }
        png_set_user_limits(png, max_w, max_h);
        png_set_chunk_malloc_max(png, state->limit);
        png_set_read_fn(png, state, on_read);
        png_read_info(png, info);
        Layout const layout = set_transforms(png, info);
        png_read_update_info(png, info);
        uint32_t const width = png_get_image_width(png, info);
        uint32_t const height = png_get_image_height(png, info);
        size_t const row_bytes = png_get_rowbytes(png, info);
        if (out) {
            if (width != header->width || height != header->height || layout != header->layout
                || row_bytes != size_t(width) * bytes_per_pixel(layout))
                png_error(png, "the picture changed between probing and decoding");
            int const passes = png_set_interlace_handling(png);
            for (int pass = 0; pass < passes; ++pass) {
                for (uint32_t y = 0; y < height; ++y)
                    png_read_row(png, out + size_t(y) * row_bytes, nullptr);
            }
        } else {
            header->width = width;
            header->height = height;
            header->layout = layout;
        }
        png_destroy_read_struct(&png, &info, nullptr);
        return true;
    }

}

HeaderResult png_header(std::span<uint8_t const> bytes, uint64_t limit)
{
    PngState state { bytes.data(), bytes.size(), 0, limit, 0, {} };
    Header header;
    // PNG allows sizes up to 2^31 − 1; the probe decides what is too large.
    if (!run(&state, 0x7FFFFFFF, 0x7FFFFFFF, &header, nullptr))
        return std::unexpected(DecoderError { state.error });
    return header;
}

DecodeResult png_decode(std::span<uint8_t const> bytes, Header const& header, uint64_t limit, uint8_t* out)
{
    PngState state { bytes.data(), bytes.size(), 0, limit, 0, {} };
    Header copy = header;
    if (!run(&state, header.width, header.height, &copy, out))
        return std::unexpected(DecoderError { state.error });
    return {};
}

}

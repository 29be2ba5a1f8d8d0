// JPEG through libjpeg-turbo. libjpeg reports errors by longjmp, so everything between
// setjmp and the end of decoding is plain C: no object with a destructor is alive across
// the jump. CMYK and YCCK pictures are converted to RGB here.

#include "engine/geom/picture/codec.h"

#include <climits>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>
// jpeglib.h needs size_t and FILE declared first.
#include <jpeglib.h>

namespace vellomar::geom::picture::codec {

namespace {

    struct JpegError {
        jpeg_error_mgr base;
        jmp_buf jump;
        char message[JMSG_LENGTH_MAX];
    };

    void on_error(j_common_ptr cinfo)
    {
        auto* err = reinterpret_cast<JpegError*>(cinfo->err);
        (*cinfo->err->format_message)(cinfo, err->message);
        longjmp(err->jump, 1);
    }

    void on_message(j_common_ptr) { }

    Layout layout_of(J_COLOR_SPACE space, int components)
    {
        if (space == JCS_GRAYSCALE || components == 1)
            return Layout::Grey8;
        return Layout::Rgb8;
    }

    // Adobe writes CMYK inverted; other writers store the plain values.
    void cmyk_row_to_rgb(uint8_t const* cmyk, uint8_t* rgb, uint32_t width, bool inverted)
    {
        for (uint32_t x = 0; x < width; ++x) {
            uint32_t c = cmyk[4 * x], m = cmyk[4 * x + 1], y = cmyk[4 * x + 2], k = cmyk[4 * x + 3];
            if (!inverted) {
                c = 255 - c;
                m = 255 - m;
                y = 255 - y;
                k = 255 - k;
            }
            rgb[3 * x] = uint8_t((c * k + 127) / 255);
            rgb[3 * x + 1] = uint8_t((m * k + 127) / 255);
            rgb[3 * x + 2] = uint8_t((y * k + 127) / 255);
        }
    }

    bool run(
        uint8_t const* data, size_t size, uint64_t limit, Header* header, uint8_t* out, char* error, size_t error_size)
    {
        jpeg_decompress_struct cinfo;
        JpegError err;
        // Changed after setjmp, so kept in memory for the error path to see.
        uint8_t* volatile cmyk_row = nullptr;
        std::memset(&cinfo, 0, sizeof cinfo);
        cinfo.err = jpeg_std_error(&err.base);
        err.base.error_exit = on_error;
        err.base.output_message = on_message;
        err.message[0] = 0;
        if (setjmp(err.jump)) {
            std::snprintf(error, error_size, "%s", err.message[0] ? err.message : "unknown JPEG error");
            std::free(cmyk_row);
            jpeg_destroy_decompress(&cinfo);
            return false;
        }
        jpeg_create_decompress(&cinfo);
        cinfo.mem->max_memory_to_use = long(limit > uint64_t(LONG_MAX) ? LONG_MAX : limit);
        jpeg_mem_src(&cinfo, data, static_cast<unsigned long>(size));
        jpeg_read_header(&cinfo, TRUE);
        bool const cmyk = cinfo.jpeg_color_space == JCS_CMYK || cinfo.jpeg_color_space == JCS_YCCK;
        Layout const layout = cmyk ? Layout::Rgb8 : layout_of(cinfo.jpeg_color_space, cinfo.num_components);
        if (!out) {
            header->width = cinfo.image_width;
            header->height = cinfo.image_height;
            header->layout = layout;
            jpeg_destroy_decompress(&cinfo);
            return true;
        }
        if (cinfo.image_width != header->width || cinfo.image_height != header->height || layout != header->layout) {
            std::snprintf(error, error_size, "the picture changed between probing and decoding");
            jpeg_destroy_decompress(&cinfo);
            return false;
        }
        cinfo.out_color_space = cmyk ? JCS_CMYK : (layout == Layout::Grey8 ? JCS_GRAYSCALE : JCS_RGB);
        jpeg_start_decompress(&cinfo);
        size_t const row_bytes = size_t(header->width) * bytes_per_pixel(layout);
        if (cmyk) {
            cmyk_row = static_cast<uint8_t*>(std::malloc(size_t(header->width) * 4));
            if (!cmyk_row) {
                std::snprintf(error, error_size, "out of memory");
                jpeg_destroy_decompress(&cinfo);
                return false;
            }
        }
        bool const inverted = cinfo.saw_Adobe_marker;
        while (cinfo.output_scanline < cinfo.output_height) {
            uint8_t* row = out + size_t(cinfo.output_scanline) * row_bytes;
            JSAMPROW target = cmyk ? static_cast<uint8_t*>(cmyk_row) : row;
            if (jpeg_read_scanlines(&cinfo, &target, 1) != 1)
                break;
            if (cmyk)
                cmyk_row_to_rgb(cmyk_row, row, header->width, inverted);
        }
        std::free(cmyk_row);
        cmyk_row = nullptr;
        // Rows a truncated file never delivered stay zero; libjpeg warns but keeps what it has.
        jpeg_abort_decompress(&cinfo);
        jpeg_destroy_decompress(&cinfo);
        return true;
    }

}

HeaderResult jpeg_header(std::span<uint8_t const> bytes, uint64_t limit)
{
    Header header;
    char error[JMSG_LENGTH_MAX + 1] = {};
    if (!run(bytes.data(), bytes.size(), limit, &header, nullptr, error, sizeof error))
        return std::unexpected(DecoderError { error });
    return header;
}

DecodeResult jpeg_decode(std::span<uint8_t const> bytes, Header const& header, uint64_t limit, uint8_t* out)
{
    Header copy = header;
    char error[JMSG_LENGTH_MAX + 1] = {};
    if (!run(bytes.data(), bytes.size(), limit, &copy, out, error, sizeof error))
        return std::unexpected(DecoderError { error });
    return {};
}

}

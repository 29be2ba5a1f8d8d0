// TIFF through libtiff: the first directory only, through TIFFRGBAImage, which gives 8-bit
// RGBA for every photometric kind it reads. Each handle has its own error handler, so the
// library's description of a failure is captured without the process-wide handler and
// without sharing state between threads.

#include "engine/geom/picture/codec.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <tiffio.h>

namespace vellomar::geom::picture::codec {

namespace {

    struct Stream {
        uint8_t const* data;
        uint64_t size;
        uint64_t pos;
        char error[512];
    };

    tmsize_t on_read(thandle_t h, void* out, tmsize_t length)
    {
        auto* s = static_cast<Stream*>(h);
        if (length <= 0 || s->pos >= s->size)
            return 0;
        uint64_t const n = std::min<uint64_t>(uint64_t(length), s->size - s->pos);
        std::memcpy(out, s->data + s->pos, n);
        s->pos += n;
        return tmsize_t(n);
    }

    tmsize_t on_write(thandle_t, void*, tmsize_t) { return 0; }

    toff_t on_seek(thandle_t h, toff_t offset, int whence)
    {
        auto* s = static_cast<Stream*>(h);
        uint64_t base = 0;
        if (whence == SEEK_CUR)
            base = s->pos;
        else if (whence == SEEK_END)
            base = s->size;
        if (offset > UINT64_MAX - base)
            return toff_t(-1);
        s->pos = base + offset;
        return s->pos;
    }

    int on_close(thandle_t) { return 0; }
    toff_t on_size(thandle_t h) { return static_cast<Stream*>(h)->size; }
    int on_map(thandle_t, void**, toff_t*) { return 0; }
    void on_unmap(thandle_t, void*, toff_t) { }

    int on_error(TIFF*, void* user, char const* module, char const* format, va_list args)
    {
        auto* s = static_cast<Stream*>(user);
        if (s->error[0] == 0) {
            char text[400];
            std::vsnprintf(text, sizeof text, format, args);
            std::snprintf(s->error, sizeof s->error, "%s%s%s", module ? module : "", module ? ": " : "", text);
        }
        return 1; // handled: the process-wide handler stays silent
    }

    int on_warning(TIFF*, void*, char const*, char const*, va_list) { return 1; }

    // Opens the first directory; the handle must be closed by the caller.
    TIFF* open(Stream& s, uint64_t limit)
    {
        TIFFOpenOptions* options = TIFFOpenOptionsAlloc();
        if (!options)
            return nullptr;
        TIFFOpenOptionsSetMaxSingleMemAlloc(options, tmsize_t(std::min<uint64_t>(limit, uint64_t(INT64_MAX))));
        TIFFOpenOptionsSetErrorHandlerExtR(options, on_error, &s);
        TIFFOpenOptionsSetWarningHandlerExtR(options, on_warning, &s);
        // "m": never map the file into memory.
        TIFF* tif = TIFFClientOpenExt(
            "picture", "rm", &s, on_read, on_write, on_seek, on_close, on_size, on_map, on_unmap, options);
        TIFFOpenOptionsFree(options);
        return tif;
    }

    DecoderError error_of(Stream const& s, char const* fallback)
    {
        return DecoderError { s.error[0] ? s.error : fallback };
    }

    struct Closer {
        TIFF* tif;
        ~Closer()
        {
            if (tif)
                TIFFClose(tif);
        }
    };

}

HeaderResult tiff_header(std::span<uint8_t const> bytes, uint64_t limit)
{
    Stream s { bytes.data(), bytes.size(), 0, {} };
    Closer tif { open(s, limit) };
    if (!tif.tif)
        return std::unexpected(error_of(s, "the TIFF header cannot be read"));
    uint32_t width = 0;
    uint32_t height = 0;
    TIFFGetField(tif.tif, TIFFTAG_IMAGEWIDTH, &width);
    TIFFGetField(tif.tif, TIFFTAG_IMAGELENGTH, &height);
    char message[1024] = {};
    if (width != 0 && height != 0 && !TIFFRGBAImageOK(tif.tif, message))
        return std::unexpected(DecoderError { message[0] ? message : "the TIFF layout cannot be read" });
    return Header { width, height, Layout::Rgba8 };
}

DecodeResult tiff_decode(std::span<uint8_t const> bytes, Header const& header, uint64_t limit, uint8_t* out)
{
    Stream s { bytes.data(), bytes.size(), 0, {} };
    Closer tif { open(s, limit) };
    if (!tif.tif)
        return std::unexpected(error_of(s, "the TIFF header cannot be read"));
    uint32_t width = 0;
    uint32_t height = 0;
    TIFFGetField(tif.tif, TIFFTAG_IMAGEWIDTH, &width);
    TIFFGetField(tif.tif, TIFFTAG_IMAGELENGTH, &height);
    if (width != header.width || height != header.height || header.layout != Layout::Rgba8)
        return std::unexpected(DecoderError { "the picture changed between probing and decoding" });
    // The raster is width · height 32-bit words, R in the lowest byte: RGBA bytes in memory
    // on the little-endian machines the engine runs on.
    if (!TIFFReadRGBAImageOriented(tif.tif, width, height, reinterpret_cast<uint32_t*>(out), ORIENTATION_TOPLEFT, 0))
        return std::unexpected(error_of(s, "the TIFF pixels cannot be read"));
    return {};
}

}

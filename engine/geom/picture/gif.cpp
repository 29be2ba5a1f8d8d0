// GIF through giflib. giflib has no allocation limit, so the whole-file reader is not used:
// only the first image is read, line by line, into a buffer sized and checked beforehand,
// and composed onto the logical screen as RGBA.

#include "engine/geom/picture/codec.h"

#include <cstring>
#include <gif_lib.h>
#include <vector>

namespace vellomar::geom::picture::codec {

namespace {

    struct Reader {
        uint8_t const* data;
        size_t size;
        size_t pos;
    };

    int on_read(GifFileType* gif, GifByteType* out, int length)
    {
        auto* r = static_cast<Reader*>(gif->UserData);
        if (length < 0)
            return 0;
        size_t const n = std::min(size_t(length), r->size - r->pos);
        std::memcpy(out, r->data + r->pos, n);
        r->pos += n;
        return int(n);
    }

    DecoderError error_of(int code)
    {
        char const* text = GifErrorString(code);
        return DecoderError { text ? text : "unknown GIF error" };
    }

    struct Gif {
        Reader reader;
        GifFileType* file = nullptr;
        ~Gif()
        {
            if (file) {
                int ignored = 0;
                DGifCloseFile(file, &ignored);
            }
        }
    };

    std::expected<void, DecoderError> open(Gif& gif, std::span<uint8_t const> bytes)
    {
        gif.reader = Reader { bytes.data(), bytes.size(), 0 };
        int error = 0;
        gif.file = DGifOpen(&gif.reader, on_read, &error);
        if (!gif.file)
            return std::unexpected(error_of(error));
        return {};
    }

}

HeaderResult gif_header(std::span<uint8_t const> bytes)
{
    Gif gif;
    if (auto opened = open(gif, bytes); !opened)
        return std::unexpected(opened.error());
    // Frames are composed onto the logical screen, which may hold transparency: RGBA.
    return Header { uint32_t(std::max(gif.file->SWidth, 0)), uint32_t(std::max(gif.file->SHeight, 0)), Layout::Rgba8 };
}

DecodeResult gif_decode(std::span<uint8_t const> bytes, Header const& header, uint8_t* out)
{
    Gif gif;
    if (auto opened = open(gif, bytes); !opened)
        return std::unexpected(opened.error());
    GifFileType* file = gif.file;
    if (uint32_t(file->SWidth) != header.width || uint32_t(file->SHeight) != header.height)
        return std::unexpected(DecoderError { "the picture changed between probing and decoding" });

    int transparent = -1;
    for (;;) {
        GifRecordType type = UNDEFINED_RECORD_TYPE;
        if (DGifGetRecordType(file, &type) == GIF_ERROR)
            return std::unexpected(error_of(file->Error));
        if (type == TERMINATE_RECORD_TYPE)
            return std::unexpected(DecoderError { "it holds no image" });
        if (type == EXTENSION_RECORD_TYPE) {
            int code = 0;
            GifByteType* block = nullptr;
            if (DGifGetExtension(file, &code, &block) == GIF_ERROR)
                return std::unexpected(error_of(file->Error));
            if (code == GRAPHICS_EXT_FUNC_CODE && block && block[0] >= 4) {
                transparent = (block[1] & 0x01) ? block[4] : -1;
            }
            while (block) {
                if (DGifGetExtensionNext(file, &block) == GIF_ERROR)
                    return std::unexpected(error_of(file->Error));
            }
            continue;
        }
        if (type != IMAGE_DESC_RECORD_TYPE)
            continue;
        if (DGifGetImageDesc(file) == GIF_ERROR)
            return std::unexpected(error_of(file->Error));
        GifImageDesc const& desc = file->Image;
        ColorMapObject const* map = desc.ColorMap ? desc.ColorMap : file->SColorMap;
        if (desc.Width <= 0 || desc.Height <= 0)
            return std::unexpected(DecoderError { "an image has no pixels" });
        // One line at a time, so the image's own size bounds nothing but this row.
        std::vector<GifPixelType> line(size_t(desc.Width));
        auto put_row = [&](int row) {
            int64_t const y = int64_t(desc.Top) + row;
            if (y < 0 || y >= int64_t(header.height))
                return;
            uint8_t* target = out + size_t(y) * header.width * 4;
            for (int i = 0; i < desc.Width; ++i) {
                int64_t const x = int64_t(desc.Left) + i;
                if (x < 0 || x >= int64_t(header.width))
                    continue;
                int const index = line[size_t(i)];
                if (index == transparent || !map || index >= map->ColorCount)
                    continue;
                GifColorType const& c = map->Colors[index];
                uint8_t* px = target + size_t(x) * 4;
                px[0] = c.Red;
                px[1] = c.Green;
                px[2] = c.Blue;
                px[3] = 255;
            }
        };
        if (desc.Interlace) {
            constexpr int kStart[4] = { 0, 4, 2, 1 };
            constexpr int kStep[4] = { 8, 8, 4, 2 };
            for (int pass = 0; pass < 4; ++pass) {
                for (int row = kStart[pass]; row < desc.Height; row += kStep[pass]) {
                    if (DGifGetLine(file, line.data(), desc.Width) == GIF_ERROR)
                        return std::unexpected(error_of(file->Error));
                    put_row(row);
                }
            }
        } else {
            for (int row = 0; row < desc.Height; ++row) {
                if (DGifGetLine(file, line.data(), desc.Width) == GIF_ERROR)
                    return std::unexpected(error_of(file->Error));
                put_row(row);
            }
        }
        return {};
    }
}

}

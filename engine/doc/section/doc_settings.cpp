#include "engine/doc/section/doc_settings.h"

namespace vellomar::doc {

std::vector<Rgb> default_theme_colors()
{
    return { { 0x00, 0x00, 0x00 }, { 0xFF, 0xFF, 0xFF }, { 0x0E, 0x28, 0x41 }, { 0xE8, 0xE8, 0xE8 },
        { 0x15, 0x60, 0x82 }, { 0xE9, 0x71, 0x32 }, { 0x19, 0x6B, 0x24 }, { 0x0F, 0x9E, 0xD5 }, { 0xA0, 0x2B, 0x93 },
        { 0x4E, 0xA7, 0x2E }, { 0x46, 0x78, 0x86 }, { 0x96, 0x60, 0x7D } };
}

namespace zoom_fit {
    std::string_view ooxml(ZoomFit value)
    {
        switch (value) {
        case ZoomFit::OnePage:
            return "fullPage";
        case ZoomFit::PageWidth:
            return "bestFit";
        case ZoomFit::TextWidth:
            return "textFit";
        }
        return "bestFit";
    }

    std::optional<ZoomFit> from_ooxml(std::string_view word)
    {
        for (auto fit : { ZoomFit::OnePage, ZoomFit::PageWidth, ZoomFit::TextWidth })
            if (ooxml(fit) == word)
                return fit;
        return std::nullopt;
    }
}

}

namespace vellomar::json {

Result<void> Codec<std::pair<std::string, std::string>>::read(
    Source& in, std::pair<std::string, std::string>& out, Hints)
{
    constexpr std::string_view kPair = "a tuple of size 2";
    auto shape = in.peek();
    if (!shape)
        return std::unexpected(shape.error());
    if (*shape != Shape::Array)
        return std::unexpected(in.invalid_type(kPair));
    TRY(in.begin_array());
    std::pair<std::string, std::string> value;
    for (size_t i = 0; i < 2; ++i) {
        auto more = in.next_element();
        if (!more)
            return std::unexpected(more.error());
        if (!*more)
            return std::unexpected(in.fail(text::invalid_length(i, kPair)));
        TRY(Codec<std::string>::read(in, i == 0 ? value.first : value.second));
    }
    TRY(in.end_array(2));
    out = std::move(value);
    return {};
}

}

#include "engine/doc/drawing/text_warp_json.h"

namespace vellomar::json {

Result<void> Codec<std::pair<std::string, int64_t>>::read(Source& in, std::pair<std::string, int64_t>& out, Hints)
{
    constexpr std::string_view expected = "a tuple of size 2";
    auto shape = TRY(in.peek());
    if (shape != Shape::Array)
        return std::unexpected(in.invalid_type(expected));
    TRY(in.begin_array());
    std::pair<std::string, int64_t> value;
    for (size_t i = 0; i < 2; ++i) {
        auto more = TRY(in.next_element());
        if (!more)
            return std::unexpected(in.fail(text::invalid_length(i, expected)));
        if (i == 0)
            TRY(Codec<std::string>::read(in, value.first));
        else
            TRY(Codec<int64_t>::read(in, value.second));
    }
    TRY(in.end_array(2));
    out = std::move(value);
    return {};
}

}

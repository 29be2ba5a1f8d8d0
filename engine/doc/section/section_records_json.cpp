#include "engine/doc/section/section_records_json.h"

namespace vellomar::json {

namespace {
    constexpr std::string_view kPair = "a tuple of size 2";
}

Result<void> Codec<doc::ColumnWidth>::read(Source& in, doc::ColumnWidth& out, Hints)
{
    auto shape = in.peek();
    if (!shape)
        return std::unexpected(shape.error());
    if (*shape != Shape::Array)
        return std::unexpected(in.invalid_type(kPair));
    TRY(in.begin_array());
    doc::ColumnWidth value;
    for (float* slot : { &value.width, &value.space }) {
        auto more = in.next_element();
        if (!more)
            return std::unexpected(more.error());
        if (!*more)
            return std::unexpected(in.fail(text::invalid_length(slot == &value.width ? 0 : 1, kPair)));
        TRY(Codec<float>::read(in, *slot));
    }
    TRY(in.end_array(2));
    out = value;
    return {};
}

}

#include "engine/doc/para/paragraph_json.h"

#include "engine/base/try.h"

#include <fmt/format.h>

namespace vellomar::json {

namespace {

    template <class T> Result<void> read_kept_object(Source& in, T& out, std::string_view expected)
    {
        auto shape = TRY(in.peek());
        if (shape != Shape::Object)
            return std::unexpected(in.invalid_type(expected));
        auto v = TRY(doc::read_any(in));
        out.value = std::move(v);
        return {};
    }

}

Result<void> Codec<doc::InlineObject>::read(Source& in, doc::InlineObject& out, Hints)
{
    return read_kept_object(in, out, "struct InlineObject");
}

Result<void> Codec<doc::Paragraph>::read(Source& in, doc::Paragraph& out, Hints)
{
    doc::Paragraph value;
    TRY(detail::read_record(in, doc::paragraph_json, value));
    size_t const placeholders = value.placeholders_before(value.text.size());
    if (placeholders != value.objects.size())
        return std::unexpected(in.fail(fmt::format(
            "invalid value: the text holds {} object placeholder{} but \"objects\" lists {}, expected one object "
            "per placeholder",
            placeholders, placeholders == 1 ? "" : "s", value.objects.size())));
    // Run lengths that end inside a character are moved to its end, as every edit would.
    value.snap_runs();
    // A paragraph read is a new paragraph: it takes a fresh stamp.
    value.rev = doc::next_rev();
    out = std::move(value);
    return {};
}

}

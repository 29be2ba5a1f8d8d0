#include "engine/doc/drawing/text_fill_json.h"

namespace vellomar::json {

Result<void> Codec<doc::TextFillNone>::read(Source& in, doc::TextFillNone& out, Hints)
{
    auto shape = TRY(in.peek());
    if (shape == Shape::Array) {
        TRY(in.begin_array());
        TRY(in.end_array(0));
    } else if (shape == Shape::Object) {
        TRY(in.begin_object());
        for (;;) {
            auto key = TRY(in.next_key());
            if (!key)
                break;
            TRY(in.skip());
        }
        TRY(in.end_object());
    } else {
        return std::unexpected(in.invalid_type("struct variant TextFill::None"));
    }
    out = {};
    return {};
}

}

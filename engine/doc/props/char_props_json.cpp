#include "engine/doc/props/char_props_json.h"

namespace vellomar::doc {

std::optional<size_t> char_props_field_index(std::string_view key)
{
    std::optional<size_t> found;
    size_t i = 0;
    for_each_field(char_props_fields, [&](auto const& f) {
        if (!found && f.key == key)
            found = i;
        ++i;
    });
    return found;
}

}

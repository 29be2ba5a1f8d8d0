// Legacy form-field markup and HYPERLINK instructions from arbitrary text: the parsers
// answer without reading outside the text, keep their bounds (at most 64 drop-down entries,
// a selection inside them, a finite check-box size up to 1584 points), and a target they
// give is never empty.

#include "engine/doc/legacy_form.h"
#include "engine/doc/link.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string_view>

using namespace vellomar;

namespace {

void require(bool condition, char const* what)
{
    if (!condition) {
        std::fprintf(stderr, "legacy input fuzz: %s\n", what);
        std::abort();
    }
}

}

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* data, size_t size)
{
    std::string_view text(reinterpret_cast<char const*>(data), size);
    if (auto form = doc::LegacyForm::parse(text)) {
        if (auto const* box = std::get_if<doc::LegacyForm::CheckBox>(&form->kind)) {
            require(!box->size || (std::isfinite(*box->size) && *box->size > 0 && *box->size <= 1584),
                "check-box size out of bounds");
        } else if (auto const* list = std::get_if<doc::LegacyForm::DropDown>(&form->kind)) {
            require(list->entries.size() <= doc::LegacyForm::max_entries, "too many entries");
            require(list->selected == 0 || list->selected < list->entries.size(), "selection outside the entries");
        } else if (auto const* input = std::get_if<doc::LegacyForm::TextInput>(&form->kind)) {
            require(!input->max_length || *input->max_length > 0, "a zero length limit");
        }
    }
    if (auto target = doc::link::hyperlink_target(text))
        require(!target->empty(), "an empty link target");
    (void)doc::link::is_safe_href(text);
    (void)doc::link::field_args(text);
    return 0;
}

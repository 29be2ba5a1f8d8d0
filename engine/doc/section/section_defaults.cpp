#include "engine/doc/section/section_defaults.h"

namespace vellomar::doc {

namespace {

    char const* set_key(HeaderFooter which) { return which == HeaderFooter::Header ? "headers" : "footers"; }

    char const* slot_key(HeaderSlot slot)
    {
        switch (slot) {
        case HeaderSlot::Default:
            return "default";
        case HeaderSlot::First:
            return "first";
        case HeaderSlot::Even:
            return "even";
        }
        return "default";
    }

    nlohmann::json empty_header_set()
    {
        return nlohmann::json { { "default", nullptr }, { "first", nullptr }, { "even", nullptr } };
    }

}

SectionProps new_document_section()
{
    SectionProps s;
    auto& v = s.value;
    v = nlohmann::json::object();
    v["pageW"] = 612.0;
    v["pageH"] = 792.0;
    v["landscape"] = false;
    v["marginTop"] = 72.0;
    v["marginBottom"] = 72.0;
    v["marginLeft"] = 72.0;
    v["marginRight"] = 72.0;
    v["header"] = 36.0;
    v["footer"] = 36.0;
    v["headerGap"] = 0.0;
    v["footerGap"] = 0.0;
    v["gutter"] = 0.0;
    v["columns"] = nlohmann::json { { "count", 1 }, { "space", 36.0 } };
    v["headers"] = empty_header_set();
    v["footers"] = empty_header_set();
    v["start"] = "nextPage";
    v["titlePage"] = false;
    v["pageNumSet"] = false;
    v["rtl"] = false;
    v["textDirectionSet"] = false;
    return s;
}

std::optional<uint32_t> header_ref(SectionProps const& props, HeaderFooter which, HeaderSlot slot)
{
    auto const& v = props.value;
    if (!v.is_object())
        return std::nullopt;
    auto set = v.find(set_key(which));
    if (set == v.end() || !set->is_object())
        return std::nullopt;
    auto id = set->find(slot_key(slot));
    if (id == set->end() || !id->is_number_unsigned())
        return std::nullopt;
    uint64_t const n = id->get<uint64_t>();
    if (n > UINT32_MAX)
        return std::nullopt;
    return uint32_t(n);
}

void set_header_ref(SectionProps& props, HeaderFooter which, HeaderSlot slot, uint32_t id)
{
    auto& v = props.value;
    if (!v.is_object())
        v = nlohmann::json::object();
    auto& set = v[set_key(which)];
    if (!set.is_object())
        set = empty_header_set();
    set[slot_key(slot)] = id;
}

void absorb(SectionProps& props, SectionProps const& other)
{
    for (auto which : { HeaderFooter::Header, HeaderFooter::Footer }) {
        for (auto slot : { HeaderSlot::Default, HeaderSlot::First, HeaderSlot::Even }) {
            if (header_ref(props, which, slot))
                continue;
            if (auto id = header_ref(other, which, slot))
                set_header_ref(props, which, slot, *id);
        }
    }
}

}

#include "engine/doc/section/section_defaults.h"

namespace vellomar::doc {

namespace {

    template <class S> auto& slot_of(S& set, HeaderSlot slot)
    {
        switch (slot) {
        case HeaderSlot::First:
            return set.first;
        case HeaderSlot::Even:
            return set.even;
        case HeaderSlot::Default:
            break;
        }
        return set.default_;
    }

}

SectionProps new_document_section() { return SectionProps {}; }

std::optional<uint32_t> header_ref(SectionProps const& props, HeaderFooter which, HeaderSlot slot)
{
    return slot_of(which == HeaderFooter::Header ? props.headers : props.footers, slot);
}

void set_header_ref(SectionProps& props, HeaderFooter which, HeaderSlot slot, uint32_t id)
{
    slot_of(which == HeaderFooter::Header ? props.headers : props.footers, slot) = id;
}

void absorb(SectionProps& props, SectionProps const& other) { props.absorb(other); }

}

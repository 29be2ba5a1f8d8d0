#pragma once
// What the document root uses of section properties: the page setup of a new document,
// and the six header and footer references that removing a section break hands on to
// the following section.

#include "engine/doc/props/section_props.h"

#include <cstdint>
#include <optional>

namespace vellomar::doc {

// US Letter with one-inch margins, one column, no headers or footers.
SectionProps new_document_section();

enum class HeaderFooter { Header, Footer };
enum class HeaderSlot { Default, First, Even };

// The part id a section names for one of its header or footer slots, if any.
std::optional<uint32_t> header_ref(SectionProps const& props, HeaderFooter which, HeaderSlot slot);
void set_header_ref(SectionProps& props, HeaderFooter which, HeaderSlot slot, uint32_t id);

// Takes over every header and footer reference of `other` that `props` lacks; nothing
// else changes.
void absorb(SectionProps& props, SectionProps const& other);

}

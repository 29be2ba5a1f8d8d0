#pragma once
// The page setup of one section: carried by the paragraph that ends the section, and by
// the document for its last section. Lengths are points. Values are held as read; the
// geometry below and the page-setup commands bound them where they are used.

#include "engine/doc/box.h"
#include "engine/doc/props/border.h"
#include "engine/doc/props/prop_change.h"
#include "engine/doc/props/text_direction.h"
#include "engine/doc/section/section_records.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace vellomar::doc {

struct SectionProps;

// Where one text column lies: its offset from the left edge of the text area and its
// width, in points.
struct ColumnBox {
    float x = 0;
    float width = 0;
    bool operator==(ColumnBox const&) const = default;
};

struct SectionProps {
    SectionStart start = SectionStart::NextPage;
    float page_w = 612; // as laid out, whatever `landscape` says (US Letter by default)
    float page_h = 792;
    bool landscape = false;
    float margin_top = 72;
    float margin_bottom = 72;
    float margin_left = 72;
    float margin_right = 72;
    float header = 36; // top edge of the page to the header
    float footer = 36; // bottom edge of the page to the footer
    float header_gap = 0; // kept between the header and the body; 0: none
    float footer_gap = 0;
    float gutter = 0; // taken off the width available to the text
    Columns columns;
    HeaderSet headers;
    HeaderSet footers;
    bool title_page = false; // the first page uses the `first` header and footer
    std::optional<uint32_t> page_num_start;
    NumFormat page_num_format = NumFormat::Decimal;
    std::optional<uint8_t> chapter_style; // heading level of the chapter number
    std::optional<ChapterSep> chapter_sep;
    // The section states page numbering even though every value is the default.
    bool page_num_set = false;
    std::optional<LineNumbering> line_numbers;
    PageVAlign valign = PageVAlign::Top;
    std::optional<bool> form_prot;
    std::optional<Borders> page_borders;
    bool rtl = false; // columns are placed from the right edge
    TextDirection text_direction = TextDirection::Horizontal;
    // The direction was stated explicitly, even as horizontal.
    bool text_direction_set = false;
    Box<PropChange<SectionProps>> fmt_change;
    std::optional<DocGrid> doc_grid;
    NoteProps footnote_pr;
    NoteProps endnote_pr;
    std::optional<uint16_t> paper_src_first; // printer trays, kept from the source
    std::optional<uint16_t> paper_src_other;
    std::optional<bool> no_endnote;
    std::optional<uint32_t> footnote_columns;
    std::optional<bool> balance_columns;

    // The text columns, one box per column in column order; in a right-to-left section
    // the first box is the rightmost. Boxes are not fitted into the text width: floors and
    // listed widths can make them reach beyond it.
    std::vector<ColumnBox> column_boxes() const;
    // The grid's character pitch for a font size, when the grid has a character grid.
    std::optional<float> grid_char_pitch(float font_size) const;
    // The grid's line pitch, when the grid has a line grid.
    std::optional<float> grid_line_pitch() const;
    // At least 1 each.
    uint32_t grid_chars_per_line(float font_size) const;
    uint32_t grid_lines_per_page() const;
    // Takes each header and footer reference this section lacks from `other`.
    void absorb(SectionProps const& other);

    bool operator==(SectionProps const&) const = default;
};

}

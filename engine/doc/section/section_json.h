#pragma once
// The JSON form of a section's page setup. Keys are written in field order; ten keys are
// left out at their defaults (the gaps at 0, the two "set" flags when false, the form
// protection, formatting change and column balance when absent, a horizontal text
// direction and empty note settings), and every other absent value is written as null.

#include "engine/doc/json_support.h"
#include "engine/doc/props/border_json.h"
#include "engine/doc/props/char_props_json.h"
#include "engine/doc/props/section_props.h"
#include "engine/doc/section/section_records_json.h"

namespace vellomar::doc {

inline constexpr auto section_props_json = json::record<SectionProps>("SectionProps", json::defaults,
    json::field("start", &SectionProps::start), json::field("pageW", &SectionProps::page_w),
    json::field("pageH", &SectionProps::page_h), json::field("landscape", &SectionProps::landscape),
    json::field("marginTop", &SectionProps::margin_top), json::field("marginBottom", &SectionProps::margin_bottom),
    json::field("marginLeft", &SectionProps::margin_left), json::field("marginRight", &SectionProps::margin_right),
    json::field("header", &SectionProps::header), json::field("footer", &SectionProps::footer),
    json::field("headerGap", &SectionProps::header_gap, json::omit_default),
    json::field("footerGap", &SectionProps::footer_gap, json::omit_default),
    json::field("gutter", &SectionProps::gutter), json::field("columns", &SectionProps::columns),
    json::field("headers", &SectionProps::headers), json::field("footers", &SectionProps::footers),
    json::field("titlePage", &SectionProps::title_page), json::field("pageNumStart", &SectionProps::page_num_start),
    json::field("pageNumFormat", &SectionProps::page_num_format),
    json::field("chapterStyle", &SectionProps::chapter_style), json::field("chapterSep", &SectionProps::chapter_sep),
    json::field("pageNumSet", &SectionProps::page_num_set, json::omit_default),
    json::field("lineNumbers", &SectionProps::line_numbers), json::field("valign", &SectionProps::valign),
    json::field("formProt", &SectionProps::form_prot, json::omit_absent),
    json::field("pageBorders", &SectionProps::page_borders), json::field("rtl", &SectionProps::rtl),
    json::field("textDirection", &SectionProps::text_direction, json::omit_default),
    json::field("textDirectionSet", &SectionProps::text_direction_set, json::omit_default),
    json::field("fmtChange", &SectionProps::fmt_change, json::omit_absent),
    json::field("docGrid", &SectionProps::doc_grid),
    json::field("footnotePr", &SectionProps::footnote_pr, json::omit_default),
    json::field("endnotePr", &SectionProps::endnote_pr, json::omit_default),
    json::field("paperSrcFirst", &SectionProps::paper_src_first),
    json::field("paperSrcOther", &SectionProps::paper_src_other), json::field("noEndnote", &SectionProps::no_endnote),
    json::field("footnoteColumns", &SectionProps::footnote_columns),
    json::field("balanceColumns", &SectionProps::balance_columns, json::omit_absent));

}

namespace vellomar::json {

// A section's formatting change holds the whole section as it was, which may hold a change
// again: the nesting guard of the formatting records applies. Lengths that are not finite
// are written as the finite value that reads back.
template <> struct Codec<doc::SectionProps> {
    static Result<void> read(Source& in, doc::SectionProps& out, Hints = {})
    {
        doc::ReadChangeDepth depth(in);
        if (depth.exceeded())
            return std::unexpected(in.fail("recursion limit exceeded"));
        return detail::read_record(in, doc::section_props_json, out);
    }

    template <class Out> static void write(Out& w, doc::SectionProps const& v)
    {
        doc::WriteChangeDepth depth;
        bool const trim = doc::WriteChangeDepth::at_limit() && v.fmt_change;
        if (!trim && finite_lengths(v))
            return write_plain(w, v);
        doc::SectionProps written = v;
        if (trim)
            written.fmt_change.reset();
        for (float doc::SectionProps::*length : kLengths)
            written.*length = doc::finite_for_writing(written.*length);
        write_plain(w, written);
    }

private:
    static constexpr float doc::SectionProps::*kLengths[] = { &doc::SectionProps::page_w, &doc::SectionProps::page_h,
        &doc::SectionProps::margin_top, &doc::SectionProps::margin_bottom, &doc::SectionProps::margin_left,
        &doc::SectionProps::margin_right, &doc::SectionProps::header, &doc::SectionProps::footer,
        &doc::SectionProps::header_gap, &doc::SectionProps::footer_gap, &doc::SectionProps::gutter };

    static bool finite_lengths(doc::SectionProps const& v)
    {
        for (float doc::SectionProps::*length : kLengths)
            if (!std::isfinite(v.*length))
                return false;
        return true;
    }

    template <class Out> static void write_plain(Out& w, doc::SectionProps const& v)
    {
        w.begin_object();
        detail::write_fields(w, doc::section_props_json, v);
        w.end_object();
    }
};

}

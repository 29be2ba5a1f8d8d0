#pragma once
// The paragraph: UTF-8 text with its character runs, paragraph properties, mark
// formatting, inline objects (each standing in the text as one U+FFFC) and an optional
// section end. Every edit checks its byte offsets first and changes nothing when one is
// not a character boundary; every change takes a fresh edit stamp.
//
// Normal form, which every edit leaves behind: runs cover the text exactly with non-empty
// lengths on character boundaries; neighbouring runs differ; empty text has no runs; the
// number of placeholders equals the number of objects.

#include "engine/doc/box.h"
#include "engine/doc/doc_error.h"
#include "engine/doc/para/inline_object.h"
#include "engine/doc/para/run.h"
#include "engine/doc/props/char_props.h"
#include "engine/doc/props/para_props.h"
#include "engine/doc/props/section_props.h"

#include <cstdint>
#include <expected>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace vellomar::doc {

// U+FFFC OBJECT REPLACEMENT CHARACTER, the placeholder of an inline object.
inline constexpr std::string_view kObjectPlaceholder = "\xEF\xBF\xBC";

struct ByteRange {
    uint64_t start = 0;
    uint64_t end = 0;
    bool operator==(ByteRange const&) const = default;
};

class Paragraph {
public:
    std::string text;
    std::vector<Run> runs;
    ParaProps props;
    CharProps mark;
    std::vector<InlineObject> objects;
    Box<SectionProps> section;
    uint64_t rev;

    Paragraph();
    // `text` without any U+FFFC, in one run of `props`; the mark is `props` too.
    static Paragraph with_text(std::string_view text, CharProps const& props);
    Paragraph styled(std::string style) &&;

    // Edits. Offsets are bytes into `text`.
    std::expected<uint64_t, DocError> insert_text(uint64_t at, std::string_view text, CharProps const& props);
    std::expected<void, DocError> insert_object(uint64_t at, InlineObject object, CharProps const& props);
    std::expected<void, DocError> delete_range(uint64_t a, uint64_t b);
    // Deletes a..b but keeps the placeholders (with their objects) that start at the
    // offsets in `keep`.
    std::expected<void, DocError> delete_except(uint64_t a, uint64_t b, std::span<uint64_t const> keep);
    std::expected<void, DocError> format(uint64_t a, uint64_t b, std::function<void(CharProps&)> const& edit);
    // Keeps the text before `at`; returns a new paragraph with the rest.
    std::expected<Paragraph, DocError> split_off(uint64_t at);
    // Joins `other` to the end of this paragraph; its props and mark are dropped.
    void append(Paragraph other);
    void normalize();
    // Moves every run boundary that falls inside a character to the end of that character
    // (the rule normalize() and every edit follow too), so that each character keeps the
    // formatting of the run holding its first byte; runs left empty by the move go.
    void snap_runs();
    // The run step of insert_text and insert_object: the text is already inserted.
    void insert_run(uint64_t at, uint64_t len, CharProps props);

    // Queries.
    bool is_char_boundary(uint64_t at) const;
    CharProps const& props_at(uint64_t at) const;
    InlineObject const* object_at(uint64_t at) const;
    InlineObject* object_at_mut(uint64_t at);
    std::vector<uint64_t> object_offsets() const;
    std::vector<std::pair<uint64_t, InlineObject const*>> objects_with_offsets() const;
    std::vector<std::pair<ByteRange, CharProps const*>> run_ranges() const;
    std::vector<ByteRange> deleted_ranges() const;
    // Placeholders in text[0..at).
    size_t placeholders_before(uint64_t at) const;

    // Text views (defined with the text rules in engine/doc/text). The plain text puts the
    // text each object stands for in place of its placeholder; the shown text also maps the
    // characters of symbol fonts to what they show; text_without leaves out the characters
    // inside the byte ranges, given in any order.
    std::string plain_text() const;
    std::string shown_text() const;
    std::string text_without(std::span<ByteRange const> ranges) const;

    // Equality ignores the edit stamp.
    friend bool operator==(Paragraph const& a, Paragraph const& b)
    {
        return a.text == b.text && a.runs == b.runs && a.props == b.props && a.mark == b.mark && a.objects == b.objects
            && a.section == b.section;
    }

private:
    std::expected<void, DocError> check(uint64_t at) const;
    std::expected<void, DocError> check_pair(uint64_t lo, uint64_t hi) const;
    void touch() { rev = next_rev(); }
};

}

#pragma once
// The engine's JSON layer: a pull reader with line and column, a nesting limit and a memory
// budget proportional to the text (budget.h), one streaming writer for compact text, pretty
// text and the byte counter `Count`, value trees (nlohmann::json, keys sorted), buffered
// content for unions, and field tables that drive every reader and writer of a record.
//
// A record declares its fields once, next to its definition, and names the table through
// a hook that argument-dependent lookup finds:
//
//   struct TabStop {
//       float pos = 0;
//       TabAlign align = TabAlign::Left;
//       std::optional<TabLeader> leader;
//       std::vector<uint32_t> marks;
//   };
//   inline constexpr auto tab_stop_json = json::record<TabStop>("TabStop",
//       json::field("pos", &TabStop::pos),                     // required, always written
//       json::field("align", &TabStop::align, json::omit_default, json::defaulted),
//       json::field("leader", &TabStop::leader, json::omit_absent), // optional: null = absent
//       json::field("marks", &TabStop::marks, json::omit_empty, json::defaulted));
//   constexpr auto const& json_record(TabStop const*) { return tab_stop_json; }
//
// Keys are written in the table's order. Readers take an object with the keys in any
// order (unknown keys skipped, a repeated key refused, a missing required key refused) or
// the positional array of the fields in table order. `json::record<T>(name, json::defaults,
// ...)` lets every missing key and missing trailing element keep the value of a
// default-made record; `json::defaulted` does so for one field. A missing key leaves an
// optional field absent, but a short positional array needs defaults for the fields it
// leaves out, optional or not. `json::usize` makes an integer field's errors name a
// machine word.
//
// Enumerations are written as their spelling and read from it or from {"spelling": null}
// (buffered content also takes {"spelling": {}}):
//
//   enum class TabAlign { Left, Center, Right };
//   inline constexpr auto tab_align_json = json::enumeration<TabAlign>("TabAlign",
//       json::spelling(TabAlign::Left, "left"), json::spelling(TabAlign::Center, "center"),
//       json::spelling(TabAlign::Right, "right"));
//   constexpr auto const& json_enum(TabAlign const*) { return tab_align_json; }
//
// A union of records tagged by a key is a std::variant with its alternatives listed in the
// variant's order; the tag is written first, then the alternative's own fields:
//
//   using Block = std::variant<Paragraph, Table>;
//   inline constexpr auto block_json = json::tagged_union<Block>("Block", "kind",
//       json::alternative<Paragraph>("paragraph"), json::alternative<Table>("table"));
//   constexpr auto const& json_union(Block const*) { return block_json; }
//
// A union written by variant name is a std::variant too: a variant without data (an
// empty struct) is its name, a variant with a value is a one-key object:
//
//   struct Auto { bool operator==(Auto const&) const = default; };
//   using TextColor = std::variant<Auto, Rgb>;            // "Auto" or {"Rgb": ...}
//   inline constexpr auto text_color_json = json::external_union<TextColor>("TextColor",
//       json::unit_variant<Auto>("Auto"), json::newtype_variant<Rgb>("Rgb"));
//   constexpr auto const& json_external_union(TextColor const*) { return text_color_json; }
//
// Types with an irregular form specialise json::Codec<T> (see codec.h) with read(Source&,
// T&, Hints) and write(Out&, T const&); the engine's positions do so.
//
//   auto pos = json::from_text<Pos>(text);       // Result<Pos>, errors with line and column
//   std::string s = json::to_compact(pos);        // also to_pretty, to_tree, count

#include "engine/base/json/budget.h"
#include "engine/base/json/codec.h"
#include "engine/base/json/content.h"
#include "engine/base/json/counter.h"
#include "engine/base/json/error.h"
#include "engine/base/json/fixed_codecs.h"
#include "engine/base/json/number_text.h"
#include "engine/base/json/reader.h"
#include "engine/base/json/record.h"
#include "engine/base/json/source.h"
#include "engine/base/json/tree.h"
#include "engine/base/json/union.h"
#include "engine/base/json/writer.h"
#include "engine/base/try.h"

namespace vellomar::json {

template <class T> Result<void> read(Source& in, T& out) { return Codec<T>::read(in, out); }

template <class T, class Out> void write(Out& out, T const& value) { Codec<T>::write(out, value); }

// One complete JSON text; only white space may follow the value.
template <class T> Result<T> from_text(std::string_view text, ReadLimits const& limits = {})
{
    TextReader reader(text);
    TextSource in(reader);
    in.read_state().block_limit = limits.blocks;
    T value {};
    if (auto r = Codec<T>::read(in, value); !r)
        return std::unexpected(in.locate(r.error()));
    TRY(reader.finish());
    return value;
}

template <class T> Result<T> from_tree(Tree const& tree)
{
    TreeSource in(tree);
    T value {};
    TRY(Codec<T>::read(in, value));
    return value;
}

template <class T> Result<T> from_content(Content const& content)
{
    ContentSource in(content);
    T value {};
    TRY(Codec<T>::read(in, value));
    return value;
}

template <class T> std::string to_compact(T const& value)
{
    std::string out;
    StringSink sink(out);
    Writer w(sink);
    Codec<T>::write(w, value);
    return out;
}

template <class T> std::string to_pretty(T const& value)
{
    std::string out;
    StringSink sink(out);
    Writer w(sink, Style::Pretty);
    Codec<T>::write(w, value);
    return out;
}

// The byte length of the compact text, without building it and without allocating.
template <class T> uint64_t count(T const& value)
{
    Counter w;
    Codec<T>::write(w, value);
    return w.total();
}

template <class T> Tree to_tree(T const& value)
{
    TreeWriter w;
    Codec<T>::write(w, value);
    return w.take();
}

// A tree printed as compact text (its keys in byte order).
std::string tree_to_compact(Tree const& tree);
std::string tree_to_pretty(Tree const& tree);

}

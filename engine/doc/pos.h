#pragma once
// Positions: which story (the body or a part), which block inside the story's nested
// block lists (a path through tables, rows and cells), and a UTF-8 byte offset into that
// paragraph's text. Positions are plain values that refer to no document, so they survive
// edits as data; their order is reading order within a story, and every body position
// sorts before every part position.
//
// JSON: a story is "body" or {"part": id} (also {"body": null} on reading); a path is an
// array of indices; a position is {"story": ..., "path": [...], "off": n}, or on reading
// the array [story, path, off].

#include "engine/base/json/json.h"

#include <compare>
#include <cstdint>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <tuple>
#include <vector>

namespace vellomar::doc {

struct StoryRef {
    enum class Kind : uint8_t { Body, Part };

    Kind kind = Kind::Body;
    uint32_t id = 0; // the part id; 0 for the body

    static constexpr StoryRef body() { return {}; }
    static constexpr StoryRef part(uint32_t id) { return { Kind::Part, id }; }
    constexpr bool is_body() const { return kind == Kind::Body; }

    // The body first, then parts by id.
    constexpr auto operator<=>(StoryRef const& o) const
    {
        if (auto c = kind <=> o.kind; c != 0)
            return c;
        return is_body() ? std::strong_ordering::equal : id <=> o.id;
    }
    constexpr bool operator==(StoryRef const& o) const { return (*this <=> o) == 0; }
};

// "Body", or "Part(7)": the story's text in messages.
std::string debug_text(StoryRef story);

struct Path {
    std::vector<uint32_t> ix;

    static Path top(uint32_t i) { return Path { { i } }; }

    // The table path, row and cell that hold the block of a path with at least four
    // elements; nothing for shorter paths.
    std::optional<struct CellAddress> cell() const;

    // A copy whose last element is `i`; the empty path stays empty.
    Path with_last(uint32_t i) const;

    size_t size() const { return ix.size(); }
    bool empty() const { return ix.empty(); }

    // Element by element; a proper prefix sorts first. This is document order.
    auto operator<=>(Path const&) const = default;
    bool operator==(Path const&) const = default;
};

struct CellAddress {
    Path table;
    uint32_t row = 0;
    uint32_t cell = 0;
    bool operator==(CellAddress const&) const = default;
};

// The elements in decimal joined by "/" ("2/1/0/3"; empty for the empty path).
std::string to_string(Path const& path);

struct Pos {
    StoryRef story;
    Path path;
    uint64_t off = 0; // UTF-8 byte offset into the paragraph's text

    static Pos body(uint32_t block, uint64_t off) { return Pos { StoryRef::body(), Path::top(block), off }; }

    // Story, then path, then offset.
    auto operator<=>(Pos const&) const = default;
    bool operator==(Pos const&) const = default;
};

// min returns `a` unless `b` sorts strictly before it; max returns `b` unless `a` sorts
// strictly after it.
inline Pos const& min(Pos const& a, Pos const& b) { return b < a ? b : a; }
inline Pos const& max(Pos const& a, Pos const& b) { return a > b ? a : b; }

// "Pos { story: Body, path: [2, 1, 0, 3], off: 17 }", for logs and test output.
std::string debug_text(Pos const& pos);

// The compact JSON text of a position: {"story":"body","path":[2,1,0,3],"off":17}.
std::string to_json_text(Pos const& pos);
json::Result<Pos> pos_from_json_text(std::string_view text);
json::Tree to_json_value(Pos const& pos);
json::Result<Pos> pos_from_json_value(json::Tree const& value);
json::Result<StoryRef> story_from_json_value(json::Tree const& value);
json::Result<Path> path_from_json_value(json::Tree const& value);

size_t hash_value(StoryRef story);
size_t hash_value(Path const& path);
size_t hash_value(Pos const& pos);

// gtest and the tools print positions by their debug text.
inline void PrintTo(Pos const& pos, std::ostream* os);

}

namespace vellomar::json {

template <> struct Codec<doc::StoryRef> {
    static Result<void> read(Source& in, doc::StoryRef& out, Hints = {});
    template <class Out> static void write(Out& w, doc::StoryRef const& v)
    {
        if (v.is_body())
            return w.string("body");
        w.begin_object();
        w.key("part");
        w.u64(v.id);
        w.end_object();
    }
};

template <> struct Codec<doc::Path> {
    static Result<void> read(Source& in, doc::Path& out, Hints = {})
    {
        return Codec<std::vector<uint32_t>>::read(in, out.ix);
    }
    template <class Out> static void write(Out& w, doc::Path const& v) { Codec<std::vector<uint32_t>>::write(w, v.ix); }
};

}

namespace vellomar::doc {

inline constexpr auto pos_json = json::record<Pos>("Pos", json::field("story", &Pos::story),
    json::field("path", &Pos::path), json::field("off", &Pos::off, json::usize));
constexpr auto const& json_record(Pos const*) { return pos_json; }

inline void PrintTo(Pos const& pos, std::ostream* os) { *os << debug_text(pos); }

}

template <> struct std::hash<vellomar::doc::StoryRef> {
    size_t operator()(vellomar::doc::StoryRef s) const noexcept { return vellomar::doc::hash_value(s); }
};
template <> struct std::hash<vellomar::doc::Path> {
    size_t operator()(vellomar::doc::Path const& p) const noexcept { return vellomar::doc::hash_value(p); }
};
template <> struct std::hash<vellomar::doc::Pos> {
    size_t operator()(vellomar::doc::Pos const& p) const noexcept { return vellomar::doc::hash_value(p); }
};

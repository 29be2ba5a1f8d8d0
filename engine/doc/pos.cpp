#include "engine/doc/pos.h"

#include "engine/base/try.h"

#include <fmt/core.h>

namespace vellomar::doc {

std::string debug_text(StoryRef story)
{
    return story.is_body() ? std::string("Body") : fmt::format("Part({})", story.id);
}

std::optional<CellAddress> Path::cell() const
{
    if (ix.size() < 4)
        return std::nullopt;
    size_t n = ix.size();
    return CellAddress { Path { std::vector<uint32_t>(ix.begin(), ix.end() - 3) }, ix[n - 3], ix[n - 2] };
}

Path Path::with_last(uint32_t i) const
{
    Path copy = *this;
    if (!copy.ix.empty())
        copy.ix.back() = i;
    return copy;
}

std::string to_string(Path const& path)
{
    std::string out;
    for (size_t i = 0; i < path.ix.size(); ++i) {
        if (i)
            out += '/';
        out += std::to_string(path.ix[i]);
    }
    return out;
}

std::string debug_text(Pos const& pos)
{
    std::string path;
    for (size_t i = 0; i < pos.path.ix.size(); ++i)
        path += fmt::format("{}{}", i ? ", " : "", pos.path.ix[i]);
    return fmt::format("Pos {{ story: {}, path: [{}], off: {} }}", debug_text(pos.story), path, pos.off);
}

std::string to_json_text(Pos const& pos) { return json::to_compact(pos); }
json::Result<Pos> pos_from_json_text(std::string_view text) { return json::from_text<Pos>(text); }
json::Tree to_json_value(Pos const& pos) { return json::to_tree(pos); }
json::Result<Pos> pos_from_json_value(json::Tree const& value) { return json::from_tree<Pos>(value); }
json::Result<StoryRef> story_from_json_value(json::Tree const& value) { return json::from_tree<StoryRef>(value); }
json::Result<Path> path_from_json_value(json::Tree const& value) { return json::from_tree<Path>(value); }

namespace {

    // Boost's combining step, widened to 64 bits: cheap and order-sensitive.
    void combine(size_t& seed, size_t v) { seed ^= v + 0x9e3779b97f4a7c15ULL + (seed << 6) + (seed >> 2); }

}

size_t hash_value(StoryRef story)
{
    size_t seed = size_t(story.kind);
    combine(seed, story.is_body() ? 0 : story.id);
    return seed;
}

size_t hash_value(Path const& path)
{
    size_t seed = path.ix.size();
    for (uint32_t i : path.ix)
        combine(seed, i);
    return seed;
}

size_t hash_value(Pos const& pos)
{
    size_t seed = hash_value(pos.story);
    combine(seed, hash_value(pos.path));
    combine(seed, size_t(pos.off));
    return seed;
}

}

namespace vellomar::json {

// A story is the unit variant "body" or the newtype variant {"part": id}.
Result<void> Codec<doc::StoryRef>::read(Source& in, doc::StoryRef& out, Hints)
{
    static constexpr std::array<std::string_view, 2> names { "body", "part" };
    auto head = TRY(in.begin_variant());
    auto i = TRY(detail::variant_index(in, names, head.name));
    if (i == 0) {
        if (head.has_value) {
            TRY(detail::read_unit(in));
            TRY(in.end_variant());
        }
        out = doc::StoryRef::body();
        return {};
    }
    if (!head.has_value)
        return std::unexpected(in.fail(text::invalid_type(found::unit_variant(), "newtype variant")));
    uint32_t id = 0;
    TRY(Codec<uint32_t>::read(in, id));
    TRY(in.end_variant());
    out = doc::StoryRef::part(id);
    return {};
}

}

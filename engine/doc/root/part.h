#pragma once
// Secondary stories: headers, footers, footnotes, endnotes, comment texts and text-box
// stories, each a Part under an unsigned 32-bit id in the document's parts map, and the
// separator stories of notes.

#include "engine/doc/block_list.h"
#include "engine/doc/props/color.h"
#include "engine/doc/tables/table.h"

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <vector>

namespace vellomar::doc {

enum class PartKind { Header, Footer, Footnote, Endnote, Comment, TextBox };

// The body settings of a text box; other kinds of part keep the defaults.
struct TextBody {
    TextVert vert = TextVert::Horz;
    VAlign anchor = VAlign::Top;
    std::optional<uint32_t> next; // the next box of a linked chain
    std::optional<std::array<uint32_t, 4>> inset; // left, top, right, bottom in EMU
    bool autoFit = false;
    std::optional<Rgb> autoColor;

    bool is_default() const;
    // The insets in points (left, top, right, bottom), each capped at 1,584 pt; without
    // stored insets 7.2, 3.6, 7.2, 3.6.
    std::array<float, 4> insets_pt() const;
    bool operator==(TextBody const&) const = default;
};

struct Part {
    PartKind kind = PartKind::Header;
    BlockList blocks;
    TextBody body;
    // Blocks compare as shared blocks do.
    friend bool operator==(Part const& a, Part const& b);
};

using PartMap = std::map<uint32_t, Part>;

// The three special note stories; absent ones are not given by the document.
struct NoteSeparators {
    std::optional<BlockList> separator;
    std::optional<BlockList> continuationSeparator;
    std::optional<BlockList> continuationNotice;

    bool empty() const { return !separator && !continuationSeparator && !continuationNotice; }
};

namespace parts {

    // The id for a new entry of a map whose ids are `ids` (sorted or not) with the largest
    // `largest`: one past the largest, never below `start`; only when the largest possible id
    // is taken are gaps searched. Absent when every id from `start` up is taken.
    std::optional<uint32_t> free_id(std::optional<uint32_t> largest, std::vector<uint32_t> ids, uint32_t start);

    template <class V> std::optional<uint32_t> free_id(std::map<uint32_t, V> const& map, uint32_t start)
    {
        if (map.empty())
            return free_id(std::nullopt, {}, start);
        uint32_t const largest = map.rbegin()->first;
        if (largest < UINT32_MAX)
            return free_id(largest, {}, start);
        std::vector<uint32_t> ids;
        ids.reserve(map.size());
        for (auto const& [id, v] : map)
            ids.push_back(id);
        return free_id(largest, std::move(ids), start);
    }

}

}

#pragma once
// Small builders for documents with nested tables.

#include "engine/doc/root/root.h"

#include <algorithm>
#include <string>
#include <vector>

namespace vellomar::doc::testing {

inline BlockPtr para(std::string text) { return para_block(Paragraph::with_text(text, CharProps {})); }

// A table whose cells hold the given blocks, row by row.
inline BlockPtr table(std::vector<std::vector<BlockList>> rows)
{
    Table t;
    for (auto& cells : rows) {
        Row row;
        for (auto& blocks : cells)
            row.cells.push_back(Cell { {}, std::move(blocks), {} });
        t.grid.assign(std::max(t.grid.size(), row.cells.size()), 72.0f);
        t.rows.push_back(std::move(row));
    }
    return table_block(std::move(t));
}

inline std::string text_at(Document const& doc, StoryRef story, Path const& path)
{
    Paragraph const* p = doc.para(story, path);
    return p ? p->text : std::string("<none>");
}

inline Path path(std::initializer_list<uint32_t> ix) { return Path { std::vector<uint32_t>(ix) }; }

}

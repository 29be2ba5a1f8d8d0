#include "engine/doc/text/fields.h"

#include "engine/base/limits.h"
#include "engine/doc/root/block.h"
#include "engine/doc/text/object_text.h"

#include <algorithm>

namespace vellomar::doc::fields {

namespace {

    struct Open {
        std::string instr;
        bool locked = false;
        Pos at;
    };

    void scan_paragraph(StoryRef story, Paragraph const& p, Path const& path, std::vector<Open>& open, Scan& out)
    {
        size_t object = 0;
        for (size_t i = 0; i + 2 < p.text.size() && object < p.objects.size(); ++i) {
            if (p.text.compare(i, kObjectPlaceholder.size(), kObjectPlaceholder) != 0)
                continue;
            auto const& obj = p.objects[object++];
            auto const kind = object_kind(obj);
            if (kind == ObjectKind::FieldStart) {
                open.push_back({ object_instr(obj), object_locked(obj), Pos { story, path, i } });
            } else if (kind == ObjectKind::FieldEnd) {
                if (open.empty()) {
                    out.unmatched.push_back({ path, i });
                    continue;
                }
                Open start = std::move(open.back());
                open.pop_back();
                out.ranges.push_back(
                    { std::move(start.instr), start.locked, std::move(start.at), Pos { story, path, i }, open.size() });
            }
            i += kObjectPlaceholder.size() - 1;
        }
    }

}

void scan(StoryRef story, BlockList const& blocks, Path& prefix, int depth, Scan& out)
{
    if (depth > base::limits::kWalkTableDepth)
        return;
    std::vector<Open> open;
    for (size_t i = 0; i < blocks.size(); ++i) {
        // An index past the 32-bit range is written as the largest one.
        prefix.ix.push_back(uint32_t(std::min<size_t>(i, UINT32_MAX)));
        if (auto const* p = blocks[i]->para()) {
            scan_paragraph(story, *p, prefix, open, out);
        } else if (auto const* t = blocks[i]->table()) {
            for (size_t r = 0; r < t->rows.size(); ++r) {
                auto const& row = t->rows[r];
                for (size_t c = 0; c < row.cells.size(); ++c) {
                    prefix.ix.push_back(uint32_t(std::min<size_t>(r, UINT32_MAX)));
                    prefix.ix.push_back(uint32_t(std::min<size_t>(c, UINT32_MAX)));
                    scan(story, row.cells[c].blocks, prefix, depth + 1, out);
                    prefix.ix.pop_back();
                    prefix.ix.pop_back();
                }
            }
        }
        prefix.ix.pop_back();
    }
    for (auto& left : open)
        out.unmatched.push_back({ std::move(left.at.path), left.at.off });
}

Scan scan_story(StoryRef story, BlockList const& blocks)
{
    Scan out;
    Path prefix;
    scan(story, blocks, prefix, 0, out);
    std::stable_sort(out.ranges.begin(), out.ranges.end(), [](FieldRange const& a, FieldRange const& b) {
        if (a.start.path != b.start.path)
            return a.start.path < b.start.path;
        return a.start.off < b.start.off;
    });
    return out;
}

}

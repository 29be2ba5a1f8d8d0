// Inline objects across the document: inserting one, visiting them for change with copy
// on write (and, when the document keeps source markup, re-filing that markup under the
// changed paragraphs), and the next drawing-shape id.

#include "engine/base/try.h"
#include "engine/doc/kept/fingerprint.h"
#include "engine/doc/kept/kept_xml.h"
#include "engine/doc/root/document.h"
#include "engine/doc/stories/block_edit.h"
#include "engine/doc/stories/object_fields.h"

#include <algorithm>

namespace vellomar::doc {

namespace {

    // What the visit does around each block it changes; the plain visit does nothing.
    struct BlockHooks {
        std::function<void(Block const&)> before;
        std::function<void(Block const&)> after;
    };

    void visit_story(BlockList& blocks, ObjectWant const& want, ObjectVisit const& visit, BlockHooks const* hooks)
    {
        auto const wanted = [&](Paragraph const& p) { return std::ranges::any_of(p.objects, want); };
        for (auto& slot : blocks) {
            if (!edit::any_para(*slot, wanted))
                continue;
            if (hooks)
                hooks->before(*slot);
            edit::each_para_mut(make_mut(slot), [&](Paragraph& p) {
                bool changed = false;
                for (auto& object : p.objects)
                    if (want(object)) {
                        visit(object);
                        changed = true;
                    }
                if (changed)
                    p.rev = next_rev();
            });
            if (hooks)
                hooks->after(*slot);
        }
    }

    void visit_all(Document& doc, ObjectWant const& want, ObjectVisit const& visit, BlockHooks const* hooks)
    {
        visit_story(doc.body, want, visit, hooks);
        for (auto& [id, part] : doc.parts)
            visit_story(part.blocks, want, visit, hooks);
    }

    Identities identities_of(Block const& block)
    {
        Identities out;
        if (auto const* p = block.para()) {
            out.para_keys.push_back({ kept::fingerprint(*p), p->rev });
            return out;
        }
        out.table_fp = kept::table_fingerprint(*block.table());
        std::vector<Paragraph const*> paras;
        for (auto const& row : block.table()->rows)
            for (auto const& cell : row.cells)
                kept::paras(cell.blocks, 1, paras);
        for (auto const* p : paras)
            out.para_keys.push_back({ kept::fingerprint(*p), p->rev });
        return out;
    }

}

std::expected<Pos, DocError> Document::insert_object(Pos const& pos, InlineObject object, CharProps const& props)
{
    Paragraph* p = TRY(para_mut(pos.story, pos.path));
    TRY(p->insert_object(pos.off, std::move(object), props));
    return Pos { pos.story, pos.path, pos.off + kObjectPlaceholder.size() };
}

void Document::objects_mut(ObjectWant const& want, ObjectVisit const& visit) { visit_all(*this, want, visit, nullptr); }

void Document::fill_objects(ObjectWant const& want, ObjectVisit const& fill)
{
    // The stories whose kept markup still matches what was read are noted first, so that
    // filling their objects does not make that markup look stale.
    std::vector<uint32_t> as_read;
    if (KeptXml const* store = kept.get(); store && !store->story_fps.empty()) {
        bool const any_in_parts = std::ranges::any_of(parts, [&](auto const& entry) {
            return std::ranges::any_of(entry.second.blocks, [&](BlockPtr const& b) {
                return edit::any_para(*b, [&](Paragraph const& p) { return std::ranges::any_of(p.objects, want); });
            });
        });
        if (any_in_parts)
            for (auto const& [id, fp] : store->story_fps)
                if (kept::story_fingerprint(*this, id) == fp)
                    as_read.push_back(id);
    }
    std::vector<std::pair<Identities, Identities>> moves;
    BlockHooks const hooks {
        [&](Block const& b) {
            moves.push_back({ identities_of(b), {} });
        },
        [&](Block const& b) { moves.back().second = identities_of(b); },
    };
    visit_all(*this, want, fill, kept ? &hooks : nullptr);
    KeptXml* store = kept.get_mut();
    if (!store)
        return;
    for (auto const& [before, after] : moves)
        store->follow(before, after);
    std::ranges::sort(as_read);
    for (uint32_t id : as_read)
        store->story_fps[id] = kept::story_fingerprint(*this, id);
}

uint32_t Document::next_shape_id() const
{
    // Members of nested groups are not looked at: their ids are the nested group's own.
    std::optional<uint32_t> largest;
    auto const take = [&](nlohmann::json const& object) {
        if (auto id = object_fields::shape_id(object); id && (!largest || *id > *largest))
            largest = id;
    };
    auto const walk = [&](BlockList const& blocks) {
        edit::each_para(blocks, [&](Paragraph const& p) {
            for (auto const& object : p.objects) {
                take(object.value);
                for (auto const* member : object_fields::group_members(object.value))
                    take(*member);
            }
        });
    };
    walk(body);
    for (auto const& [id, part] : parts)
        walk(part.blocks);
    if (!largest)
        return 1;
    return *largest == UINT32_MAX ? UINT32_MAX : *largest + 1;
}

}

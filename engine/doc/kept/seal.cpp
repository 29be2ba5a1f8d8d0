// Sealing: after a document is read, kept markup moves from edit stamps and table ordinals
// to content fingerprints.

#include "engine/doc/kept/fingerprint.h"
#include "engine/doc/kept/kept_xml.h"
#include "engine/doc/root/block.h"
#include "engine/doc/root/document.h"

#include <unordered_set>

namespace vellomar::doc {

namespace {

    struct Keyed {
        uint64_t stamp;
        uint64_t fp;
    };

    // Each paragraph's stamp and fingerprint, and how often each fingerprint occurs.
    struct Fingerprints {
        std::vector<Keyed> keyed;
        std::unordered_map<uint64_t, uint64_t> count;

        explicit Fingerprints(std::vector<Paragraph const*> const& list)
        {
            keyed.reserve(list.size());
            for (auto const* p : list) {
                uint64_t const fp = kept::fingerprint(*p);
                keyed.push_back({ p->rev, fp });
                ++count[fp];
            }
        }
        bool unique(uint64_t fp) const { return count.at(fp) == 1; }
    };

    std::vector<Table const*> body_tables(BlockList const& body)
    {
        std::vector<Table const*> out;
        for (auto const& block : body)
            if (auto const* t = block->table())
                out.push_back(t);
        return out;
    }

    void seal_indexes(KeptXml& store, BlockList const& body)
    {
        auto pending = std::move(store.pending_indexes);
        store.pending_indexes.clear();
        if (pending.empty())
            return;
        for (size_t i = 0; i < body.size(); ++i) {
            auto const* p = body[i]->para();
            if (!p)
                continue;
            auto it = pending.find(p->rev);
            if (it == pending.end())
                continue;
            auto const [count, xml] = it->second;
            if (count > body.size() - i)
                continue;
            std::vector<Paragraph const*> run;
            for (size_t k = i; k < i + count; ++k)
                if (auto const* q = body[k]->para())
                    run.push_back(q);
            if (run.size() < count)
                continue;
            store.index_xml.try_emplace(kept::fingerprint(*p), KeptIndex { count, kept::run_fingerprint(run), xml });
        }
    }

    void seal_tables(KeptXml& store, std::vector<Table const*> const& tables)
    {
        auto pending = std::move(store.pending_tables);
        store.pending_tables.clear();
        for (auto& [ordinal, xml] : pending)
            if (ordinal < tables.size())
                store.table_xml.try_emplace(kept::table_fingerprint(*tables[ordinal]), std::move(xml));

        auto wraps = std::move(store.pending_table_wraps);
        store.pending_table_wraps.clear();
        if (wraps.empty())
            return;
        std::vector<uint64_t> fps;
        std::unordered_map<uint64_t, uint64_t> count;
        for (auto const* t : tables)
            ++count[fps.emplace_back(kept::table_fingerprint(*t))];
        for (auto& [ordinal, wrap] : wraps)
            if (ordinal < fps.size() && count[fps[ordinal]] == 1)
                store.table_wrap_xml[fps[ordinal]] = std::move(wrap);
    }

    // The stories and comments as read, which writers compare with before they reuse
    // paragraph markup.
    void record_as_read(KeptXml& store, Document const& doc)
    {
        store.story_fps.clear();
        for (auto const& [id, part] : doc.parts)
            if (part.kind == PartKind::Footnote || part.kind == PartKind::Endnote || part.kind == PartKind::TextBox)
                store.story_fps[id] = kept::story_fingerprint(doc, id);
        if (doc.comments.empty())
            return;
        auto const replies = kept::replies(doc);
        store.comment_fps.clear();
        for (auto const& [id, comment] : doc.comments)
            if (!comment.parent)
                store.comment_fps[id] = kept::family_fingerprint(doc, id, replies).first;
    }

    // A group keeps its markup for all of its paragraphs or for none: one member whose
    // content is not unique costs every member its markup.
    void seal_groups(KeptXml& store, Fingerprints const& fps)
    {
        auto pending = std::move(store.pending_groups);
        store.pending_groups.clear();
        struct Noted {
            uint64_t stamp;
            uint64_t fp;
            KeptGroup group;
        };
        std::vector<Noted> noted;
        std::unordered_set<uint32_t> ambiguous;
        for (auto const& k : fps.keyed) {
            auto it = pending.find(k.stamp);
            if (it == pending.end())
                continue;
            if (!fps.unique(k.fp))
                ambiguous.insert(it->second.number);
            noted.push_back({ k.stamp, k.fp, it->second });
        }
        for (auto const& n : noted) {
            if (ambiguous.contains(n.group.number))
                store.pending_paras.erase(n.stamp);
            else
                store.groups[n.fp] = n.group;
        }
    }

    void seal_wraps(KeptXml& store, Fingerprints const& fps)
    {
        for (auto const& k : fps.keyed) {
            auto node = store.pending_wraps.extract(k.stamp);
            if (!node)
                continue;
            if (fps.unique(k.fp))
                store.wrap_xml[k.fp] = std::move(node.mapped());
            else
                store.wrap_xml_by_stamp[{ k.fp, k.stamp }] = std::move(node.mapped());
        }
        store.pending_wraps.clear();
    }

}

void Kept::seal(std::span<Paragraph const* const> list)
{
    if (!m_store || m_store->pending_paras.empty())
        return;
    KeptXml& store = *get_mut();
    for (auto const* p : list) {
        auto node = store.pending_paras.extract(p->rev);
        if (node)
            store.para_xml.try_emplace(kept::fingerprint(*p), std::move(node.mapped()));
    }
    store.pending_paras.clear();
}

void Document::seal_kept()
{
    KeptXml* store = kept.get_mut();
    if (!store)
        return;
    seal_indexes(*store, body);
    seal_tables(*store, body_tables(body));
    if (!store->pending_paras.empty())
        record_as_read(*store, *this);
    if (store->pending_paras.empty() && store->pending_wraps.empty())
        return;

    std::vector<Paragraph const*> list;
    kept::paras(body, 0, list);
    for (auto const& [id, part] : parts)
        kept::paras(part.blocks, 0, list);
    // The store is taken out of the document while the paragraphs are fingerprinted, so
    // the document itself is only read.
    Kept detached = std::move(kept);
    kept = Kept();
    {
        KeptXml& s = *detached.get_mut();
        std::optional<Fingerprints> fps;
        if (!s.pending_groups.empty()) {
            fps.emplace(list);
            seal_groups(s, *fps);
        }
        if (!s.pending_wraps.empty()) {
            if (!fps)
                fps.emplace(list);
            seal_wraps(s, *fps);
        }
    }
    detached.seal(list);
    kept = std::move(detached);
}

}

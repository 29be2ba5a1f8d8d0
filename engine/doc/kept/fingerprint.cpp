#include "engine/doc/kept/fingerprint.h"

#include "engine/base/json/json.h"
#include "engine/base/limits.h"
#include "engine/base/siphash.h"
#include "engine/doc/kept/write_scope.h"
#include "engine/doc/root/document_json.h"
#include "engine/doc/section/section_json.h"
#include "engine/doc/text/object_text.h"

#include <new>
#include <unordered_set>

namespace vellomar::doc::kept {

namespace {

    class HashSink final : public json::Sink {
    public:
        explicit HashSink(base::SipHasher13& h)
            : m_h(h)
        {
        }
        void append(std::string_view bytes) override { m_h.write(bytes); }

    private:
        base::SipHasher13& m_h;
    };

    void feed_u64(base::SipHasher13& h, uint64_t v)
    {
        char bytes[8];
        for (int i = 0; i < 8; ++i)
            bytes[i] = char((v >> (8 * i)) & 0xFF);
        h.write(std::string_view(bytes, 8));
    }

    // Feeds the framed compact text that `write` produces: its length, then its bytes. A
    // writer that fails (it can only run out of memory) feeds the all-ones length alone.
    template <class Write> void framed(base::SipHasher13& h, Write&& write, Framing framing = Framing::Buffer)
    {
        try {
            if (framing == Framing::CountThenStream) {
                json::Count count;
                json::Writer counter(count);
                write(counter);
                feed_u64(h, count.total());
                HashSink sink(h);
                json::Writer w(sink);
                write(w);
                return;
            }
            // One buffer per thread, reused, so that sealing a large document allocates
            // once rather than once per paragraph.
            thread_local std::string buffer;
            buffer.clear();
            json::StringSink sink(buffer);
            json::Writer w(sink);
            write(w);
            feed_u64(h, buffer.size());
            h.write(buffer);
        } catch (std::bad_alloc const&) {
            feed_u64(h, UINT64_MAX);
        }
    }

    void write_blocks_or_null(json::Writer& w, BlockList const* blocks)
    {
        if (blocks)
            json::write(w, *blocks);
        else
            w.null();
    }

    // The stories a paragraph's objects lead to, object by object.
    void linked_stories(Paragraph const& p, std::vector<uint32_t>& out)
    {
        for (auto const& object : p.objects) {
            if (auto note = object_note_id(object))
                out.push_back(*note);
            else
                for (uint32_t story : object_text_boxes(object))
                    out.push_back(story);
        }
    }

}

void paras(BlockList const& blocks, uint64_t depth, std::vector<Paragraph const*>& out)
{
    for (auto const& block : blocks) {
        if (auto const* p = block->para()) {
            out.push_back(p);
        } else if (auto const* t = block->table(); t && depth < uint64_t(base::limits::kWalkTableDepth)) {
            for (auto const& row : t->rows)
                for (auto const& cell : row.cells)
                    paras(cell.blocks, depth + 1, out);
        }
    }
}

uint64_t fingerprint_with(Paragraph const& p, Framing framing)
{
    base::SipHasher13 h;
    framed(
        h, [&](json::Writer& w) { json::write(w, p); }, framing);
    return h.finish();
}

uint64_t fingerprint(Paragraph const& p) { return fingerprint_with(p, Framing::Buffer); }

uint64_t table_fingerprint(Table const& t)
{
    base::SipHasher13 h;
    framed(h, [&](json::Writer& w) { json::write(w, t); });
    return h.finish();
}

uint64_t run_fingerprint(std::span<Paragraph const* const> list)
{
    base::SipHasher13 h;
    for (auto const* p : list)
        feed_u64(h, fingerprint(*p));
    return h.finish();
}

uint64_t pages_fingerprint(Document const& doc)
{
    auto const& s = doc.settings;
    base::SipHasher13 h;
    framed(h, [&](json::Writer& w) {
        w.begin_array();
        w.begin_array();
        for (auto const& block : doc.body)
            if (auto const* p = block->para(); p && p->section)
                json::write(w, *p->section);
        json::write(w, doc.lastSection);
        w.end_array();
        w.begin_array();
        for (auto const& [id, part] : doc.parts) {
            if (part.kind != PartKind::Header && part.kind != PartKind::Footer)
                continue;
            w.begin_array();
            w.u64(id);
            json::write(w, part);
            w.end_array();
        }
        w.end_array();
        if (s.pageColor)
            json::write(w, *s.pageColor);
        else
            w.null();
        if (s.pagePicture)
            json::write(w, *s.pagePicture);
        else
            w.null();
        w.begin_array();
        json::write(w, s.footnoteFormat);
        json::write(w, s.endnoteFormat);
        json::write(w, s.footnotePr);
        json::write(w, s.endnotePr);
        w.end_array();
        w.begin_array();
        json::write(w, doc.footnoteSeparators);
        json::write(w, doc.endnoteSeparators);
        w.end_array();
        w.end_array();
    });
    return h.finish();
}

uint64_t styles_fingerprint(Document const& doc)
{
    base::SipHasher13 h;
    framed(h, [&](json::Writer& w) {
        w.begin_array();
        json::write(w, doc.styles);
        json::write(w, doc.numbering);
        w.f32(doc.settings.defaultTab);
        w.end_array();
    });
    return h.finish();
}

uint64_t story_fingerprint(Document const& doc, uint32_t id)
{
    base::SipHasher13 h;
    std::vector<std::pair<uint32_t, int>> stack { { id, 0 } };
    std::unordered_set<uint32_t> visited;
    std::vector<Paragraph const*> list;
    std::vector<uint32_t> linked;
    while (!stack.empty()) {
        auto const [i, depth] = stack.back();
        stack.pop_back();
        if (!visited.insert(i).second)
            continue;
        auto const it = doc.parts.find(i);
        BlockList const* blocks = it == doc.parts.end() ? nullptr : &it->second.blocks;
        framed(h, [&](json::Writer& w) {
            w.begin_array();
            w.u64(i);
            write_blocks_or_null(w, blocks);
            w.end_array();
        });
        if (!blocks || depth >= base::limits::kFingerprintRefDepth)
            continue;
        list.clear();
        paras(*blocks, 0, list);
        for (auto const* p : list) {
            linked.clear();
            linked_stories(*p, linked);
            for (uint32_t next : linked)
                stack.push_back({ next, depth + 1 });
        }
    }
    return h.finish();
}

Replies replies(Document const& doc)
{
    Replies out;
    for (auto const& [id, comment] : doc.comments) {
        if (comment.parent)
            out[*comment.parent].push_back(id);
    }
    return out;
}

std::pair<uint64_t, uint64_t> family_fingerprint(Document const& doc, uint32_t id, Replies const& map)
{
    std::vector<uint32_t> family { id };
    std::unordered_set<uint32_t> members { id };
    if (!map.empty()) {
        for (size_t k = 0; k < family.size(); ++k) {
            auto it = map.find(family[k]);
            if (it == map.end() || it->second.empty() || family.size() > kMaxFamily - 1)
                continue;
            for (uint32_t reply : it->second) {
                if (family.size() >= kMaxFamily)
                    break;
                if (members.insert(reply).second)
                    family.push_back(reply);
            }
        }
    }
    base::SipHasher13 h;
    for (uint32_t member : family) {
        auto const comment = doc.comments.find(member);
        BlockList const* blocks = nullptr;
        if (comment != doc.comments.end()) {
            if (auto found = doc.parts.find(comment->second.part); found != doc.parts.end())
                blocks = &found->second.blocks;
        }
        framed(h, [&](json::Writer& w) {
            w.begin_array();
            if (comment != doc.comments.end())
                json::write(w, comment->second);
            else
                w.null();
            write_blocks_or_null(w, blocks);
            w.end_array();
        });
    }
    return { h.finish(), family.size() };
}

std::pair<uint64_t, uint64_t> comments_fingerprint(Document const& doc, uint32_t id)
{
    if (auto shared = scoped_replies(doc))
        return family_fingerprint(doc, id, *shared);
    return family_fingerprint(doc, id, replies(doc));
}

}

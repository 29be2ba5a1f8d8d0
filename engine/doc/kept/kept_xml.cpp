#include "engine/doc/kept/kept_xml.h"

#include "engine/base/cow.h"
#include "engine/doc/kept/fingerprint.h"
#include "engine/doc/kept/write_scope.h"
#include "engine/doc/root/document.h"
#include "engine/doc/text/object_text.h"

namespace vellomar::doc {

namespace {

    uint64_t saturating_add(uint64_t a, uint64_t b) { return b > UINT64_MAX - a ? UINT64_MAX : a + b; }

    // Moves the entry at `from` to `to`; a moved value that finds `to` taken is dropped.
    template <class Map, class Key> void move_entry(Map& map, Key const& from, Key const& to)
    {
        auto node = map.extract(from);
        if (!node || map.contains(to))
            return;
        node.key() = to;
        map.insert(std::move(node));
    }

    // Occurrences of `needle` in `text` that do not overlap.
    uint64_t occurrences(std::string_view text, std::string_view needle)
    {
        uint64_t n = 0;
        for (size_t at = text.find(needle); at != std::string_view::npos; at = text.find(needle, at + needle.size()))
            ++n;
        return n;
    }

}

// ---- Kept ----

Kept Kept::make(KeptXml store)
{
    Kept out;
    out.m_store = std::make_shared<KeptXml const>(std::move(store));
    return out;
}

KeptXml const* Kept::of(std::string_view format) const
{
    return m_store && m_store->format == format ? m_store.get() : nullptr;
}

KeptXml* Kept::get_mut()
{
    if (!m_store)
        return nullptr;
    return &base::make_mut(m_store);
}

// ---- Keeping ----

uint64_t KeptWrap::byte_size() const
{
    uint64_t n = 0;
    for (auto const& open : opens)
        n = saturating_add(n, open ? open->size() : 0);
    return n;
}

bool KeptXml::admit(uint64_t bytes)
{
    uint64_t const total = saturating_add(kept_bytes, bytes);
    if (total > kKeptBudget)
        return false;
    kept_bytes = total;
    return true;
}

void KeptXml::keep_pending(uint64_t stamp, SharedText xml)
{
    if (xml && admit(xml->size()))
        pending_paras[stamp] = std::move(xml);
}

void KeptXml::keep_pending_wrap(uint64_t stamp, KeptWrap wrap)
{
    if (admit(wrap.byte_size()))
        pending_wraps[stamp] = std::move(wrap);
}

void KeptXml::keep_pending_index(uint64_t stamp, uint64_t count, SharedText xml)
{
    if (xml && admit(xml->size()))
        pending_indexes[stamp] = { count, std::move(xml) };
}

void KeptXml::keep_pending_group(uint64_t stamp, uint32_t number, uint32_t members)
{
    // The limit counts entries before this one, so a stamp already held is not replaced
    // once the map is full either.
    if (pending_groups.size() >= kMaxPendingGroups)
        return;
    pending_groups[stamp] = KeptGroup { number, members };
}

void KeptXml::keep_pending_table(uint64_t ordinal, SharedText xml)
{
    if (xml && admit(xml->size()))
        pending_tables.emplace_back(ordinal, std::move(xml));
}

void KeptXml::keep_pending_table_wrap(uint64_t ordinal, KeptWrap wrap)
{
    if (admit(wrap.byte_size()))
        pending_table_wraps.emplace_back(ordinal, std::move(wrap));
}

void KeptXml::keep_def(std::string name, SharedText xml)
{
    if (!xml || defs.contains(name) || !admit(xml->size()))
        return;
    def_order.push_back(name);
    defs.emplace(std::move(name), std::move(xml));
}

void KeptXml::keep_file(std::string name, std::vector<uint8_t> bytes)
{
    if (files.contains(name) || !admit(bytes.size()))
        return;
    files.emplace(std::move(name), std::make_shared<std::vector<uint8_t> const>(std::move(bytes)));
}

// ---- Looking up ----

SharedText const* KeptXml::para(Paragraph const& p) const
{
    if (para_xml.empty())
        return nullptr;
    auto it = para_xml.find(kept::fingerprint(p));
    return it == para_xml.end() ? nullptr : &it->second;
}

SharedText const* KeptXml::table(Table const& t) const
{
    if (table_xml.empty())
        return nullptr;
    auto it = table_xml.find(kept::table_fingerprint(t));
    return it == table_xml.end() ? nullptr : &it->second;
}

KeptWrap const* KeptXml::table_wrap(Table const& t) const
{
    if (table_wrap_xml.empty())
        return nullptr;
    auto it = table_wrap_xml.find(kept::table_fingerprint(t));
    return it == table_wrap_xml.end() ? nullptr : &it->second;
}

KeptWrap const* KeptXml::wrap(Paragraph const& p) const
{
    if (wrap_xml.empty() && wrap_xml_by_stamp.empty())
        return nullptr;
    uint64_t const fp = kept::fingerprint(p);
    if (auto it = wrap_xml.find(fp); it != wrap_xml.end())
        return &it->second;
    auto it = wrap_xml_by_stamp.find({ fp, p.rev });
    return it == wrap_xml_by_stamp.end() ? nullptr : &it->second;
}

std::optional<KeptGroup> KeptXml::group(Paragraph const& p) const
{
    if (groups.empty())
        return std::nullopt;
    auto it = groups.find(kept::fingerprint(p));
    return it == groups.end() ? std::nullopt : std::optional<KeptGroup>(it->second);
}

KeptIndex const* KeptXml::index(Paragraph const& p) const
{
    if (index_xml.empty())
        return nullptr;
    auto it = index_xml.find(kept::fingerprint(p));
    return it == index_xml.end() ? nullptr : &it->second;
}

bool KeptXml::styles_as_read(Document const& doc) const
{
    return styles_fp && *styles_fp == kept::styles_fingerprint(doc);
}

bool KeptXml::pages_as_read(Document const& doc) const
{
    return pages_fp && *pages_fp == kept::scoped_pages_fingerprint(doc);
}

bool KeptXml::stories_as_read(Document const& doc, Paragraph const& p) const
{
    bool has_note = false;
    std::vector<uint32_t> stories;
    for (auto const& object : p.objects) {
        if (auto note = object_note_id(object)) {
            has_note = true;
            stories.push_back(*note);
        } else {
            for (uint32_t story : object_text_boxes(object))
                stories.push_back(story);
        }
    }
    // Note numbers and placement come from the page setup.
    if (has_note && !pages_as_read(doc))
        return false;
    for (uint32_t id : stories) {
        auto it = story_fps.find(id);
        if (it == story_fps.end() || it->second != kept::story_fingerprint(doc, id))
            return false;
    }
    return true;
}

bool KeptXml::comments_as_read(Document const& doc, Paragraph const& p, std::string_view xml) const
{
    uint64_t const elements = occurrences(xml, "<office:annotation ") + occurrences(xml, "<office:annotation>");
    uint64_t needed = 0;
    for (auto const& object : p.objects) {
        auto id = object_comment_start(object);
        if (!id)
            continue;
        auto const [fp, members] = kept::comments_fingerprint(doc, *id);
        auto it = comment_fps.find(*id);
        if (it == comment_fps.end() || it->second != fp)
            return false;
        needed = saturating_add(needed, members);
    }
    return elements == needed;
}

// ---- Re-filing ----

void KeptXml::follow(Identities const& before, Identities const& after)
{
    size_t const n = std::min(before.para_keys.size(), after.para_keys.size());
    for (size_t i = 0; i < n; ++i) {
        FpStamp const& from = before.para_keys[i];
        FpStamp const& to = after.para_keys[i];
        if (from == to)
            continue;
        move_entry(para_xml, from.first, to.first);
        move_entry(wrap_xml, from.first, to.first);
        move_entry(wrap_xml_by_stamp, from, to);
        move_entry(groups, from.first, to.first);
    }
    if (before.table_fp && after.table_fp && *before.table_fp != *after.table_fp) {
        move_entry(table_xml, *before.table_fp, *after.table_fp);
        move_entry(table_wrap_xml, *before.table_fp, *after.table_fp);
    }
}

}

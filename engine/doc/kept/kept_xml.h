#pragma once
// The kept-markup store. A reader files pieces of its source markup under the edit stamps
// of the paragraphs it builds and the ordinals of body tables; sealing (Document::
// seal_kept) re-files them under content fingerprints (fingerprint.h); a writer computes
// the fingerprint of what it is about to write and reuses a piece only on equality, so any
// change of the content makes its piece unreachable.
//
// Kept texts and byte lists are shared, so copying the store copies no markup. Everything
// accepted counts against a budget of 64 MiB; what does not fit is dropped silently.

#include "engine/doc/kept/kept.h"

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace vellomar::doc {

class Document;
struct Table;

using SharedText = std::shared_ptr<std::string const>;
using SharedBytes = std::shared_ptr<std::vector<uint8_t> const>;

// The most bytes the store accepts over its life, and the most pending groups.
inline constexpr uint64_t kKeptBudget = uint64_t(64) << 20;
inline constexpr size_t kMaxPendingGroups = 100'000;

// Markup of the elements that wrap a block: the openings that begin before it and how many
// of them end after it.
struct KeptWrap {
    std::vector<SharedText> opens;
    uint32_t closes = 0;

    uint64_t byte_size() const;
    bool operator==(KeptWrap const&) const = default;
};

// An index element (a table of contents, say) over `count` consecutive body paragraphs
// whose run fingerprint was `run` when sealed.
struct KeptIndex {
    uint64_t count = 0;
    uint64_t run = 0;
    SharedText xml;
    bool operator==(KeptIndex const&) const = default;
};

struct KeptGroup {
    uint32_t number = 0;
    uint32_t members = 0;
    bool operator==(KeptGroup const&) const = default;
};

// A (fingerprint, edit stamp) pair.
using FpStamp = std::pair<uint64_t, uint64_t>;

struct FpStampHash {
    size_t operator()(FpStamp const& k) const { return size_t(k.first ^ (k.second * 0x9E3779B97F4A7C15ull)); }
};

// What a change did to the identities of content that may have kept markup: the table's
// fingerprint, and each paragraph's (fingerprint, stamp) in document order.
struct Identities {
    std::optional<uint64_t> table_fp;
    std::vector<FpStamp> para_keys;
};

struct KeptXml {
    std::string format;
    std::optional<uint64_t> styles_fp;
    std::optional<uint64_t> pages_fp;
    std::vector<std::optional<std::string>> section_page_names;

    std::unordered_map<uint64_t, SharedText> para_xml;
    std::unordered_map<uint64_t, SharedText> table_xml;
    std::unordered_map<uint64_t, KeptWrap> wrap_xml;
    std::unordered_map<FpStamp, KeptWrap, FpStampHash> wrap_xml_by_stamp;
    std::unordered_map<uint64_t, KeptWrap> table_wrap_xml;
    std::unordered_map<uint64_t, KeptIndex> index_xml;
    std::unordered_map<uint64_t, KeptGroup> groups;
    std::unordered_map<uint32_t, uint64_t> story_fps;
    std::unordered_map<uint32_t, uint64_t> comment_fps;

    std::unordered_map<uint64_t, SharedText> pending_paras;
    std::unordered_map<uint64_t, KeptWrap> pending_wraps;
    std::unordered_map<uint64_t, KeptGroup> pending_groups;
    std::unordered_map<uint64_t, std::pair<uint64_t, SharedText>> pending_indexes;
    std::vector<std::pair<uint64_t, SharedText>> pending_tables;
    std::vector<std::pair<uint64_t, KeptWrap>> pending_table_wraps;

    std::map<std::string, SharedText, std::less<>> defs;
    std::vector<std::string> def_order;
    std::map<std::string, SharedBytes, std::less<>> files;
    uint64_t kept_bytes = 0;

    // ---- Keeping, while reading. ----
    void keep_pending(uint64_t stamp, SharedText xml);
    void keep_pending_wrap(uint64_t stamp, KeptWrap wrap);
    void keep_pending_index(uint64_t stamp, uint64_t count, SharedText xml);
    void keep_pending_group(uint64_t stamp, uint32_t number, uint32_t members);
    // `ordinal` counts the tables standing directly in the body from 0, in body order.
    void keep_pending_table(uint64_t ordinal, SharedText xml);
    void keep_pending_table_wrap(uint64_t ordinal, KeptWrap wrap);
    // The first definition or entry of a name wins.
    void keep_def(std::string name, SharedText xml);
    void keep_file(std::string name, std::vector<uint8_t> bytes);

    // ---- Looking up, while writing. An empty map answers at once, without hashing. ----
    SharedText const* para(Paragraph const& p) const;
    SharedText const* table(Table const& t) const;
    KeptWrap const* table_wrap(Table const& t) const;
    KeptWrap const* wrap(Paragraph const& p) const;
    std::optional<KeptGroup> group(Paragraph const& p) const;
    // The caller checks that the `count` blocks from the paragraph on are paragraphs whose
    // run fingerprint is `run` before it writes the index in their place.
    KeptIndex const* index(Paragraph const& p) const;

    bool styles_as_read(Document const& doc) const;
    bool pages_as_read(Document const& doc) const;
    // Every story the paragraph's objects lead to is unchanged since reading (and, for a
    // note reference, the page setup too).
    bool stories_as_read(Document const& doc, Paragraph const& p) const;
    // The comments anchored in the paragraph are unchanged since reading and `xml` holds
    // one annotation element for each comment of their families.
    bool comments_as_read(Document const& doc, Paragraph const& p, std::string_view xml) const;

    // ---- Re-filing. ----
    // Moves the pieces of each paragraph (and of the table) from its identity before a
    // change to its identity after it; a piece moved onto an identity that already has one
    // is dropped.
    void follow(Identities const& before, Identities const& after);

private:
    // Takes `bytes` into the budget when they fit; false, and nothing counted, otherwise.
    bool admit(uint64_t bytes);
};

}

#pragma once
// The review records a document keeps beside its stories: its comments, by id, and its
// tracked revisions, by index (revision marks in character properties refer to an entry
// by its position in the document's list).

#include "engine/base/json/json.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace vellomar::doc {

// One comment. Its text is a part of kind comment, named by `part`; a reply names the
// comment it answers in `parent`.
struct Comment {
    std::string author;
    std::string initials;
    std::string date; // as given; the comment commands store UTC as 2024-05-01T09:30:00Z
    std::optional<uint32_t> parent;
    bool resolved = false;
    uint32_t part = 0;
    std::optional<std::string> durableId;
    std::optional<std::string> dateUtc;
    bool operator==(Comment const&) const = default;
};

// "parent" is always written, as null for a comment that starts a thread; the two
// identifiers of the comment extensions only when present, empty text included.
inline constexpr auto comment_json
    = json::record<Comment>("Comment", json::defaults, json::field("author", &Comment::author),
        json::field("initials", &Comment::initials), json::field("date", &Comment::date),
        json::field("parent", &Comment::parent), json::field("resolved", &Comment::resolved),
        json::field("part", &Comment::part), json::field("durableId", &Comment::durableId, json::omit_absent),
        json::field("dateUtc", &Comment::dateUtc, json::omit_absent));
constexpr auto const& json_record(Comment const*) { return comment_json; }

// The comments of a document by id, in ascending id order. Its JSON form is an object whose
// member names are the ids in canonical decimal ("7", never "07" or "+7").
using CommentMap = std::map<uint32_t, Comment>;
constexpr bool canonical_id_keys(Comment const*) { return true; }

// The ids of the map at or above `start`, in ascending order: what the search for a free
// comment id looks through once the highest id is taken.
std::vector<uint32_t> free_comment_ids(CommentMap const& comments, uint32_t start);

enum class RevisionKind { Insert, Delete, Format };

inline constexpr auto revision_kind_json
    = json::enumeration<RevisionKind>("RevisionKind", json::spelling(RevisionKind::Insert, "insert"),
        json::spelling(RevisionKind::Delete, "delete"), json::spelling(RevisionKind::Format, "format"));
constexpr auto const& json_enum(RevisionKind const*) { return revision_kind_json; }

// The author, time and kind of one tracked change. Both halves of a moved text (the
// deletion at the old place, the insertion at the new one) carry the same move name.
struct Revision {
    RevisionKind kind = RevisionKind::Insert;
    std::string author;
    std::string date;
    std::optional<std::string> move_name;
    bool operator==(Revision const&) const = default;
};

inline constexpr auto revision_json = json::record<Revision>("Revision", json::defaults,
    json::field("kind", &Revision::kind), json::field("author", &Revision::author),
    json::field("date", &Revision::date), json::field("move_name", &Revision::move_name, json::omit_absent));
constexpr auto const& json_record(Revision const*) { return revision_json; }

}

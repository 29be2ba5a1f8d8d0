#pragma once
// One bibliography source: a work that citations point to by its tag. Every field is text,
// stored as given.

#include "engine/base/json/json.h"
#include "engine/doc/styles/collate.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vellomar::doc {

struct Source {
    std::string tag; // identifies the source in the document, compared byte for byte
    std::string kind; // "book", "article", "website", ...
    std::string author; // a name list (see parse_name_list)
    std::string corporate; // stands for the author when it is not blank
    std::string title;
    std::string year;
    std::string publisher;
    std::string city;
    std::string journal;
    std::string volume;
    std::string pages;
    std::string url;
    std::string editor; // a name list
    std::string edition;
    std::string issue;
    std::string month;
    std::string day;
    std::string accessed; // year, month and day joined by "-" or "/", or fewer parts
    std::string doi;

    bool operator==(Source const&) const = default;
};

inline constexpr auto source_json = json::record<Source>("Source", json::defaults, json::field("tag", &Source::tag),
    json::field("kind", &Source::kind), json::field("author", &Source::author),
    json::field("corporate", &Source::corporate), json::field("title", &Source::title),
    json::field("year", &Source::year), json::field("publisher", &Source::publisher),
    json::field("city", &Source::city), json::field("journal", &Source::journal),
    json::field("volume", &Source::volume), json::field("pages", &Source::pages), json::field("url", &Source::url),
    json::field("editor", &Source::editor), json::field("edition", &Source::edition),
    json::field("issue", &Source::issue), json::field("month", &Source::month), json::field("day", &Source::day),
    json::field("accessed", &Source::accessed), json::field("doi", &Source::doi));
constexpr auto const& json_record(Source const*) { return source_json; }

// One person of a name list: the family name and the given names in order.
struct Person {
    std::string family;
    std::vector<std::string> given;
    bool operator==(Person const&) const = default;
};

// The persons of an author or editor text: persons separated by ";", each "Family, Given
// Middle"; spaces around persons and around the comma do not count and empty entries are
// skipped. A person written without a comma is split at its last space, the part after it
// being the family name.
std::vector<Person> parse_name_list(std::string_view text);

// The text a bibliography sorted by author orders the source by: the corporate author
// trimmed and lower-cased when it is not blank, else the first author's family name
// lower-cased, else the title lower-cased.
std::string author_key(Source const& source);

// The collation keys of bibliographies sorted by author and by title.
SortKey author_sort_key(Source const& source, std::optional<std::string_view> lang = std::nullopt);
SortKey title_sort_key(Source const& source, std::optional<std::string_view> lang = std::nullopt);

}

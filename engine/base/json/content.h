#pragma once
// Buffered content: a parsed JSON subtree that keeps what a value tree loses. Object
// members stay in input order, repeated keys stay, and integers keep their kind. Union
// readers buffer a value while they look for its tag, then read the chosen record from
// the buffer with the same rules as from text.

#include "engine/base/json/error.h"
#include "engine/base/json/reader.h"
#include "engine/base/json/writer.h"

#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

namespace vellomar::json {

struct Content {
    enum class Kind { Null, Bool, Unsigned, Signed, Float, String, Seq, Map };
    struct Entry;

    Kind kind = Kind::Null;
    bool b = false;
    Number number;
    std::string s;
    std::vector<Content> seq;
    std::vector<Entry> map; // keys are strings or, when built by code, unsigned integers

    static Content of_string(std::string s);
    static Content of_number(Number n);
    std::string describe() const; // the wording of "invalid type" errors
};

struct Content::Entry {
    Content key;
    Content value;
};

// Reads one value from the reader, with its limits and messages; every element and member
// counts against the reader's memory budget.
Result<Content> read_content(TextReader& reader);
// One complete JSON text; only white space may follow the value.
Result<Content> parse_content(std::string_view text);
Content content_from_tree(nlohmann::json const& tree);
// What the elements and members below `content` take, as a read's memory budget counts them.
uint64_t content_footprint(Content const& content);

// Writes buffered content as it was read: members in input order, repeated keys included.
void write_content(Writer& out, Content const& content);
std::string content_to_compact(Content const& content);

}

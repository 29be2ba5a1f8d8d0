#pragma once
// The error value of the document model's editing primitives: a position, path, story or
// offset that does not exist or is not valid. A failing primitive leaves the document as
// it was.

#include "engine/doc/pos.h"

#include <cstdint>
#include <optional>
#include <string>

namespace vellomar::doc {

enum class DocErrorKind { NotCharBoundary, NoParagraph, NoStory, Other };

struct DocError {
    DocErrorKind kind = DocErrorKind::Other;
    // NotCharBoundary: the offending byte offset.
    uint64_t offset = 0;
    // NoStory: the story, as the part id, or nothing for the body.
    std::optional<uint32_t> part;
    // NoParagraph: the path's text form ("2/1/0/3"); Other: the message itself.
    std::string text;

    static DocError not_char_boundary(uint64_t offset);
    static DocError no_paragraph(std::string path_text);
    static DocError no_paragraph(Path const& path) { return no_paragraph(to_string(path)); }
    static DocError no_story(StoryRef story);
    static DocError no_story_body();
    static DocError no_story_part(uint32_t id);
    static DocError other(std::string message);

    // The fixed texts, in one place.
    std::string message() const;

    bool operator==(DocError const&) const = default;
};

}

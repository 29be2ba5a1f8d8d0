#include "engine/doc/doc_error.h"

#include <fmt/format.h>

namespace vellomar::doc {

DocError DocError::not_char_boundary(uint64_t offset)
{
    return DocError { .kind = DocErrorKind::NotCharBoundary, .offset = offset, .part = {}, .text = {} };
}

DocError DocError::no_paragraph(std::string path_text)
{
    return DocError { .kind = DocErrorKind::NoParagraph, .offset = 0, .part = {}, .text = std::move(path_text) };
}

DocError DocError::no_story(StoryRef story) { return story.is_body() ? no_story_body() : no_story_part(story.id); }

DocError DocError::no_story_body()
{
    return DocError { .kind = DocErrorKind::NoStory, .offset = 0, .part = {}, .text = {} };
}

DocError DocError::no_story_part(uint32_t id)
{
    return DocError { .kind = DocErrorKind::NoStory, .offset = 0, .part = id, .text = {} };
}

DocError DocError::other(std::string message)
{
    return DocError { .kind = DocErrorKind::Other, .offset = 0, .part = {}, .text = std::move(message) };
}

std::string DocError::message() const
{
    switch (kind) {
    case DocErrorKind::NotCharBoundary:
        return fmt::format("offset {} is not a character boundary in the paragraph", offset);
    case DocErrorKind::NoParagraph:
        return "no paragraph at " + text;
    case DocErrorKind::NoStory:
        return part ? fmt::format("no story Part({})", *part) : std::string("no story Body");
    case DocErrorKind::Other:
        return text;
    }
    return text;
}

}

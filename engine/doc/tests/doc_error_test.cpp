#include "engine/doc/doc_error.h"

#include <gtest/gtest.h>

namespace vellomar::doc {
namespace {

    TEST(DocError, Messages)
    {
        struct Case {
            DocError error;
            std::string_view message;
        };
        for (auto const& [error, message] : {
                 Case { DocError::not_char_boundary(17), "offset 17 is not a character boundary in the paragraph" },
                 Case { DocError::no_paragraph("2/1/0/3"), "no paragraph at 2/1/0/3" },
                 Case { DocError::no_paragraph(Path { { 2, 1, 0, 3 } }), "no paragraph at 2/1/0/3" },
                 Case { DocError::no_story_part(7), "no story Part(7)" },
                 Case { DocError::no_story_body(), "no story Body" },
                 Case { DocError::no_story(StoryRef::part(3)), "no story Part(3)" },
                 Case { DocError::no_story(StoryRef::body()), "no story Body" },
                 Case { DocError::other("no free part id"), "no free part id" },
             })
            EXPECT_EQ(error.message(), message);
    }

}
}

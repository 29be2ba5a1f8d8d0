// The state of a read (its block count and limit) travels with the read's source: a read
// nested inside another counts only its own.

#include "engine/doc/para/paragraph_json.h"
#include "engine/doc/root/block_json.h"

#include <gtest/gtest.h>

#include <string>

namespace read_state_sample {

// A value whose JSON form is a string holding another JSON text, read there and then.
template <class T> struct Nested {
    T inner {};
};

}

namespace vellomar::json {

template <class T> struct Codec<read_state_sample::Nested<T>> {
    static Result<void> read(Source& in, read_state_sample::Nested<T>& out, Hints = {})
    {
        auto text = TRY(in.read_string());
        auto inner = from_text<T>(text);
        if (!inner)
            return std::unexpected(in.fail(inner.error().message()));
        out.inner = std::move(*inner);
        return {};
    }
    template <class Out> static void write(Out& w, read_state_sample::Nested<T> const&) { w.null(); }
};

}

namespace vellomar::doc {
namespace {

    using read_state_sample::Nested;

    std::string quoted(std::string const& text) { return json::to_compact(text); }

    TEST(ReadState, ANestedReadDoesNotCountAgainstTheBlocksOfTheOuterOne)
    {
        std::string const two = R"([["para","",[]],["para","",[]]])";
        // The outer read may make one block and makes none; each nested read makes two of
        // its own, without a limit.
        auto both = json::from_text<std::vector<Nested<BlockList>>>(
            "[" + quoted(two) + "," + quoted(two) + "]", json::ReadLimits { .blocks = 1 });
        ASSERT_TRUE(both) << both.error().message();
        EXPECT_EQ(both->size(), 2u);
        EXPECT_EQ((*both)[1].inner.size(), 2u);
        // The limit still holds for the read it belongs to.
        auto refused = json::from_text<BlockList>(two, json::ReadLimits { .blocks = 1 });
        ASSERT_FALSE(refused);
        EXPECT_NE(refused.error().text.find("more than 1 blocks"), std::string::npos) << refused.error().text;
    }

}
}

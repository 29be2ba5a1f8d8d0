#include "engine/base/try.h"

#include <gtest/gtest.h>
#include <string>

namespace vellomar::base {
namespace {

    enum class Small { Bad };
    struct Wide {
        Wide(Small) { }
        Wide(std::string t)
            : text(std::move(t))
        {
        }
        std::string text;
    };

    std::expected<std::string, Small> word(bool ok)
    {
        if (!ok)
            return std::unexpected(Small::Bad);
        return std::string(40, 'w'); // long enough to live on the heap, so a move would show
    }

    std::expected<void, Small> check(bool ok)
    {
        if (!ok)
            return std::unexpected(Small::Bad);
        return {};
    }

    std::expected<std::size_t, Small> length(bool ok)
    {
        std::string w = TRY(word(ok));
        return w.size();
    }

    std::expected<int, Wide> checked(bool ok)
    {
        TRY(check(ok)); // void value, error widened to the caller's type
        return 7;
    }

    std::expected<std::size_t, Small> twice(std::expected<std::string, Small> const& held)
    {
        std::string a = TRY(held);
        std::string b = TRY(held); // an lvalue is copied from, never moved from
        return a.size() + b.size();
    }

    TEST(Try, YieldsTheValueOrReturnsTheError)
    {
        EXPECT_EQ(length(true), 40u);
        EXPECT_EQ(length(false).error(), Small::Bad);
        EXPECT_EQ(checked(true), 7);
        EXPECT_FALSE(checked(false).has_value());
        EXPECT_EQ(twice(std::string(40, 'x')), 80u);
        EXPECT_EQ(twice(std::unexpected(Small::Bad)).error(), Small::Bad);
    }

}
}

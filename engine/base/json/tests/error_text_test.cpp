// Error texts quote outside input: a short string whole, a long one as an excerpt with its
// length, so that a large input cannot make a large error.

#include "engine/base/json/json.h"
#include "engine/base/limits.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <variant>

using namespace vellomar::json;
namespace limits = vellomar::base::limits;

namespace error_text_sample {

struct Unit {
    std::optional<uint32_t> n;
};
inline constexpr auto unit_json = record<Unit>("Unit", defaults, field("n", &Unit::n));
constexpr auto const& json_record(Unit const*) { return unit_json; }

using Kind = std::variant<Unit>;
inline constexpr auto kind_json = tagged_union<Kind>("Kind", "kind", alternative<Unit>("unit"));
constexpr auto const& json_union(Kind const*) { return kind_json; }

}

namespace {

using namespace error_text_sample;

TEST(ErrorText, QuotesLongInputAsAnExcerptWithItsLength)
{
    std::string const head(limits::kErrorQuoteBytes, 'a');
    // The cut falls inside the two-byte "é": it moves back to the character's start.
    std::string const accented = std::string(limits::kErrorQuoteBytes - 1, 'b') + "\xC3\xA9" + "bbb";
    struct Case {
        char const* what;
        std::string found;
        std::string want;
    } const cases[] = {
        { "a short string whole", found::string("ab\"c"), "string \"ab\\\"c\"" },
        { "a string of exactly the limit whole", found::string(head), "string \"" + head + "\"" },
        { "a long string cut", found::string(head + std::string(1'000'000, 'z')),
            "string \"" + head + "...\" (1000064 bytes)" },
        { "a cut on a character boundary", found::string(accented),
            "string \"" + std::string(limits::kErrorQuoteBytes - 1, 'b') + "...\" (" + std::to_string(accented.size())
                + " bytes)" },
    };
    for (auto const& c : cases)
        EXPECT_EQ(c.found, c.want) << c.what;

    // Through a reader: a 1 MB string where a number belongs, and a 1 MB variant name.
    std::string const big(1'000'000, 'x');
    auto number = from_text<uint32_t>("\"" + big + "\"");
    ASSERT_FALSE(number);
    EXPECT_EQ(number.error().text,
        "invalid type: string \"" + std::string(limits::kErrorQuoteBytes, 'x') + "...\" (1000000 bytes), expected u32");
    auto variant = from_text<Kind>(R"({"kind":")" + big + "\"}");
    ASSERT_FALSE(variant);
    EXPECT_LT(variant.error().text.size(), 200u);
    EXPECT_NE(variant.error().text.find("(1000000 bytes)"), std::string::npos) << variant.error().text;
}

}

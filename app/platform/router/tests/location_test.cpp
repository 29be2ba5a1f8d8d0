#include "app/platform/router/location.h"

#include <gmock/gmock.h>

using tessarin::router::Location;
using tessarin::router::QueryItems;

namespace {

TEST(Location, SegmentsAreDecodedOneByOne)
{
    struct Case {
        char const* text;
        QStringList segments;
    };
    Case const cases[] = {
        { "/", {} },
        { "", {} },
        { "/docs/a%2Fb", { "docs", "a/b" } }, // an encoded slash stays inside its segment
        { "/docs/caf%C3%A9%20x", { "docs", "café x" } }, // UTF-8 and spaces
        { "/topic/42/", { "topic", "42" } }, // a trailing slash adds nothing
        { "/a//b", { "a", "b" } },
        { "/docs/100%25", { "docs", "100%" } },
    };
    for (auto const& c : cases) {
        auto location = Location::parse(QString::fromUtf8(c.text));
        ASSERT_TRUE(location) << c.text;
        EXPECT_EQ(location->segments(), c.segments) << c.text;
    }
}

TEST(Location, QueryKeepsOrderRepeatsAndFormDecoding)
{
    auto location = Location::parse(QStringLiteral("/agent?prompt=a+b%26c&send=1&prompt=second&flag#part%201"));
    ASSERT_TRUE(location);
    QueryItems const expected { { "prompt", "a b&c" }, { "send", "1" }, { "prompt", "second" }, { "flag", "" } };
    EXPECT_EQ(location->query(), expected);
    EXPECT_EQ(location->queryValue("prompt"), "a b&c"); // the first value wins
    EXPECT_EQ(location->queryValue("missing"), std::nullopt);
    EXPECT_EQ(location->fragment(), "part 1");
}

TEST(Location, TextRoundTripsThroughParse)
{
    Location built(QStringLiteral("/onboarding"), { { "next", "/docs/abc?p=2" }, { "q", "a b" } });
    EXPECT_EQ(built.toString(), "/onboarding?next=/docs/abc%3Fp%3D2&q=a%20b");
    EXPECT_EQ(Location::parse(built.toString()), built);
    EXPECT_EQ(Location::parse(QStringLiteral("/docs/a%2Fb"))->toString(), "/docs/a%2Fb"); // the path is kept as written
}

TEST(Location, RefusesWhatIsNotALocalLocation)
{
    for (char const* text : { "https://example.com/x", "//example.com/x", "docs/abc", "/a\nb" })
        EXPECT_FALSE(Location::parse(QString::fromUtf8(text))) << text;
}

TEST(Location, EncodeSegmentKeepsOnlyUnreservedCharacters)
{
    EXPECT_EQ(Location::encodeSegment(QStringLiteral("a/b c?#%")), "a%2Fb%20c%3F%23%25");
    EXPECT_EQ(Location::encodeSegment(QStringLiteral("uri:file-1_~.x")), "uri%3Afile-1_~.x");
}

} // namespace

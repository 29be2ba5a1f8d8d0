#include "app/shared/records/filter.h"

#include <gtest/gtest.h>

using namespace tessarin::records;

namespace {

struct BindCase {
    char const* name;
    QString pattern;
    FilterParams params;
    std::optional<QString> expected; // none: the filter matches nothing
};

class BindFilterTest : public ::testing::TestWithParam<BindCase> { };

TEST_P(BindFilterTest, BindsAsExpected)
{
    auto const& c = GetParam();
    auto bound = bindFilter(c.pattern, c.params);
    ASSERT_TRUE(bound.has_value()) << bound.error().message.toStdString();
    EXPECT_EQ(bound->text, c.expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, BindFilterTest,
    ::testing::Values(BindCase { "plain", u"user = {:id}"_qs, { { u"id"_qs, u"abc123"_qs } }, u"user = \"abc123\""_qs },
        BindCase {
            "quote_escaped", u"title = {:t}"_qs, { { u"t"_qs, u"say \"hi\""_qs } }, u"title = \"say \\\"hi\\\"\""_qs },
        // A backslash inside a value stays single: the backend undoes only \".
        BindCase { "inner_backslash_kept", u"path = {:p}"_qs, { { u"p"_qs, u"a\\b"_qs } }, u"path = \"a\\b\""_qs },
        BindCase { "backslash_before_quote", u"x = {:v}"_qs, { { u"v"_qs, u"a\\\"b"_qs } }, u"x = \"a\\\\\"b\""_qs },
        BindCase { "injection_stays_inside_quotes", u"user = {:id}"_qs, { { u"id"_qs, u"x\" || user != \"y"_qs } },
            u"user = \"x\\\" || user != \\\"y\""_qs },
        BindCase { "search_loses_trailing_backslashes", u"title ~ {:q}"_qs, { { u"q"_qs, u"law\\\\"_qs } },
            u"title ~ \"law\""_qs },
        BindCase { "any_search_too", u"tags ?~ {:q}"_qs, { { u"q"_qs, u"a\\"_qs } }, u"tags ?~ \"a\""_qs },
        BindCase { "equality_with_trailing_backslash_matches_nothing", u"user = {:id}"_qs,
            { { u"id"_qs, u"abc\\"_qs } }, std::nullopt },
        BindCase {
            "any_equality_with_trailing_backslash", u"ids ?= {:id}"_qs, { { u"id"_qs, u"\\"_qs } }, std::nullopt },
        BindCase { "numbers_and_flags_are_quoted", u"n = {:n} && ok = {:ok}"_qs,
            { { u"n"_qs, qint64(42) }, { u"ok"_qs, true } }, u"n = \"42\" && ok = \"true\""_qs },
        BindCase { "same_placeholder_twice", u"a = {:v} || b = {:v}"_qs, { { u"v"_qs, u"z"_qs } },
            u"a = \"z\" || b = \"z\""_qs },
        BindCase { "empty_value", u"a != {:v}"_qs, { { u"v"_qs, u""_qs } }, u"a != \"\""_qs },
        BindCase { "no_placeholders", u"verified = true"_qs, {}, u"verified = true"_qs },
        BindCase { "braces_without_colon_kept", u"a = \"{x}\""_qs, {}, u"a = \"{x}\""_qs }),
    [](auto const& info) { return std::string(info.param.name); });

struct RefuseCase {
    char const* name;
    QString pattern;
    FilterParams params;
};

class BindFilterRefusal : public ::testing::TestWithParam<RefuseCase> { };

TEST_P(BindFilterRefusal, Refuses)
{
    auto const& c = GetParam();
    EXPECT_FALSE(bindFilter(c.pattern, c.params).has_value());
}

INSTANTIATE_TEST_SUITE_P(Cases, BindFilterRefusal,
    ::testing::Values(RefuseCase { "missing_value", u"user = {:id}"_qs, {} },
        RefuseCase { "unclosed_placeholder", u"user = {:id"_qs, { { u"id"_qs, u"x"_qs } } },
        RefuseCase { "empty_name", u"user = {:}"_qs, {} },
        // "Nothing matches" would be a wrong answer for a negated comparison.
        RefuseCase { "not_equal_trailing_backslash", u"user != {:id}"_qs, { { u"id"_qs, u"x\\"_qs } } },
        RefuseCase { "too_long", u"title = {:t}"_qs, { { u"t"_qs, QString(maxFilterChars, u'a') } } }),
    [](auto const& info) { return std::string(info.param.name); });

TEST(BindFilter, RefusesTooManyExpressions)
{
    QStringList parts;
    for (int i = 0; i <= maxFilterExpressions; ++i)
        parts << u"a = 1"_qs;
    EXPECT_FALSE(bindFilter(parts.join(u" || "_qs), {}).has_value());
    parts.removeLast();
    EXPECT_TRUE(bindFilter(parts.join(u" || "_qs), {}).has_value());
}

TEST(BindFilter, OperatorsInsideQuotedLiteralsAreNotExpressions)
{
    QString literal = u"a = \""_qs + QString(300, u'=') + u"\""_qs;
    EXPECT_TRUE(bindFilter(literal, {}).has_value());
}

TEST(GroupIds, SplitsIntoGroupsOfFifty)
{
    QStringList ids;
    for (int i = 0; i < 120; ++i)
        ids << QString::number(i);
    auto groups = groupIds(ids);
    ASSERT_EQ(groups.size(), 3u);
    EXPECT_EQ(groups[0].size(), 50);
    EXPECT_EQ(groups[2].size(), 20);
    EXPECT_EQ(groups[2].last(), u"119"_qs);
    EXPECT_TRUE(groupIds({}).empty());
}

} // namespace

#include "app/platform/values/json.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace tessarin::values;

TEST(JsonTest, KeepsKeyOrderThroughParseAndDump)
{
    auto const parsed = parseJson(R"({"version":1,"secrets":{"z":"1","a":"2"}})");
    ASSERT_TRUE(parsed);
    EXPECT_EQ(dumpJson(*parsed), R"({"version":1,"secrets":{"z":"1","a":"2"}})");
}

TEST(JsonTest, RefusesOversizedTooDeepAndMalformedText)
{
    EXPECT_FALSE(parseJson("[1,2]", { .maxBytes = 4 }));
    QByteArray const deep = QByteArray(129, '[') + QByteArray(129, ']');
    EXPECT_FALSE(parseJson(deep));
    QByteArray const limit = QByteArray(128, '[') + QByteArray(128, ']');
    EXPECT_TRUE(parseJson(limit));
    EXPECT_FALSE(parseJson("{\"a\":"));
    EXPECT_FALSE(parseJson("{\"a\":\"\xff\"}"));
}

// Every value on the way from the outermost one counts as a level, the innermost scalar
// included; maxDepth levels are accepted and one more is refused, for arrays and objects.
TEST(JsonTest, OneDepthRuleAtItsEdge)
{
    auto arrays
        = [](int levels, QByteArray const& inner) { return QByteArray(levels, '[') + inner + QByteArray(levels, ']'); };
    auto objects = [](int levels, QByteArray const& inner) {
        QByteArray text = inner;
        for (int i = 0; i < levels; ++i)
            text = "{\"k\":" + text + "}";
        return text;
    };
    for (int const maxDepth : { 1, 2, 8, 64, 128, 256 }) {
        JsonLimits const limits { .maxDepth = maxDepth };
        SCOPED_TRACE(maxDepth);
        EXPECT_TRUE(parseJson(arrays(maxDepth, ""), limits));
        EXPECT_FALSE(parseJson(arrays(maxDepth + 1, ""), limits));
        EXPECT_TRUE(parseJson(arrays(maxDepth - 1, "1"), limits));
        EXPECT_FALSE(parseJson(arrays(maxDepth, "1"), limits));
        EXPECT_TRUE(parseJson(objects(maxDepth - 1, "true"), limits));
        EXPECT_FALSE(parseJson(objects(maxDepth, "true"), limits));
        EXPECT_TRUE(parseJson(objects(maxDepth - 1, "{}"), limits));
    }
    auto const refused = parseJson(arrays(9, ""), { .maxDepth = 8 });
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error(), QStringLiteral("JSON nested deeper than 8 levels"));
}

TEST(JsonTest, VariantTreesConvertBothWays)
{
    QVariantMap const entry { { "path", QString::fromUtf8("/a/caf\xc3\xa9.pdf") }, { "name", "x" }, { "size", 12 },
        { "ok", true }, { "ratio", 0.5 }, { "none", QVariant() } };
    Json const json = fromVariant(QVariantList { entry, QStringList { "a" } });
    EXPECT_EQ(json[0]["path"], "/a/caf\xc3\xa9.pdf");
    EXPECT_EQ(json[0]["size"], 12);
    EXPECT_TRUE(json[0]["none"].is_null());
    EXPECT_EQ(json[1][0], "a");
    QVariant const back = toVariant(json);
    EXPECT_EQ(back.toList()[0].toMap()["path"].toString(), QString::fromUtf8("/a/caf\xc3\xa9.pdf"));
    EXPECT_EQ(back.toList()[0].toMap()["size"].toLongLong(), 12);
    EXPECT_TRUE(fromVariant(std::nan("")).is_null());
    EXPECT_EQ(stringOf(Json(3)), "");
}

#include "app/features/searches/search_client.h"
#include "app/features/searches/search_filters.h"
#include "app/features/searches/search_regulations.h"

#include <gtest/gtest.h>

using namespace tessarin;
using namespace tessarin::searches;

TEST(SearchFilters, DefaultsSelectNothing)
{
    SearchFilters filters;
    EXPECT_FALSE(filters.hasAny());
    EXPECT_EQ(filters.toFilterBy(), QString());
}

TEST(SearchFilters, ClausesComeInTheirFixedOrder)
{
    struct Case {
        SearchFilters filters;
        char const* expected;
    };
    Case const cases[] = {
        { { .validity = TriStateBool::yes, .regTypes = { "A", "B" }, .yearFrom = 2000, .yearTo = 2010 },
            "is_valid:=true && reg_type:=[A,B] && year:[2000,2010]" },
        { { .validity = TriStateBool::no,
              .changed = TriStateBool::yes,
              .national = TriStateBool::no,
              .featured = TriStateBool::yes },
            "is_valid:=false && is_changed:=true && is_national_regulation:=false && is_featured:=true" },
        { { .regTypes = { "UU" }, .entities = { "DPR", "MPR" }, .themes = { "Pajak" } },
            "reg_type:=UU && entity:=[DPR,MPR] && theme:=Pajak" },
        { { .yearFrom = 2010, .yearTo = 2000 }, "year:[2010,2000]" },
        { { .yearFrom = 2001 }, "year:>=2001" },
        { { .yearTo = 1999 }, "year:<=1999" },
        // Quotes and backslashes are escaped; the value stays unquoted.
        { { .regTypes = { "Per\"aturan\\X" } }, R"(reg_type:=Per\"aturan\\X)" },
        // A value holding a separator is one backtick literal, so its comma cannot split it.
        { { .entities = { "Kementerian A, B", "C" } }, "entity:=[`Kementerian A, B`,C]" },
        { { .themes = { "a`b:c" } }, R"(theme:=`a\`b:c`)" },
    };
    for (auto const& c : cases) {
        EXPECT_EQ(c.filters.toFilterBy(), QString::fromUtf8(c.expected));
        EXPECT_TRUE(c.filters.hasAny());
    }
}

TEST(SearchFilters, CopyWithKeepsAbsentValuesAndResetsYears)
{
    SearchFilters base { .regTypes = { "UU" }, .yearFrom = 1990, .yearTo = 2000 };
    auto next = base.copyWith({ .yearFrom = 2001, .resetYearFrom = true });
    EXPECT_EQ(next.yearFrom, std::nullopt);
    EXPECT_EQ(next.yearTo, 2000);
    next = base.copyWith({ .yearTo = std::nullopt });
    EXPECT_EQ(next.yearTo, 2000);
    next = base.copyWith({ .validity = TriStateBool::yes, .regTypes = QStringList {}, .resetYearTo = true });
    EXPECT_EQ(next.validity, TriStateBool::yes);
    EXPECT_TRUE(next.regTypes.isEmpty());
    EXPECT_EQ(next.yearFrom, 1990);
    EXPECT_EQ(next.yearTo, std::nullopt);
}

TEST(SearchFilters, EqualContentGivesEqualKeysAndHashes)
{
    SearchFilters a { .regTypes = QStringList { "UU", "PP" } };
    SearchFilters b { .regTypes = QStringList { QStringLiteral("UU"), QStringLiteral("PP") } };
    EXPECT_EQ(a, b);
    EXPECT_EQ(std::hash<SearchFilters> {}(a), std::hash<SearchFilters> {}(b));
    SearchRegulationsKey ka { "q", a, RegulationSort::newest, 0, AppSearchMode::fullText };
    SearchRegulationsKey kb { "q", b, RegulationSort::newest, 0, AppSearchMode::fullText };
    EXPECT_EQ(ka, kb);
    EXPECT_EQ(std::hash<SearchRegulationsKey> {}(ka), std::hash<SearchRegulationsKey> {}(kb));
    EXPECT_EQ(postCacheKey(ka), postCacheKey(kb));
    EXPECT_NE(a, a.copyWith({ .regTypes = QStringList { "PP", "UU" } }));
}

TEST(AppSearchModeTexts, NameEachMode)
{
    EXPECT_EQ(wireName(AppSearchMode::fullText), QStringLiteral("full_text"));
    EXPECT_EQ(label(AppSearchMode::hybrid), QStringLiteral("Hybrid"));
    EXPECT_EQ(helper(AppSearchMode::semantic), QStringLiteral("Meaning-based (vectors, login required)."));
}

namespace {

values::Json requiredHit()
{
    return values::Json::parse(R"({"owner":"","title":"T","title_highlight":"T","description":"",
        "description_highlight":"","is_valid":true,"is_changed":false})");
}

} // namespace

TEST(SearchRegulationsJson, ReadsIdsYearsAndDefaults)
{
    auto json = requiredHit();
    json["id"] = 42;
    json["year"] = 2019.9;
    auto record = SearchRegulations::fromJson(json);
    ASSERT_TRUE(record) << record.error().toStdString();
    EXPECT_EQ(record->id, QStringLiteral("42"));
    EXPECT_EQ(record->year, 2019);
    EXPECT_FALSE(record->isNational);
    EXPECT_EQ(record->linkPreview, std::nullopt);

    json.erase("id");
    EXPECT_EQ(SearchRegulations::fromJson(json)->id, QString());
}

TEST(SearchRegulationsJson, RefusesMissingRequiredKeysAndWrongTypes)
{
    for (char const* key : { "owner", "title", "title_highlight", "description", "is_valid", "is_changed" }) {
        auto json = requiredHit();
        json.erase(key);
        EXPECT_FALSE(SearchRegulations::fromJson(json)) << key;
    }
    auto json = requiredHit();
    json["is_valid"] = "true";
    EXPECT_FALSE(SearchRegulations::fromJson(json));
    json = requiredHit();
    json["title"] = values::Json::array();
    EXPECT_FALSE(SearchRegulations::fromJson(json));
    json = requiredHit();
    json["score"] = "high";
    EXPECT_FALSE(SearchRegulations::fromJson(json));
}

TEST(SearchRegulationsJson, RoundTripsAllFields)
{
    auto json = requiredHit();
    json["id"] = "r1";
    json["link_preview"] = "https://a.id/x.pdf";
    json["year"] = 2020;
    json["number"] = "12";
    json["score"] = 1.5;
    json["is_featured"] = true;
    auto record = SearchRegulations::fromJson(json);
    ASSERT_TRUE(record);
    auto written = record->toJson();
    EXPECT_EQ(written.size(), 29u);
    EXPECT_EQ(written.begin().key(), "id");
    EXPECT_EQ(SearchRegulations::fromJson(written), *record);
    EXPECT_TRUE(record->toString().startsWith(QStringLiteral("SearchRegulations(id: r1, owner: , title: T,")));
    EXPECT_TRUE(record->toString().endsWith(QStringLiteral("vectorDistance: null, matchKind: )")));
}

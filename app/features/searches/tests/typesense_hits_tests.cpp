#include "app/features/searches/typesense_hits.h"

#include <gtest/gtest.h>

using namespace tessarin;
using namespace tessarin::searches;
using values::Json;

namespace {

Json hit(char const* text) { return Json::parse(text); }

} // namespace

TEST(HitConverters, ToBool)
{
    struct Case {
        Json value;
        bool fallback;
        bool expected;
    };
    Case const cases[] = {
        { true, false, true },
        { 0, true, false },
        { 2.5, false, true },
        { " FALSE ", true, false },
        { "1", false, true },
        { "yes", true, true },
        { "yes", false, false },
        { nullptr, true, true },
        { Json::array(), false, false },
    };
    for (auto const& c : cases)
        EXPECT_EQ(toBool(c.value, c.fallback), c.expected) << c.value.dump();
}

TEST(HitConverters, ToYearAndToStr)
{
    EXPECT_EQ(toYear(nullptr), std::nullopt);
    EXPECT_EQ(toYear(2019), 2019);
    EXPECT_EQ(toYear(2019.9), 2019);
    EXPECT_EQ(toYear(" 2019 "), 2019);
    EXPECT_EQ(toYear("2019.5"), std::nullopt);
    EXPECT_EQ(toYear(true), std::nullopt);
    EXPECT_EQ(toStr("x"), QStringLiteral("x"));
    EXPECT_EQ(toStr(12), QStringLiteral("12"));
    EXPECT_EQ(toStr(nullptr, QStringLiteral("f")), QStringLiteral("f"));
}

TEST(AdaptTypesenseHit, MapsDocumentRegulationAndHighlights)
{
    auto adapted = adaptTypesenseHit(hit(R"({
        "document": {"id": "doc", "title": "UU 1/2020 – Cipta Kerja – bagian", "abbr": "UU 1/2020",
                     "is_valid": "false", "is_changed": 1, "year": "2020", "number": 1,
                     "link_preview": "https://a.id/view", "link_download": "https://a.id/x.pdf",
                     "vector_distance": 0.25, "theme": "Kerja"},
        "regulation": {"id": 7, "entity": "DPR"},
        "snippet": "a <mark>kerja</mark> b",
        "highlights": [5, "no marks", "<mark>UU</mark> 1/2020", "Cipta <mark>Kerja</mark>", "<mark>later</mark>"],
        "score": 3, "matchKind": "keyword"})"));
    ASSERT_TRUE(adapted);
    Json const& m = *adapted;
    EXPECT_EQ(m["id"], "7");
    EXPECT_EQ(m["owner"], "");
    EXPECT_EQ(m["score"], 3.0);
    EXPECT_EQ(m["vector_distance"], 0.25);
    EXPECT_EQ(m["match_kind"], "keyword");
    EXPECT_EQ(m["abbr_highlight"], "<mark>UU</mark> 1/2020");
    EXPECT_EQ(m["title_highlight"], "Cipta <mark>Kerja</mark>");
    // Only the dash run right after the abbreviation goes; a later dash stays.
    EXPECT_EQ(m["title_only"], "Cipta Kerja – bagian");
    EXPECT_EQ(m["description"], "a kerja b");
    EXPECT_EQ(m["description_highlight"], "a <mark>kerja</mark> b");
    EXPECT_EQ(m["is_valid"], false);
    EXPECT_EQ(m["is_changed"], true);
    EXPECT_EQ(m["year"], 2020);
    EXPECT_EQ(m["number"], "1");
    EXPECT_EQ(m["link_preview"], "https://a.id/x.pdf");
    EXPECT_EQ(m["entity"], "DPR");
    EXPECT_EQ(m["theme"], "Kerja");
    EXPECT_EQ(m["is_national_regulation"], false);
}

TEST(AdaptTypesenseHit, DefaultsWithoutHighlightsOrShortTitle)
{
    auto adapted = adaptTypesenseHit(hit(R"({"document": {"title": "Peraturan Daerah", "abbr": "UU"}})"));
    ASSERT_TRUE(adapted);
    EXPECT_EQ((*adapted)["title_highlight"], "Peraturan Daerah");
    EXPECT_EQ((*adapted)["abbr_highlight"], "");
    EXPECT_EQ((*adapted)["title_only"], "Peraturan Daerah");
    EXPECT_EQ((*adapted)["is_valid"], true);
    EXPECT_EQ((*adapted)["year"], nullptr);
    // An empty first source is kept rather than falling to the second.
    adapted = adaptTypesenseHit(hit(R"({"document": {"title": ""}, "regulation": {"title": "R"}})"));
    EXPECT_EQ((*adapted)["title"], "");
}

TEST(AdaptTypesenseHit, RefusesPartsOfTheWrongType)
{
    EXPECT_FALSE(adaptTypesenseHit(hit(R"({"document": []})")));
    EXPECT_FALSE(adaptTypesenseHit(hit(R"({"regulation": "x"})")));
    EXPECT_FALSE(adaptTypesenseHit(hit(R"({"snippet": 3})")));
    EXPECT_TRUE(adaptTypesenseHit(hit(R"({"highlights": "x"})")));
}

TEST(ParseTypesenseHits, SkipsMalformedAndRepeatedHits)
{
    auto records = parseTypesenseHits(hit(R"([
        {"document": {"id": "a", "title": "A"}},
        "text hit",
        {"document": []},
        {"document": {"id": "a", "title": "A again"}},
        {"document": {"title": "no id 1"}},
        {"document": {"title": "no id 2"}},
        {"document": {"id": "b", "title": "B"}}])"));
    ASSERT_EQ(records.size(), 4u);
    EXPECT_EQ(records[0].title, QStringLiteral("A"));
    EXPECT_EQ(records[1].title, QStringLiteral("no id 1"));
    EXPECT_EQ(records[2].title, QStringLiteral("no id 2"));
    EXPECT_EQ(records[3].id, QStringLiteral("b"));
}

TEST(RegulationFacets, ReadsCountsInOrderAndSkipsOddFields)
{
    auto facets = RegulationFacets::fromTypesense(hit(R"({
        "reg_type": {"counts": [{"value": "UU", "count": 3.7}, 5, {"value": 2020}]},
        "entity": {"counts": "x"},
        "year": []})"));
    ASSERT_EQ(facets.fields().size(), 1u);
    ASSERT_EQ(facets[QStringLiteral("reg_type")].size(), 2u);
    EXPECT_EQ(facets[QStringLiteral("reg_type")][0], (FacetEntry { QStringLiteral("UU"), 3 }));
    EXPECT_EQ(facets[QStringLiteral("reg_type")][1], (FacetEntry { QStringLiteral("2020"), 0 }));
    EXPECT_TRUE(facets[QStringLiteral("entity")].empty());
    EXPECT_TRUE(RegulationFacets::fromTypesense(nullptr).fields().empty());
    EXPECT_THROW(RegulationFacets::fromTypesense(Json::array()), std::runtime_error);
    EXPECT_THROW(RegulationFacets::fromTypesense(hit(R"({"x": {"counts": [{"count": "3"}]}})")), std::runtime_error);
}

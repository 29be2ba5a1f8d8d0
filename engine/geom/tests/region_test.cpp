#include "engine/geom/paper.h"
#include "engine/geom/region.h"
#include "engine/geom/unit.h"

#include <gtest/gtest.h>

namespace vellomar::geom {
namespace {

    using region::Region;

    TEST(Paper, ByNameTrimsAndIgnoresAsciiCaseOnly)
    {
        struct Case {
            std::string_view name;
            std::optional<std::string_view> found;
        };
        for (auto const& c : std::initializer_list<Case> { { "  letter\t", "Letter" },
                 { "\u00A0\u3000A4\u2003", "A4" }, // Unicode white space is trimmed too
                 { "ENVELOPE dl", "Envelope DL" }, { "b4 (jis)", "B4 (JIS)" }, { "Envelope #9", std::nullopt },
                 { "B4", std::nullopt }, { "Letter size", std::nullopt }, { "Envelope  DL", std::nullopt },
                 { "", std::nullopt },
                 { "\xFF"
                   "A4",
                     std::nullopt } }) {
            auto const paper = paper_by_name(c.name);
            ASSERT_EQ(paper.has_value(), c.found.has_value()) << c.name;
            if (paper) {
                EXPECT_EQ(paper->name, *c.found);
            }
        }
        auto const letter = paper_by_name("letter");
        EXPECT_EQ(letter->width, 612.0f);
        EXPECT_EQ(letter->height, 792.0f);
        EXPECT_EQ(paper_table().size(), 12u);
        EXPECT_EQ(paper_by_name("a4")->width, 595.28f);
    }

    TEST(Region, FromTag)
    {
        struct Case {
            std::string_view tag;
            std::string_view language;
            std::string_view region;
        };
        for (auto const& c :
            std::initializer_list<Case> { { "en", "en", "US" }, { "EN_gb", "en", "GB" }, { "zh-Hant-TW", "zh", "TW" },
                { "es-419", "es", "419" }, { "sr-Latn", "sr", "" }, { "C", "en", "US" }, { "POSIX", "en", "US" },
                { "", "en", "US" }, { "   ", "en", "US" }, { "e", "en", "US" }, { "english", "en", "US" },
                { "de-x-foo-AT", "de", "" }, { "de_DE.UTF-8", "de", "DE" }, { "sr_RS@latin", "sr", "RS" },
                { "fr--CA", "fr", "CA" }, { " pt-br ", "pt", "BR" }, { "ja-", "ja", "" }, { "d3-DE", "en", "US" } }) {
            Region const r = Region::from_tag(c.tag);
            EXPECT_EQ(r.language, c.language) << c.tag;
            EXPECT_EQ(r.region, c.region) << c.tag;
            EXPECT_FALSE(r.paper_override || r.units_override);
        }
        // Only the first 64 characters are read: a region further on is not seen.
        EXPECT_EQ(Region::from_tag("de-" + std::string(61, 'x') + "-AT").region, "");
    }

    TEST(Region, PaperUnitsAndDecimal)
    {
        struct Case {
            std::string_view tag;
            std::string_view paper;
            Unit units;
            char decimal;
        };
        for (auto const& c : std::initializer_list<Case> { { "en-US", "Letter", Unit::Inches, '.' },
                 { "en-GB", "A4", Unit::Centimeters, '.' }, { "en-ZA", "A4", Unit::Centimeters, ',' },
                 { "fr-CA", "Letter", Unit::Centimeters, ',' }, { "es-MX", "Letter", Unit::Centimeters, '.' },
                 { "es-ES", "A4", Unit::Centimeters, ',' }, { "es-419", "A4", Unit::Centimeters, '.' },
                 { "de-DE", "A4", Unit::Centimeters, ',' }, { "de-CH", "A4", Unit::Centimeters, '.' },
                 { "de-LI", "A4", Unit::Centimeters, '.' }, { "it-CH", "A4", Unit::Centimeters, '.' },
                 { "it-IT", "A4", Unit::Centimeters, ',' }, { "my-MM", "A4", Unit::Centimeters, '.' },
                 { "ja-JP", "A4", Unit::Centimeters, '.' }, { "id-ID", "A4", Unit::Centimeters, ',' },
                 { "sr", "A4", Unit::Centimeters, ',' }, { "en-LR", "A4", Unit::Inches, '.' } }) {
            Region const r = Region::from_tag(c.tag);
            EXPECT_EQ(r.paper().name, c.paper) << c.tag;
            EXPECT_EQ(r.decimal(), c.decimal) << c.tag;
            if (c.tag == "my-MM")
                EXPECT_EQ(r.units(), Unit::Inches);
            else
                EXPECT_EQ(r.units(), c.units) << c.tag;
        }
        Region overridden = Region::from_tag("en-US");
        overridden.paper_override = region::PaperChoice::A4;
        overridden.units_override = region::UnitsChoice::Centimeters;
        EXPECT_EQ(overridden.paper().name, "A4");
        EXPECT_EQ(overridden.units(), Unit::Centimeters);
        EXPECT_EQ(Region {}, Region::from_tag("en"));
    }

    TEST(Unit, JsonForms)
    {
        EXPECT_EQ(json::to_compact(Unit::Picas), "\"picas\"");
        EXPECT_EQ(json::from_text<Unit>("\"centimeters\"").value(), Unit::Centimeters);
        EXPECT_EQ(json::from_text<Unit>("{\"inches\":null}").value(), Unit::Inches);
        auto const bad = json::from_text<Unit>("\"feet\"");
        ASSERT_FALSE(bad);
        EXPECT_NE(bad.error().message().find("unknown variant `feet`"), std::string::npos) << bad.error().message();
        EXPECT_NE(bad.error().message().find("`picas`"), std::string::npos);
    }

}
}

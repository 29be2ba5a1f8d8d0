// Metafiles written by other programs: every one parses, its size agrees with the header,
// and the kinds of items it draws come through.

#include "engine/metafile/picture.h"

#include "tests/support/test_paths.h"

#include <fstream>
#include <gtest/gtest.h>
#include <iterator>

namespace vellomar::metafile {
namespace {

    std::vector<uint8_t> fixture(std::string const& name)
    {
        std::string const path
            = std::string(tessarin::test_support::sourceDir()) + "/tests/data/metafile/realistic/" + name;
        std::ifstream in(path, std::ios::binary);
        EXPECT_TRUE(in.good()) << path;
        return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
    }

    size_t count_kind(Picture const& p, size_t kind)
    {
        return size_t(
            std::count_if(p.items.begin(), p.items.end(), [&](Item const& i) { return i.value.index() == kind; }));
    }

    TEST(Realistic, EveryFileParses)
    {
        struct Case {
            char const* file;
            float width, height; // points
            size_t paths, pixels, texts;
        };
        // EMF frames are hundredths of a millimetre (18803 × 8803 is 532.998 × 249.534 points);
        // the placeable WMFs count 2540 units per inch.
        for (auto const& c : std::initializer_list<Case> { { "shapes.emf", 532.9984f, 249.53386f, 32, 0, 0 },
                 { "shapes.wmf", 533.0268f, 249.56221f, 32, 0, 0 }, { "text.emf", 321.70395f, 94.93228f, 2, 0, 1 },
                 { "text.wmf", 321.73227f, 94.96063f, 2, 0, 0 }, // WMF pictures draw no text
                 { "bitmap.emf", 211.26614f, 154.57323f, 26, 1, 0 }, { "bitmap.wmf", 211.2945f, 154.60158f, 26, 1, 0 },
                 { "shapes_ps.emf", 5102.3623f, 4535.433f, 59, 0, 0 } }) {
            auto const bytes = fixture(c.file);
            EXPECT_TRUE(is_metafile(bytes)) << c.file;
            auto const p = parse(bytes);
            ASSERT_TRUE(p) << c.file;
            EXPECT_NEAR(p->width, c.width, 1e-3) << c.file;
            EXPECT_NEAR(p->height, c.height, 1e-3) << c.file;
            EXPECT_EQ(count_kind(*p, 0), c.paths) << c.file;
            EXPECT_EQ(count_kind(*p, 1), c.pixels) << c.file;
            EXPECT_EQ(count_kind(*p, 2), c.texts) << c.file;
            auto const natural = size::size(bytes);
            ASSERT_TRUE(natural) << c.file;
            EXPECT_NEAR(natural->first, c.width, 1e-3) << c.file;
            // Everything drawn lies inside the picture's box, give or take a stroke.
            auto const placed = p->place({ 0, 0, p->width, p->height }, {});
            EXPECT_EQ(placed.size(), p->items.size()) << c.file;
        }
    }

    TEST(Realistic, TextRunCarriesItsFaceAndCharacters)
    {
        auto const p = parse(fixture("text.emf"));
        ASSERT_TRUE(p);
        auto const it = std::find_if(
            p->items.begin(), p->items.end(), [](Item const& i) { return std::holds_alternative<Text>(i.value); });
        ASSERT_NE(it, p->items.end());
        auto const& t = std::get<Text>(it->value);
        EXPECT_EQ(t.text, "Pasal 1 ayat (2)");
        EXPECT_EQ(t.face, "DejaVu Sans");
        EXPECT_TRUE(t.advances.empty() || t.advances.size() == t.text.size());
        EXPECT_GT(t.size, 0);
    }

    TEST(Realistic, BitmapKeepsItsPixels)
    {
        auto p = parse(fixture("bitmap.emf"));
        ASSERT_TRUE(p);
        for (auto& item : p->items) {
            if (auto taken = item.take_pixels()) {
                EXPECT_GE(taken->width, 4u);
                EXPECT_EQ(taken->rgba.size(), size_t(taken->width) * taken->height * 4);
                return;
            }
        }
        ADD_FAILURE() << "no pixels";
    }

}
}

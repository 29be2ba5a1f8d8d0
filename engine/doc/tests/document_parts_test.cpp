// Part ids, part creation, sections and custom properties.

#include "document_test_util.h"

#include "engine/doc/root/perm_range.h"
#include "engine/doc/section/section_defaults.h"

#include <gtest/gtest.h>

namespace vellomar::doc {
namespace {

    using testing::para;
    using testing::path;

    TEST(PartIds, FreeId)
    {
        constexpr uint32_t kMax = UINT32_MAX;
        struct Case {
            std::vector<uint32_t> ids;
            uint32_t start;
            std::optional<uint32_t> expected;
        };
        Case const cases[] = {
            { {}, 1, 1 },
            { {}, 0, 0 },
            { { 1, 5 }, 1, 6 }, // gaps below the largest are not reused
            { { 1, 2, 7 }, 1, 8 },
            { { 1, 2 }, 9, 9 }, // never below the start
            { { 1, 2, kMax }, 1, 3 }, // only with the largest id taken are gaps searched
            { { 1, kMax }, 1, 2 },
            { { kMax }, 0, 0 },
            { { 0, 1, kMax, 3, 2 }, 0, 4 },
            { { kMax - 1, kMax }, kMax - 1, std::nullopt },
        };
        for (auto const& c : cases) {
            std::map<uint32_t, int> map;
            for (uint32_t id : c.ids)
                map[id] = 0;
            EXPECT_EQ(parts::free_id(map, c.start), c.expected) << ::testing::PrintToString(c.ids);
        }
    }

    TEST(PartIds, AddPartAllocatesAndFillsEmptyStories)
    {
        Document doc;
        EXPECT_EQ(doc.add_part(PartKind::Header, {}), 1u);
        EXPECT_EQ(doc.add_part(PartKind::Footnote, { para("note"), para("more") }), 2u);
        doc.parts.emplace(7, Part { PartKind::Comment, { para("c") }, {} });
        EXPECT_EQ(doc.add_part(PartKind::Footer, {}), 8u);
        doc.parts.erase(8);
        doc.parts.erase(7);
        EXPECT_EQ(doc.add_part(PartKind::Footer, {}), 3u);

        Part const& header = doc.parts.at(1);
        EXPECT_EQ(header.kind, PartKind::Header);
        ASSERT_EQ(header.blocks.size(), 1u);
        EXPECT_EQ(header.blocks[0]->para()->text, "");
        EXPECT_TRUE(header.body.is_default());
        EXPECT_EQ(doc.parts.at(2).blocks.size(), 2u);
    }

    TEST(TextBodySettings, DefaultAndInsets)
    {
        TextBody body;
        EXPECT_TRUE(body.is_default());
        EXPECT_EQ(body.insets_pt(), (std::array<float, 4> { 7.2f, 3.6f, 7.2f, 3.6f }));
        body.inset = std::array<uint32_t, 4> { 91440, 45720, 0, UINT32_MAX };
        EXPECT_FALSE(body.is_default());
        auto pt = body.insets_pt();
        EXPECT_FLOAT_EQ(pt[0], 7.2f);
        EXPECT_FLOAT_EQ(pt[1], 3.6f);
        EXPECT_FLOAT_EQ(pt[2], 0.0f);
        EXPECT_FLOAT_EQ(pt[3], 1584.0f);
        for (auto change : std::vector<std::function<void(TextBody&)>> {
                 [](TextBody& b) { b.vert = TextVert::Vert; },
                 [](TextBody& b) { b.anchor = VAlign::Bottom; },
                 [](TextBody& b) { b.next = 3; },
                 [](TextBody& b) { b.autoFit = true; },
                 [](TextBody& b) {
                     b.autoColor = Rgb { 1, 2, 3 };
                 },
             }) {
            TextBody b;
            change(b);
            EXPECT_FALSE(b.is_default());
        }
    }

    Paragraph with_section(std::string text, SectionProps props)
    {
        Paragraph p = Paragraph::with_text(text, CharProps {});
        p.section = std::move(props);
        return p;
    }

    SectionProps marked(int n)
    {
        SectionProps s = new_document_section();
        s.gutter = float(n); // marks the section
        return s;
    }

    TEST(Sections, ListingAndLookup)
    {
        Document doc;
        EXPECT_EQ(doc.sections().size(), 1u);
        EXPECT_EQ(doc.sections()[0].last, 0u);
        EXPECT_EQ(doc.sections()[0].props, &doc.lastSection);
        EXPECT_EQ(doc.section_index_of(5), 0u);

        doc.body = { para("0"), para("1"), para("2"), para_block(with_section("3", marked(3))), para("4"), para("5") };
        auto const list = doc.sections();
        ASSERT_EQ(list.size(), 2u);
        EXPECT_EQ(list[0].last, 3u);
        EXPECT_EQ(list[1].last, 5u);
        EXPECT_EQ(doc.section_index_of(3), 0u);
        EXPECT_EQ(doc.section_index_of(4), 1u);
        EXPECT_EQ(doc.section_index_of(99), 0u);

        for (uint32_t i = 0; i <= 3; ++i)
            EXPECT_EQ(doc.section_mut(i).gutter, 3) << i;
        for (uint32_t i : { 4u, 5u, 60u })
            EXPECT_EQ(&doc.section_mut(i), &doc.lastSection) << i;
    }

    TEST(Sections, SectionMutChangesOnlyThisDocument)
    {
        Document doc;
        doc.body = { para_block(with_section("a", marked(1))), para("b") };
        Document copy = doc;
        doc.section_mut(0).gutter = 9;
        EXPECT_EQ(copy.body[0]->para()->section->gutter, 1);
        EXPECT_EQ(doc.body[0]->para()->section->gutter, 9);
    }

    TEST(Sections, RemovingABreakHandsOnHeaderReferences)
    {
        SectionProps first = marked(1);
        set_header_ref(first, HeaderFooter::Header, HeaderSlot::First, 4);
        set_header_ref(first, HeaderFooter::Footer, HeaderSlot::Default, 5);
        set_header_ref(first, HeaderFooter::Header, HeaderSlot::Default, 6);
        Document doc;
        set_header_ref(doc.lastSection, HeaderFooter::Header, HeaderSlot::Default, 2);
        doc.body = { para_block(with_section("a", first)), para("b"), para("c") };
        Document const before = doc;

        EXPECT_FALSE(doc.remove_section_break(1)); // no break there
        EXPECT_FALSE(doc.remove_section_break(7)); // past the body
        EXPECT_TRUE(doc.remove_section_break(0));
        EXPECT_FALSE(doc.body[0]->para()->section);
        EXPECT_EQ(header_ref(doc.lastSection, HeaderFooter::Header, HeaderSlot::First), 4u);
        EXPECT_EQ(header_ref(doc.lastSection, HeaderFooter::Footer, HeaderSlot::Default), 5u);
        EXPECT_EQ(header_ref(doc.lastSection, HeaderFooter::Header, HeaderSlot::Default), 2u); // kept its own
        EXPECT_EQ(doc.lastSection.gutter, 0); // other properties are dropped
        EXPECT_TRUE(before.body[0]->para()->section); // the copy keeps its break

        Document table_doc;
        table_doc.body = { testing::table({ { { para("x") } } }), para("y") };
        EXPECT_FALSE(table_doc.remove_section_break(0));
    }

    TEST(CustomProps, LookupSetAndRemoveIgnoreAsciiCase)
    {
        Document doc;
        doc.customProps = {
            { "Title", "lpwstr", "one", "link", true },
            { "other", "i4", "5", std::nullopt, false },
            { "TITLE", "lpwstr", "two", std::nullopt, false },
            { "\xC3\x89t\xC3\xA9", "lpwstr", "summer", std::nullopt, false },
        };
        EXPECT_EQ(doc.custom_prop("title"), "one");
        EXPECT_EQ(doc.custom_prop("OTHER"), "5");
        EXPECT_EQ(doc.custom_prop("\xC3\xA9t\xC3\xA9"), std::nullopt); // only ASCII letters fold
        EXPECT_EQ(doc.custom_prop("missing"), std::nullopt);

        doc.set_custom_prop("tItLe", "three");
        EXPECT_EQ(doc.customProps[0].name, "Title");
        EXPECT_EQ(doc.customProps[0].value, "three");
        EXPECT_EQ(doc.customProps[0].linkTarget, "link");
        EXPECT_TRUE(doc.customProps[0].odfUserField);
        doc.set_custom_prop("other", "text");
        EXPECT_EQ(doc.customProps[1].kind, "lpwstr");
        doc.set_custom_prop("New", "v");
        EXPECT_EQ(doc.customProps.back(), (CustomProp { "New", "lpwstr", "v", std::nullopt, false }));

        EXPECT_TRUE(doc.remove_custom_prop("title"));
        ASSERT_EQ(doc.customProps.size(), 3u);
        EXPECT_EQ(doc.customProps[0].name, "other");
        EXPECT_EQ(doc.customProps[2].name, "New");
        EXPECT_FALSE(doc.remove_custom_prop("title"));
        EXPECT_EQ(doc.customProps.size(), 3u);
    }

    TEST(PermRanges, EveryoneIgnoresAsciiCaseOnly)
    {
        struct Case {
            std::string group;
            bool everyone;
        };
        Case const cases[] = {
            { "everyone", true },
            { "EVERYONE", true },
            { "EveryOne", true },
            { "everyone ", false },
            { "", false },
            { "editors", false },
            { "every", false },
        };
        for (auto const& c : cases) {
            PermRange range;
            range.group = c.group;
            EXPECT_EQ(range.everyone(), c.everyone) << c.group;
        }
    }

}
}

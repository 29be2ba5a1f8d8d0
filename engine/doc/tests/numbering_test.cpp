#include "engine/doc/styles/numbering_json.h"
#include "json_test_util.h"

#include <cmath>
#include <gtest/gtest.h>

namespace vellomar::doc {
namespace {

    using namespace doc::testing;

    Level level_starting(uint32_t start, NumFormat format = NumFormat::Decimal)
    {
        Level l;
        l.start = start;
        l.format = format;
        return l;
    }

    std::vector<Level> nine_levels()
    {
        std::vector<Level> levels;
        for (uint32_t i = 0; i < 9; ++i)
            levels.push_back(level_starting(i + 1));
        return levels;
    }

    AbstractNum abstract_num(uint32_t id, std::vector<Level> levels = {})
    {
        AbstractNum a;
        a.id = id;
        a.levels = std::move(levels);
        return a;
    }

    Numbering with_num_ids(std::initializer_list<uint32_t> ids)
    {
        Numbering n;
        for (uint32_t id : ids)
            n.nums.push_back(Num { id, 0, {}, {} });
        return n;
    }

    Numbering with_abstract_ids(std::initializer_list<uint32_t> ids)
    {
        Numbering n;
        for (uint32_t id : ids)
            n.abstracts.push_back(abstract_num(id));
        return n;
    }

    TEST(Numbering, AddLevelsAllocatesIds)
    {
        Numbering n;
        auto first = n.try_add_levels(std::nullopt, nine_levels());
        ASSERT_TRUE(first);
        EXPECT_EQ(*first, 1u);
        ASSERT_EQ(n.abstracts.size(), 1u);
        EXPECT_EQ(n.abstracts[0].id, 0u);
        EXPECT_EQ(n.abstracts[0].levels.size(), 9u);
        EXPECT_EQ(n.nums[0], (Num { 1, 0, {}, {} }));
        EXPECT_EQ(n.try_add_levels("Named", {}), 2u);
        EXPECT_EQ(n.abstracts[1].id, 1u);
        EXPECT_EQ(n.abstracts[1].name, "Named");
        EXPECT_EQ(n.nums[1].abstractId, 1u);
    }

    TEST(Numbering, FreeIdsFollowTheHighestInUse)
    {
        struct Case {
            std::initializer_list<uint32_t> ids;
            std::optional<uint32_t> num_id;
            std::optional<uint32_t> abstract_id;
        };
        Case const cases[] = {
            { {}, 1, 0 },
            { { 1, 5 }, 6, 6 },
            { { 0, 7 }, 8, 8 },
            { { 4294967295u, 1, 2, 3 }, 4, 0 },
            { { 0, 4294967295u }, 1, 1 },
        };
        for (auto const& c : cases) {
            EXPECT_EQ(with_num_ids(c.ids).free_num_id(), c.num_id);
            EXPECT_EQ(with_abstract_ids(c.ids).free_abstract_id(), c.abstract_id);
        }
    }

    TEST(Numbering, LevelLookups)
    {
        Numbering n;
        n.abstracts.push_back(abstract_num(3, nine_levels()));
        n.abstracts[0].levels[4].format = NumFormat::None;
        n.nums.push_back(Num { 1, 3, {}, { { 2, level_starting(5, NumFormat::LowerRoman) } } });
        n.nums.push_back(Num { 1, 9, {}, {} }); // a second instance 1 never counts
        n.nums.push_back(Num { 2, 99, {}, { { 0, level_starting(7) } } });

        EXPECT_EQ(n.num(1), &n.nums[0]);
        EXPECT_EQ(n.num(5), nullptr);
        EXPECT_EQ(n.abstract_of(1), &n.abstracts[0]);
        EXPECT_EQ(n.abstract_of(2), nullptr);
        EXPECT_EQ(n.abstract_of(5), nullptr);

        ASSERT_TRUE(n.level(1, 2));
        EXPECT_EQ(n.level(1, 2)->format, NumFormat::LowerRoman);
        EXPECT_EQ(n.level(1, 3)->start, 4u);
        EXPECT_EQ(n.level(1, 12), nullptr);
        EXPECT_EQ(n.level(5, 0), nullptr);
        // A missing definition leaves only the overrides.
        EXPECT_EQ(n.level(2, 0)->start, 7u);
        EXPECT_EQ(n.level(2, 1), nullptr);

        EXPECT_TRUE(n.shows_label(1, 0));
        EXPECT_FALSE(n.shows_label(1, 4)); // format none; the level is still there
        EXPECT_EQ(n.level(1, 4)->text, "%1.");
        EXPECT_TRUE(n.shows_label(1, 12)); // answers for level 8
        EXPECT_FALSE(n.shows_label(2, 0)); // no definition, even with an override
        EXPECT_FALSE(n.shows_label(5, 0));
    }

    TEST(Numbering, RestartNumbersAfresh)
    {
        Numbering n;
        n.abstracts.push_back(abstract_num(0, nine_levels()));
        std::vector<std::pair<uint8_t, Level>> overrides { { 2, level_starting(5) } };
        n.nums.push_back(Num { 1, 0, { { 0, 40 } }, overrides });
        Num const old = n.nums[0];

        auto id = n.restart(1);
        ASSERT_EQ(id, 2u);
        ASSERT_EQ(n.nums.size(), 2u);
        EXPECT_EQ(n.nums[0], old);
        Num const& fresh = n.nums[1];
        EXPECT_EQ(fresh.abstractId, 0u);
        EXPECT_EQ(fresh.levelOverrides, overrides);
        ASSERT_EQ(fresh.startOverrides.size(), 9u);
        for (uint8_t i = 0; i < 9; ++i)
            EXPECT_EQ(fresh.startOverrides[i], (std::pair<uint8_t, uint32_t>(i, i == 2 ? 5 : i + 1)));

        EXPECT_EQ(n.restart(77), std::nullopt);
        EXPECT_EQ(n.nums.size(), 2u);
    }

    TEST(Numbering, EqualityComparesEveryLevelField)
    {
        Num a { 1, 0, {}, { { 0, Level {} } } };
        Num b = a;
        b.levelOverrides[0].second.indent = 40;
        EXPECT_NE(a, b);
        std::vector<Num> list { a };
        EXPECT_NE(std::find(list.begin(), list.end(), a), list.end());
        EXPECT_EQ(std::find(list.begin(), list.end(), b), list.end());
        Level nan;
        nan.indent = NAN;
        EXPECT_NE(nan, nan);
    }

    // ---- JSON ----

    TEST(NumberingJson, WritesKeysInOrderWithOmissions)
    {
        EXPECT_EQ(json::to_compact(Numbering {}), R"({"abstracts":[],"nums":[]})");
        EXPECT_EQ(json::to_compact(Level {}),
            R"({"start":1,"format":"decimal","text":"%1.","align":"left","indent":36.0,"hanging":18.0,)"
            R"("suffix":"tab","chr":{},"restart":true,"legal":false,"style":null})");
        Level set;
        set.restartAfter = 2;
        set.tab = 36;
        set.style = "ListParagraph";
        EXPECT_EQ(json::to_compact(set),
            R"({"start":1,"format":"decimal","text":"%1.","align":"left","indent":36.0,"hanging":18.0,)"
            R"("suffix":"tab","chr":{},"restart":true,"restartAfter":2,"tab":36.0,"legal":false,)"
            R"("style":"ListParagraph"})");

        Numbering n;
        ASSERT_TRUE(n.try_add_levels(std::nullopt, {}));
        EXPECT_EQ(json::to_compact(n.abstracts[0]), R"({"id":0,"name":null,"levels":[]})");
        EXPECT_EQ(json::to_compact(n.nums[0]), R"({"id":1,"abstractId":0,"startOverrides":[]})");
        n.abstracts[0].nsid = "1A2B";
        n.abstracts[0].tmpl = "0409";
        n.abstracts[0].multi_level_type = "hybridMultilevel";
        EXPECT_EQ(json::to_compact(n.abstracts[0]),
            R"({"id":0,"name":null,"levels":[],"nsid":"1A2B","tmpl":"0409","multi_level_type":"hybridMultilevel"})");
        Num restarted { 2, 0, { { 0, 1 } }, { { 1, Level {} } } };
        std::string_view const head = R"({"id":2,"abstractId":0,"startOverrides":[[0,1]],"levelOverrides":[[1,{"st)";
        EXPECT_EQ(json::to_compact(restarted).substr(0, head.size()), head);
        for (auto const& value : { n, Numbering { {}, { restarted } } })
            EXPECT_EQ(json::count(value), json::to_compact(value).size());
    }

    TEST(NumberingJson, NonFiniteLengthsStillReadBack)
    {
        Level l;
        l.indent = INFINITY;
        l.hanging = NAN;
        l.tab = -INFINITY;
        auto back = json::from_text<Level>(json::to_compact(l));
        ASSERT_TRUE(back) << back.error().message();
        EXPECT_EQ(back->indent, FLT_MAX);
        EXPECT_EQ(back->hanging, 0);
        EXPECT_EQ(back->tab, -FLT_MAX);
    }

    TEST(NumberingJson, ReadsObjectsAndPositionalArrays)
    {
        Level five;
        five.start = 5;
        Level spaced;
        spaced.suffix = LevelSuffix::Space;
        for (Input input : kAllInputs) {
            SCOPED_TRACE(input_name(input));
            EXPECT_EQ(read_as<Level>(input, "{}"), Level {});
            EXPECT_EQ(read_as<Level>(input, "[5]"), five);
            EXPECT_EQ(read_as<Level>(input, R"({"suffix":{"space":null}})"), spaced);
            EXPECT_EQ(read_as<Level>(input, R"({"format":"bullet","text":"x"})")->format, NumFormat::Bullet);
            EXPECT_EQ(read_as<AbstractNum>(input, R"({"w":[1,{"x":2}],"id":4})"), (abstract_num(4)));
            EXPECT_EQ(read_as<Num>(input, R"({"levelOverrides":[[2,{}]]})")->levelOverrides,
                (std::vector<std::pair<uint8_t, Level>> { { 2, Level {} } }));
            EXPECT_EQ(read_as<Num>(input, R"([3,1,[[0,9]]])"), (Num { 3, 1, { { 0, 9 } }, {} }));
            EXPECT_EQ(read_as<Numbering>(input, "{}"), Numbering {});
            EXPECT_EQ(read_as<AbstractNum>(input, R"({"name":null,"tab":1})")->name, std::nullopt);
        }
    }

    TEST(NumberingJson, RefusesWithTheReadersTexts)
    {
        struct Case {
            std::string_view text;
            std::string error;
        };
        std::string const fourteen = "[1,\"decimal\",\"%1.\",\"left\",36,18,\"tab\",{},true,null,null,false,null,1]";
        for (Input input : kAllInputs) {
            SCOPED_TRACE(input_name(input));
            EXPECT_EQ(error_of<Level>(input, R"({"suffix":"Tab"})"),
                "unknown variant `Tab`, expected one of `tab`, `space`, `nothing`");
            EXPECT_EQ(
                error_of<Num>(input, R"({"levelOverrides":[[2]]})"), "invalid length 1, expected a tuple of size 2");
            EXPECT_EQ(
                error_of<Num>(input, R"({"levelOverrides":[[256,{}]]})"), "invalid value: integer `256`, expected u8");
            EXPECT_EQ(error_of<Num>(input, R"({"startOverrides":[5]})"),
                "invalid type: integer `5`, expected a tuple of size 2");
            EXPECT_EQ(error_of<Num>(input, R"("x")"), "invalid type: string \"x\", expected struct Num");
            EXPECT_EQ(error_of<Level>(input, R"({"indent":null})"), "invalid type: null, expected f32");
            EXPECT_EQ(error_of<Level>(input, R"({"restart":1})"), "invalid type: integer `1`, expected a boolean");
            EXPECT_EQ(error_of<AbstractNum>(input, R"({"levels":{}})"), "invalid type: map, expected a sequence");
            EXPECT_EQ(error_of<Numbering>(input, "true"), "invalid type: boolean `true`, expected struct Numbering");
            EXPECT_NE(error_of<Level>(input, fourteen), "");
            EXPECT_NE(error_of<Num>(input, R"({"startOverrides":[[0,1,2]]})"), "");
        }
        EXPECT_EQ(error_of<Level>(Input::Text, fourteen), "trailing characters");
        EXPECT_EQ(error_of<Num>(Input::Text, R"({"startOverrides":[[0,1,2]]})"), "trailing characters");
        EXPECT_EQ(error_of<AbstractNum>(Input::Text, R"({"id":1,"id":2})"), "duplicate field `id`");
    }

    TEST(NumberingJson, NineLevelListPrettyForm)
    {
        Numbering n;
        std::vector<Level> levels = nine_levels();
        levels[0].format = NumFormat::Bullet;
        levels[0].text = "\u2022";
        levels[0].chr.font = "Symbol";
        levels[1].tab = 54.5f;
        levels[2].restartAfter = 1;
        ASSERT_TRUE(n.try_add_levels("Bullets", levels));
        std::string const pretty = json::to_pretty(n);
        auto back = json::from_text<Numbering>(pretty);
        ASSERT_TRUE(back);
        EXPECT_EQ(*back, n);
        EXPECT_EQ(json::to_compact(*back), json::to_compact(n));
        std::string_view const head = R"({
  "abstracts": [
    {
      "id": 0,
      "name": "Bullets",
      "levels": [
        {
          "start": 1,
          "format": "bullet",
          "text": "•",
          "align": "left",
          "indent": 36.0,
          "hanging": 18.0,
          "suffix": "tab",
          "chr": {
            "font": "Symbol"
          },
          "restart": true,
          "legal": false,
          "style": null
        },
        {
          "start": 2,
          "format": "decimal",
          "text": "%1.",
          "align": "left",
          "indent": 36.0,
          "hanging": 18.0,
          "suffix": "tab",
          "chr": {},
          "restart": true,
          "tab": 54.5,
          "legal": false,)";
        EXPECT_EQ(pretty.substr(0, head.size()), head);
        std::string_view const tail = R"(          "style": null
        }
      ]
    }
  ],
  "nums": [
    {
      "id": 1,
      "abstractId": 0,
      "startOverrides": []
    }
  ]
})";
        ASSERT_GT(pretty.size(), tail.size());
        EXPECT_EQ(pretty.substr(pretty.size() - tail.size()), tail);
    }

}
}

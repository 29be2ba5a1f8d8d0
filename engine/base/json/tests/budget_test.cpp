// The memory budget of a read: texts whose values would take far more memory than the text
// are refused, wherever the values are built; ordinary texts of the same size are not.

#include "engine/base/json/json.h"
#include "engine/base/limits.h"
#include "engine/base/try.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

using namespace vellomar::json;
namespace limits = vellomar::base::limits;

namespace budget_sample {

// About 400 bytes in memory, read from {} or [].
struct Wide {
    std::optional<std::string> a, b, c, d, e, f, g, h, i, j;
};
inline constexpr auto wide_json = record<Wide>("Wide", defaults, field("a", &Wide::a), field("b", &Wide::b),
    field("c", &Wide::c), field("d", &Wide::d), field("e", &Wide::e), field("f", &Wide::f), field("g", &Wide::g),
    field("h", &Wide::h), field("i", &Wide::i), field("j", &Wide::j));
constexpr auto const& json_record(Wide const*) { return wide_json; }

// A pointer in a list, the record it owns held apart.
struct Holder {
    std::unique_ptr<Wide> wide;
};
inline constexpr auto holder_json = record<Holder>("Holder", defaults, field("wide", &Holder::wide));
constexpr auto const& json_record(Holder const*) { return holder_json; }

struct Marks {
    std::vector<uint32_t> marks;
};
inline constexpr auto marks_json = record<Marks>("Marks", defaults, field("marks", &Marks::marks));
constexpr auto const& json_record(Marks const*) { return marks_json; }

using Inner = std::variant<Marks>;
inline constexpr auto inner_json = tagged_union<Inner>("Inner", "kind", alternative<Marks>("marks"));
constexpr auto const& json_union(Inner const*) { return inner_json; }

// A union whose members hold unions again: the inner ones are buffered a second time.
struct Group {
    std::vector<Inner> items;
};
inline constexpr auto group_json = record<Group>("Group", defaults, field("items", &Group::items));
constexpr auto const& json_record(Group const*) { return group_json; }

using Outer = std::variant<Group>;
inline constexpr auto outer_json = tagged_union<Outer>("Outer", "kind", alternative<Group>("group"));
constexpr auto const& json_union(Outer const*) { return outer_json; }

}

namespace {

using namespace budget_sample;

// `count` copies of `item` separated by commas, between `head` and `tail`.
std::string repeated(std::string_view head, std::string_view item, size_t count, std::string_view tail)
{
    std::string out(head);
    out.reserve(head.size() + count * (item.size() + 1) + tail.size());
    for (size_t i = 0; i < count; ++i) {
        if (i)
            out += ',';
        out += item;
    }
    out += tail;
    return out;
}

template <class T> std::function<Result<void>(std::string_view)> reader()
{
    return [](std::string_view text) -> Result<void> {
        auto r = TRY(from_text<T>(text));
        return {};
    };
}

std::string refusal_text(size_t text_bytes)
{
    uint64_t const limit
        = std::min(std::max<uint64_t>(text_bytes * limits::kJsonReadBytesPerTextByte, limits::kJsonReadBytesFloor),
            ReadBudget::ceiling());
    return "memory limit exceeded: " + std::to_string(text_bytes) + " bytes of text may build at most "
        + std::to_string(limit) + " bytes of values";
}

struct Case {
    char const* what;
    std::string text;
    std::function<Result<void>(std::string_view)> read;
};

// About 200 KB each, so the budget (64 bytes per byte of text) is well above its floor.
constexpr size_t kItems = 50'000;

TEST(ReadBudget, RefusesTextsThatBuildFarMoreThanTheirSize)
{
    Case const cases[] = {
        { "records in a list", repeated("[", "{}", kItems * 2, "]"), reader<std::vector<Wide>>() },
        { "records owned through pointers", repeated("[", "[{}]", kItems, "]"), reader<std::vector<Holder>>() },
        // Buffered by the union: 128 bytes per number besides the 4 the list keeps.
        { "numbers buffered by a union", repeated(R"({"kind":"marks","marks":[)", "0", kItems * 2, "]}"),
            reader<Inner>() },
        // Skipped by the record, but buffered once by each union around it.
        { "content buffered again by an inner union",
            repeated(R"({"kind":"group","items":[{"kind":"marks","skipped":[)", "0", kItems * 2, "]}]}"),
            reader<Outer>() },
    };
    for (auto const& c : cases) {
        auto r = c.read(c.text);
        ASSERT_FALSE(r) << c.what;
        EXPECT_EQ(r.error().text, refusal_text(c.text.size())) << c.what;
        ASSERT_TRUE(r.error().at) << c.what;
        EXPECT_EQ(r.error().at->line, 1u) << c.what;
        // Failures inside buffered content are placed at the end of the buffered value.
        EXPECT_LE(r.error().at->column, c.text.size()) << c.what;
        EXPECT_TRUE(r.error().message().find(" at line 1 column ") != std::string::npos) << c.what;
    }
}

TEST(ReadBudget, AcceptsTextsOfTheSameSizeThatBuildLittle)
{
    Case const cases[] = {
        { "numbers in a list", repeated("[", "0", kItems * 2, "]"), reader<std::vector<uint32_t>>() },
        { "numbers in a record", repeated(R"({"marks":[)", "0", kItems * 2, "]}"), reader<Marks>() },
        { "numbers skipped by a union", repeated(R"({"kind":"marks","marks":[],"skipped":[)", "[]", kItems, "]}"),
            reader<Inner>() },
        // Below the floor, small texts may build more than 64 bytes per byte.
        { "a few records", repeated("[", "{}", 2'000, "]"), reader<std::vector<Wide>>() },
        // Buffered content costs about 100 bytes per element, so its numbers are longer.
        { "buffered content", repeated("[", "100", kItems * 2, "]"),
            [](std::string_view text) -> Result<void> {
                auto r = TRY(parse_content(text));
                return {};
            } },
    };
    for (auto const& c : cases) {
        auto r = c.read(c.text);
        EXPECT_TRUE(r) << c.what << ": " << r.error().message();
    }
}

TEST(ReadBudget, BelongsToOneReadOfText)
{
    // Value trees and buffered content read on their own are already in memory.
    auto content = parse_content(repeated("[", "{}", kItems * 2, "]"));
    ASSERT_TRUE(content);
    EXPECT_TRUE(from_content<std::vector<Wide>>(*content));
    auto tree = parse_tree(repeated("[", "{}", kItems * 2, "]"));
    ASSERT_TRUE(tree);
    EXPECT_TRUE(from_tree<std::vector<Wide>>(*tree));

    auto budget = ReadBudget::for_text(10);
    EXPECT_EQ(budget.limit(), limits::kJsonReadBytesFloor);
    EXPECT_TRUE(budget.take(budget.limit() - 1));
    EXPECT_FALSE(budget.take(2));
    EXPECT_EQ(budget.used(), budget.limit() - 1);
    EXPECT_TRUE(budget.take(1));
    // However long the text, a read builds no more than the ceiling.
    EXPECT_LE(ReadBudget::ceiling(), limits::kJsonReadBytesCeiling);
    EXPECT_GE(ReadBudget::ceiling(), limits::kJsonReadBytesFloor);
    EXPECT_EQ(ReadBudget::for_text(UINT64_MAX).limit(), ReadBudget::ceiling());
    EXPECT_EQ(ReadBudget::for_text(limits::kJsonReadBytesCeiling).limit(), ReadBudget::ceiling());
}

}

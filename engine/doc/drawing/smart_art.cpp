#include "engine/doc/drawing/smart_art.h"

#include "engine/base/utf8.h"
#include "engine/doc/drawing/ascii_case.h"
#include "engine/doc/drawing/scalar_text.h"
#include "engine/doc/white_space.h"

#include <algorithm>
#include <array>

namespace vellomar::doc {

namespace {

    constexpr std::array<std::string_view, 8> layout_labels { "Basic List", "Basic Process", "Basic Cycle", "Hierarchy",
        "Basic Pyramid", "Basic Radial", "Basic Matrix", "Basic Venn" };
    constexpr std::array<std::string_view, 7> colors_labels { "Accent 1", "Accent 2", "Accent 3", "Accent 4",
        "Accent 5", "Accent 6", "Colorful" };

    // The id without White_Space, "-" and "_", wherever they stand.
    std::string squeezed(std::string_view id)
    {
        std::string out;
        ScalarReader reader(id);
        while (!reader.at_end()) {
            char32_t const c = reader.next();
            if (c != U'-' && c != U'_' && !is_white_space(c))
                base::append_utf8(out, c);
        }
        return out;
    }

    std::string without_spaces(std::string_view label)
    {
        std::string out(label);
        std::erase(out, ' ');
        return out;
    }

    template <class E, size_t N>
    std::optional<E> from_table(std::array<std::string_view, N> const& names,
        std::array<std::string_view, N> const& labels, std::string const& wanted)
    {
        for (size_t i = 0; i < N; ++i)
            if (equals_ascii_ci(wanted, names[i]) || equals_ascii_ci(wanted, without_spaces(labels[i])))
                return static_cast<E>(i);
        return std::nullopt;
    }

    std::vector<SmartArtItem> outline(std::initializer_list<std::pair<char const*, uint8_t>> list)
    {
        std::vector<SmartArtItem> out;
        for (auto const& [text, level] : list)
            out.push_back({ text, level, std::nullopt });
        return out;
    }

    // Whether item `i` of a radial diagram has a shape of its own: the centre, and the
    // items around it (top-level items, and items directly under the centre).
    bool radial_own_shape(std::vector<std::optional<size_t>> const& parents, size_t i)
    {
        return i == 0 || !parents[i] || *parents[i] == 0;
    }

}

std::string_view label(SmartArtLayout layout) { return layout_labels[size_t(layout)]; }
std::string_view label(SmartArtColors colors) { return colors_labels[size_t(colors)]; }

std::optional<SmartArtLayout> smart_art_layout_from_id(std::string_view id)
{
    std::string const wanted = squeezed(id);
    if (equals_ascii_ci(wanted, "list"))
        return SmartArtLayout::BasicList;
    return from_table<SmartArtLayout>(EnumNames<SmartArtLayout>::names, layout_labels, wanted);
}

std::optional<SmartArtColors> smart_art_colors_from_id(std::string_view id)
{
    return from_table<SmartArtColors>(EnumNames<SmartArtColors>::names, colors_labels, squeezed(id));
}

SmartArtSpec SmartArtSpec::sample(SmartArtLayout layout)
{
    SmartArtSpec spec;
    spec.layout = layout;
    switch (layout) {
    case SmartArtLayout::BasicList:
        spec.items = outline({ { "Ideas", 0 }, { "Notes", 0 }, { "Drafts", 0 }, { "Edits", 0 }, { "Final", 0 } });
        break;
    case SmartArtLayout::Process:
    case SmartArtLayout::Cycle:
        spec.items = outline({ { "Plan", 0 }, { "Build", 0 }, { "Test", 0 }, { "Ship", 0 } });
        break;
    case SmartArtLayout::Hierarchy:
        spec.items = outline(
            { { "Lead", 0 }, { "Design", 1 }, { "Sketches", 2 }, { "Build", 1 }, { "Code", 2 }, { "Test", 2 } });
        break;
    case SmartArtLayout::Pyramid:
    case SmartArtLayout::Venn:
        spec.items = outline({ { "People", 0 }, { "Process", 0 }, { "Tools", 0 } });
        break;
    case SmartArtLayout::Radial:
        spec.items = outline({ { "Goal", 0 }, { "Plan", 1 }, { "Build", 1 }, { "Test", 1 }, { "Ship", 1 } });
        break;
    case SmartArtLayout::Matrix:
        spec.items = outline({ { "Strengths", 0 }, { "Weaknesses", 0 }, { "Chances", 0 }, { "Risks", 0 } });
        break;
    }
    return spec;
}

void SmartArtSpec::sanitize()
{
    if (items.size() > kMaxItems)
        items.resize(kMaxItems);
    for (size_t i = 0; i < items.size(); ++i) {
        auto& item = items[i];
        item.text = smart_art::clean_text(item.text);
        if (i == 0)
            item.level = 0;
        else
            item.level = std::min({ uint8_t(items[i - 1].level + 1), item.level, kMaxLevel });
    }
}

SmartArtSpec SmartArtSpec::sanitized(SmartArtSpec spec)
{
    spec.sanitize();
    return spec;
}

std::vector<std::optional<size_t>> SmartArtSpec::parents() const
{
    std::vector<std::optional<size_t>> out;
    out.reserve(items.size());
    std::vector<size_t> stack;
    for (size_t i = 0; i < items.size(); ++i) {
        size_t const level = items[i].level;
        if (stack.size() > level)
            stack.resize(level);
        out.push_back(level > 0 && !stack.empty() ? std::optional(stack.back()) : std::nullopt);
        stack.push_back(i);
    }
    return out;
}

std::pair<size_t, size_t> SmartArtSpec::descendants(size_t index) const
{
    if (index >= items.size())
        return { 0, 0 };
    size_t end = index + 1;
    while (end < items.size() && items[end].level > items[index].level)
        ++end;
    return { index + 1, end };
}

std::optional<uint8_t> SmartArtSpec::style_accent(size_t index) const
{
    if (index >= items.size())
        return std::nullopt;
    bool const colorful = colors == SmartArtColors::Colorful;
    uint8_t const accent = uint8_t(size_t(colors) + 1);
    auto cycle = [](size_t n) { return uint8_t(n % 6 + 1); };
    switch (layout) {
    case SmartArtLayout::Hierarchy:
        return colorful ? cycle(index) : accent;
    case SmartArtLayout::Radial: {
        if (index == 0)
            return colorful ? uint8_t(1) : accent;
        auto const up = parents();
        if (!radial_own_shape(up, index))
            return std::nullopt;
        size_t before = 0;
        for (size_t j = 1; j < index; ++j)
            before += radial_own_shape(up, j) ? 1 : 0;
        return colorful ? cycle(before + 1) : accent;
    }
    default: {
        if (items[index].level != 0)
            return std::nullopt;
        size_t const before = size_t(std::count_if(
            items.begin(), items.begin() + ptrdiff_t(index), [](auto const& it) { return it.level == 0; }));
        return colorful ? cycle(before) : accent;
    }
    }
}

namespace smart_art {

    std::string clean_text(std::string_view text)
    {
        constexpr size_t kKeep = 255;
        std::string out;
        ScalarReader reader(text);
        size_t taken = 0;
        bool leading = true;
        while (!reader.at_end() && taken < kKeep) {
            char32_t const c = reader.next();
            if (leading && (is_control(c) || is_white_space(c)))
                continue;
            leading = false;
            base::append_utf8(out, is_control(c) ? U' ' : c);
            ++taken;
        }
        trim_white_space_end(out);
        return out;
    }

}

}

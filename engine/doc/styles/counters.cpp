#include "engine/doc/styles/counters.h"

#include "engine/doc/styles/label_walk.h"
#include "engine/doc/styles/list_kind.h"

#include <algorithm>

namespace vellomar::doc {

namespace {

    uint64_t pair_key(uint32_t id, uint8_t level) { return (uint64_t(id) << 8) | level; }

    uint8_t clamp_level(uint8_t level) { return std::min<uint8_t>(level, 8); }

    // One list instance and its definition, found once per call: the lookups scan the
    // lists, and a label asks for up to nine levels.
    struct ListRef {
        Num const* num = nullptr;
        AbstractNum const* def = nullptr;

        ListRef(Numbering const& numbering, uint32_t num_id)
            : num(numbering.num(num_id))
            , def(num ? numbering.abstract_of(num_id) : nullptr)
        {
        }

        // The effective level: the instance's override, else the definition's level.
        Level const* level(size_t index) const
        {
            if (!num)
                return nullptr;
            for (auto const& [l, value] : num->levelOverrides)
                if (l == index)
                    return &value;
            if (!def || index >= def->levels.size())
                return nullptr;
            return &def->levels[index];
        }

        // The start of a level: its effective level's, else 1.
        uint32_t start_of(size_t index) const
        {
            Level const* l = level(index);
            return l ? l->start : 1;
        }
    };

    std::string render(ListRef const& list, Level const& level, LevelValues const& values, LevelFlagSet const& flags)
    {
        std::string out;
        label_walk::walk(
            level.text, [&](std::string_view piece) { out.append(piece); },
            [&](size_t i) {
                uint32_t const v = flags[i].counted ? values[i] : list.start_of(i);
                Level const* referenced = list.level(i);
                NumFormat format = referenced ? referenced->format : NumFormat::Decimal;
                if (level.legal && format != NumFormat::DecimalZero)
                    format = NumFormat::Decimal;
                out += num_format::format(format, v);
                return out.size() <= kMaxLabelBytes;
            });
        return out;
    }

    std::optional<uint32_t> start_override(Num const& num, uint8_t level)
    {
        for (auto const& [l, start] : num.startOverrides)
            if (l == level)
                return start;
        return std::nullopt;
    }

}

std::string render_label(
    Numbering const& numbering, uint32_t num, Level const& level, LevelValues const& values, LevelFlagSet const& flags)
{
    return render(ListRef(numbering, num), level, values, flags);
}

std::optional<std::pair<std::string, Level>> Counters::next_label(
    Numbering const& numbering, uint32_t num_id, uint8_t given)
{
    ListRef const list(numbering, num_id);
    Num const* num = list.num;
    AbstractNum const* def = list.def;
    if (!num || !def)
        return std::nullopt;
    uint8_t const level = clamp_level(given);
    Level const* found = list.level(level);
    if (!found)
        return std::nullopt;
    Level const e = *found;
    if (e.format == NumFormat::None) {
        labels[pair_key(def->id, level)] = CountedLabel {};
        return std::nullopt;
    }
    LevelValues& c = counts[def->id];
    LevelFlagSet& f = flags[def->id];

    if (met.insert(pair_key(num_id, level)).second) {
        if (auto start = start_override(*num, level)) {
            c[level] = 0;
            f[level] = LevelFlags { start, false };
        }
    }
    // Parents that have not counted show their start, not 0.
    for (uint8_t m = 0; m < level; ++m) {
        if (f[m].counted)
            continue;
        uint32_t v = 0;
        std::optional<uint32_t> over;
        if (met.insert(pair_key(num_id, m)).second)
            over = start_override(*num, m);
        if (over)
            v = *over;
        else if (f[m].pending_start)
            v = *f[m].pending_start;
        else
            v = list.start_of(m);
        c[m] = v;
        f[m] = LevelFlags { std::nullopt, true };
    }
    if (f[level].counted)
        c[level] = c[level] == UINT32_MAX ? UINT32_MAX : c[level] + 1;
    else
        c[level] = f[level].pending_start.value_or(e.start);
    f[level] = LevelFlags { std::nullopt, true };

    for (uint8_t d = level + 1; d <= 8; ++d) {
        Level const* deeper = list.level(d);
        bool const reset = !deeper || (deeper->restart && (!deeper->restartAfter || level < *deeper->restartAfter));
        if (!reset)
            continue;
        c[d] = 0;
        f[d] = LevelFlags {};
        labels.erase(pair_key(def->id, d));
    }

    std::string label;
    std::optional<std::string> recorded;
    if (e.format == NumFormat::Bullet) {
        label = e.text;
    } else {
        label = render(list, e, c, f);
        recorded = label;
    }
    labels[pair_key(def->id, level)] = CountedLabel { template_levels(e.text), std::move(recorded) };
    return std::pair { std::move(label), e };
}

std::optional<std::string> Counters::current_label(Numbering const& numbering, uint32_t num_id, uint8_t given) const
{
    AbstractNum const* def = numbering.num(num_id) ? numbering.abstract_of(num_id) : nullptr;
    if (!def)
        return std::nullopt;
    uint8_t const level = clamp_level(given);
    if (auto it = labels.find(pair_key(def->id, level)); it != labels.end())
        return it->second.label;
    Level const* e = numbering.level(num_id, level);
    if (!e || e->format == NumFormat::Bullet || e->format == NumFormat::None)
        return std::nullopt;
    auto c = counts.find(def->id);
    auto f = flags.find(def->id);
    return render_label(numbering, num_id, *e, c == counts.end() ? LevelValues {} : c->second,
        f == flags.end() ? LevelFlagSet {} : f->second);
}

std::vector<size_t> Counters::current_template_levels(Numbering const& numbering, uint32_t num_id, uint8_t given) const
{
    uint8_t const level = clamp_level(given);
    Num const* num = numbering.num(num_id);
    if (!num)
        return {};
    if (AbstractNum const* def = numbering.abstract_of(num_id)) {
        if (auto it = labels.find(pair_key(def->id, level)); it != labels.end())
            return it->second.referenced;
    }
    Level const* e = numbering.level(num_id, level);
    return e ? template_levels(e->text) : std::vector<size_t> {};
}

std::optional<LevelValues> Counters::values(Numbering const& numbering, uint32_t num_id) const
{
    AbstractNum const* def = numbering.num(num_id) ? numbering.abstract_of(num_id) : nullptr;
    if (!def)
        return std::nullopt;
    auto it = counts.find(def->id);
    return it == counts.end() ? LevelValues {} : it->second;
}

std::optional<std::array<bool, 9>> Counters::started(Numbering const& numbering, uint32_t num_id) const
{
    AbstractNum const* def = numbering.num(num_id) ? numbering.abstract_of(num_id) : nullptr;
    if (!def)
        return std::nullopt;
    std::array<bool, 9> out {};
    for (uint8_t k = 0; k < 9; ++k) {
        auto it = labels.find(pair_key(def->id, k));
        out[k] = it != labels.end() && it->second.label.has_value();
    }
    return out;
}

}

#include "engine/doc/styles/numbering.h"

#include "engine/doc/root/part.h"

#include <algorithm>

namespace vellomar::doc {

namespace {

    // The id allocator of the document model over the ids of a list of records.
    template <class Record> std::optional<uint32_t> free_id_of(std::vector<Record> const& records, uint32_t start)
    {
        if (records.empty())
            return parts::free_id(std::nullopt, {}, start);
        uint32_t largest = 0;
        for (auto const& r : records)
            largest = std::max(largest, r.id);
        if (largest < UINT32_MAX)
            return parts::free_id(largest, {}, start);
        std::vector<uint32_t> ids;
        ids.reserve(records.size());
        for (auto const& r : records)
            ids.push_back(r.id);
        return parts::free_id(largest, std::move(ids), start);
    }

    AbstractNum const* abstract_by_id(std::vector<AbstractNum> const& abstracts, uint32_t id)
    {
        auto it = std::find_if(abstracts.begin(), abstracts.end(), [id](AbstractNum const& a) { return a.id == id; });
        return it == abstracts.end() ? nullptr : &*it;
    }

    Level const* effective_level(Num const& num, AbstractNum const* abstract, uint8_t index)
    {
        for (auto const& [level, value] : num.levelOverrides)
            if (level == index)
                return &value;
        if (!abstract || index >= abstract->levels.size())
            return nullptr;
        return &abstract->levels[index];
    }

}

Num const* Numbering::num(uint32_t id) const
{
    auto it = std::find_if(nums.begin(), nums.end(), [id](Num const& n) { return n.id == id; });
    return it == nums.end() ? nullptr : &*it;
}

AbstractNum const* Numbering::abstract_of(uint32_t num_id) const
{
    Num const* n = num(num_id);
    return n ? abstract_by_id(abstracts, n->abstractId) : nullptr;
}

Level const* Numbering::level(uint32_t num_id, uint8_t index) const
{
    Num const* n = num(num_id);
    if (!n)
        return nullptr;
    return effective_level(*n, abstract_by_id(abstracts, n->abstractId), index);
}

bool Numbering::shows_label(uint32_t num_id, uint8_t index) const
{
    Num const* n = num(num_id);
    if (!n)
        return false;
    AbstractNum const* abstract = abstract_by_id(abstracts, n->abstractId);
    if (!abstract)
        return false;
    Level const* l = effective_level(*n, abstract, std::min<uint8_t>(index, 8));
    return l && l->format != NumFormat::None;
}

std::optional<uint32_t> Numbering::free_num_id() const { return free_id_of(nums, 1); }

std::optional<uint32_t> Numbering::free_abstract_id() const { return free_id_of(abstracts, 0); }

std::expected<uint32_t, DocError> Numbering::try_add_levels(std::optional<std::string> name, std::vector<Level> levels)
{
    auto abstract_id = free_abstract_id();
    auto num_id = free_num_id();
    if (!abstract_id || !num_id)
        return std::unexpected(DocError::other("no free list id"));
    abstracts.push_back(AbstractNum { *abstract_id, std::move(name), std::move(levels), {}, {}, {} });
    nums.push_back(Num { *num_id, *abstract_id, {}, {} });
    return *num_id;
}

std::optional<uint32_t> Numbering::restart(uint32_t num_id)
{
    Num const* old = num(num_id);
    if (!old)
        return std::nullopt;
    auto id = free_num_id();
    if (!id)
        return std::nullopt;
    AbstractNum const* abstract = abstract_by_id(abstracts, old->abstractId);
    size_t const count = abstract ? abstract->levels.size() : 0;
    Num fresh { *id, old->abstractId, {}, old->levelOverrides };
    // Level indexes are one byte, so a definition with more levels than that has nothing
    // an instance could restart beyond them.
    for (size_t i = 0; i < std::min<size_t>(count, 256); ++i)
        if (Level const* l = effective_level(*old, abstract, uint8_t(i)))
            fresh.startOverrides.emplace_back(uint8_t(i), l->start);
    nums.push_back(std::move(fresh));
    return *id;
}

}

#include "engine/doc/root/media.h"

#include <string_view>

namespace vellomar::doc {

namespace {

    // A pointer that refers to `bytes` without owning them, for lookups by content.
    SharedBytes borrowed(Bytes const& bytes) { return SharedBytes(SharedBytes(), &bytes); }

}

size_t BytesHash::operator()(SharedBytes const& b) const noexcept
{
    if (!b)
        return 0;
    return std::hash<std::string_view>()(std::string_view(reinterpret_cast<char const*>(b->data()), b->size()));
}

bool BytesEqual::operator()(SharedBytes const& a, SharedBytes const& b) const noexcept
{
    if (a.get() == b.get())
        return true;
    if (!a || !b)
        return false;
    return *a == *b;
}

std::optional<std::string> MediaIndex::find(ByteStore const& media, Bytes const& bytes) const
{
    if (names.empty())
        return std::nullopt;
    auto it = names.find(borrowed(bytes));
    if (it == names.end())
        return std::nullopt;
    auto stored = media.find(it->second);
    if (stored == media.end() || !stored->second || *stored->second != bytes)
        return std::nullopt;
    return it->second;
}

bool MediaIndex::records(Bytes const& bytes) const { return names.contains(borrowed(bytes)); }

void MediaIndex::rebuild(ByteStore const& media)
{
    names.clear();
    for (auto const& [name, bytes] : media) {
        if (bytes)
            names.insert_or_assign(bytes, name);
    }
    knownCount = media.size();
    nextNumber = 0;
}

}

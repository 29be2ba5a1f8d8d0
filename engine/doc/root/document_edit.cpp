#include "engine/doc/root/document.h"

#include <fmt/format.h>

namespace vellomar::doc {

namespace {

    uint64_t saturating_inc(uint64_t n) { return n == UINT64_MAX ? n : n + 1; }

}

std::expected<uint32_t, DocError> Document::try_add_part(PartKind kind, BlockList blocks)
{
    auto id = parts::free_id(parts, 1);
    if (!id)
        return std::unexpected(DocError::other("no free part id"));
    // Every part the engine creates holds a paragraph a caret can stand in.
    if (blocks.empty())
        blocks.push_back(para_block(Paragraph()));
    parts.insert_or_assign(*id, Part { kind, std::move(blocks), TextBody {} });
    return *id;
}

uint32_t Document::add_part(PartKind kind, BlockList blocks)
{
    auto id = try_add_part(kind, std::move(blocks));
    return id ? *id : 0;
}

std::string Document::add_media(Bytes bytes, std::string_view extension)
{
    if (mediaIndex.knownCount != media.size())
        mediaIndex.rebuild(media);
    if (auto name = mediaIndex.find(media, bytes))
        return *name;
    // The index may be stale: the entry it knows for these bytes was replaced in place.
    if (mediaIndex.records(bytes)) {
        mediaIndex.rebuild(media);
        if (auto name = mediaIndex.find(media, bytes))
            return *name;
    }
    uint64_t number = std::max(mediaIndex.nextNumber, saturating_inc(media.size()));
    std::string name = fmt::format("image{}.{}", number, extension);
    // A number is skipped only when the full name, extension included, is taken. The
    // store cannot hold every number, so the search ends well before the counter would
    // saturate.
    while (media.contains(name) && number != UINT64_MAX) {
        number = saturating_inc(number);
        name = fmt::format("image{}.{}", number, extension);
    }
    auto shared = std::make_shared<Bytes const>(std::move(bytes));
    media.insert_or_assign(name, shared);
    mediaIndex.names.try_emplace(shared, name);
    mediaIndex.knownCount = media.size();
    mediaIndex.nextNumber = saturating_inc(number);
    return name;
}

std::optional<std::string> Document::custom_prop(std::string_view name) const
{
    return find_custom_prop(customProps, name);
}

void Document::set_custom_prop(std::string_view name, std::string_view value)
{
    doc::set_custom_prop(customProps, name, value);
}

bool Document::remove_custom_prop(std::string_view name) { return doc::remove_custom_prop(customProps, name); }

}

#include "app/packages/agent_harness/image_downgrade.h"

#include <algorithm>

namespace tessarin::agent_harness {

namespace {

    bool isImage(ContentBlock const& b) { return std::holds_alternative<ImageContent>(b); }

    bool isPlaceholder(ContentBlock const& b, QLatin1String placeholder)
    {
        auto const* t = std::get_if<TextContent>(&b);
        return t && t->text.view() == placeholder;
    }

    // Replaces runs of images by one placeholder; returns whether anything changed.
    bool replaceImages(ContentList const& in, QLatin1String placeholder, ContentList& out)
    {
        bool changed = false;
        out.clear();
        out.reserve(in.size());
        for (auto const& block : in) {
            if (!isImage(block)) {
                out.push_back(block);
                continue;
            }
            changed = true;
            if (!out.empty() && isPlaceholder(out.back(), placeholder))
                continue;
            out.push_back(TextContent { QString(placeholder) });
        }
        return changed;
    }

    std::optional<std::vector<Message>> replaceAll(std::vector<Message> const& messages)
    {
        std::vector<Message> out;
        out.reserve(messages.size());
        bool changed = false;
        for (auto const& m : messages) {
            if (auto const* u = std::get_if<UserMessage>(&m); u && std::holds_alternative<ContentList>(u->content)) {
                UserMessage copy = *u;
                ContentList blocks;
                if (replaceImages(std::get<ContentList>(u->content), QLatin1String(kImageOmittedText), blocks)) {
                    copy.content = std::move(blocks);
                    changed = true;
                }
                out.emplace_back(std::move(copy));
            } else if (auto const* r = std::get_if<ToolResultMessage>(&m)) {
                ToolResultMessage copy = *r;
                if (replaceImages(r->content, QLatin1String(kToolImageOmittedText), copy.content))
                    changed = true;
                else
                    copy.content = r->content;
                out.emplace_back(std::move(copy));
            } else {
                out.push_back(m);
            }
        }
        if (!changed)
            return std::nullopt;
        return out;
    }

} // namespace

std::vector<Message> const& downgradeUnsupportedImages(
    std::vector<Message> const& messages, Model const& model, std::vector<Message>& storage)
{
    if (model.takesImages())
        return messages;
    auto replaced = replaceAll(messages);
    if (!replaced)
        return messages;
    storage = std::move(*replaced);
    return storage;
}

std::vector<Message> downgradeAllImages(std::vector<Message> const& messages)
{
    auto replaced = replaceAll(messages);
    return replaced ? std::move(*replaced) : messages;
}

bool messagesContainImages(std::vector<Message> const& messages)
{
    auto anyImage = [](ContentList const& blocks) { return std::any_of(blocks.begin(), blocks.end(), isImage); };
    for (auto const& m : messages) {
        if (auto const* u = std::get_if<UserMessage>(&m)) {
            if (auto const* blocks = std::get_if<ContentList>(&u->content); blocks && anyImage(*blocks))
                return true;
        } else if (auto const* r = std::get_if<ToolResultMessage>(&m)) {
            if (anyImage(r->content))
                return true;
        }
    }
    return false;
}

} // namespace tessarin::agent_harness

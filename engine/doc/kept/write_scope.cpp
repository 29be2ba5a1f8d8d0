#include "engine/doc/kept/write_scope.h"

namespace vellomar::doc::kept {

namespace {

    thread_local std::optional<Scope> SCOPE;

}

Restore::Restore(std::optional<Scope> saved)
    : m_saved(std::move(saved))
{
}

Restore::~Restore() { SCOPE = std::move(m_saved); }

std::optional<Scope> enter_scope(Document const& doc)
{
    std::optional<Scope> saved = std::move(SCOPE);
    SCOPE = Scope { std::nullopt, &doc, nullptr };
    return saved;
}

std::shared_ptr<Replies const> in_scope(Document const& doc, std::function<Replies()> const& compute)
{
    if (!SCOPE || SCOPE->doc != &doc)
        return nullptr;
    if (!SCOPE->replies)
        SCOPE->replies = std::make_shared<Replies const>(compute());
    return SCOPE->replies;
}

std::shared_ptr<Replies const> scoped_replies(Document const& doc)
{
    return in_scope(doc, [&] { return replies(doc); });
}

uint64_t scoped_pages_fingerprint(Document const& doc)
{
    if (!SCOPE || SCOPE->doc != &doc)
        return pages_fingerprint(doc);
    if (!SCOPE->pages) {
        // Computing reads only the document, never the scope.
        uint64_t const fp = pages_fingerprint(doc);
        SCOPE->pages = fp;
    }
    return *SCOPE->pages;
}

}

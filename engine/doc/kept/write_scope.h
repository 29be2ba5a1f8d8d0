#pragma once
// The per-thread write scope: while a document is written, the values that every
// paragraph's lookups would otherwise compute again (the pages fingerprint, the replies
// map) are computed once and kept here. The scope belongs to one document, known by its
// address; it is restored to what was current before, also when the work ends early.

#include "engine/doc/kept/fingerprint.h"

#include <functional>
#include <memory>
#include <optional>
#include <utility>

namespace vellomar::doc::kept {

struct Scope {
    std::optional<uint64_t> pages;
    Document const* doc = nullptr;
    std::shared_ptr<Replies const> replies;
};

// Puts back the scope that was current when it was made.
class Restore {
public:
    explicit Restore(std::optional<Scope> saved);
    ~Restore();
    Restore(Restore const&) = delete;
    Restore& operator=(Restore const&) = delete;

private:
    std::optional<Scope> m_saved;
};

// Makes a fresh scope for `doc` current and answers the one it replaced.
std::optional<Scope> enter_scope(Document const& doc);

// Runs `work` inside a fresh scope for `doc`.
template <class Work> decltype(auto) while_writing(Document const& doc, Work&& work)
{
    Restore restore(enter_scope(doc));
    return std::forward<Work>(work)();
}

// The replies map cached in the scope, computed with `compute` on first use; nothing when
// no scope is current for `doc`.
std::shared_ptr<Replies const> in_scope(Document const& doc, std::function<Replies()> const& compute);
std::shared_ptr<Replies const> scoped_replies(Document const& doc);
// The pages fingerprint, cached in the scope when one is current for `doc`.
uint64_t scoped_pages_fingerprint(Document const& doc);

}

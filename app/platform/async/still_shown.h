#pragma once

// "Is this screen still shown?" after an await. A screen keeps a ShownGuard; before an await
// it takes a token, after the await it asks the token. The token answers false once the
// screen object is destroyed or the guard was invalidated (the screen was hidden, or a newer
// request replaced the one that awaited).
//
//   auto shown = m_shown.token();
//   auto result = co_await load();
//   if (!shown) co_return;

#include <QObject>
#include <QPointer>

#include <cstdint>
#include <memory>

namespace tessarin::async {

class ShownToken {
public:
    ShownToken() = default;
    bool isShown() const
    {
        if (!m_owner)
            return false;
        auto generation = m_generation.lock();
        return generation && *generation == m_taken;
    }
    explicit operator bool() const { return isShown(); }

private:
    friend class ShownGuard;
    ShownToken(QObject* owner, std::shared_ptr<std::uint64_t> const& generation)
        : m_owner(owner)
        , m_generation(generation)
        , m_taken(*generation)
    {
    }
    QPointer<QObject> m_owner;
    std::weak_ptr<std::uint64_t> m_generation;
    std::uint64_t m_taken = 0;
};

class ShownGuard {
public:
    explicit ShownGuard(QObject* owner)
        : m_owner(owner)
    {
    }
    ShownGuard(ShownGuard const&) = delete;
    ShownGuard& operator=(ShownGuard const&) = delete;

    ShownToken token() const { return ShownToken(m_owner, m_generation); }
    // Every token taken so far answers false from now on.
    void invalidate() { ++*m_generation; }
    std::uint64_t generation() const { return *m_generation; }

private:
    QObject* m_owner;
    std::shared_ptr<std::uint64_t> m_generation = std::make_shared<std::uint64_t>(0);
};

} // namespace tessarin::async

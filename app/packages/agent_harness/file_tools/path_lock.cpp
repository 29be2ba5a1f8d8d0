#include "app/packages/agent_harness/file_tools/path_lock.h"

#include <QTimer>
#include <algorithm>

namespace tessarin::agent_harness {

namespace {

    // Suspends until a later turn of the event loop.
    struct LaterTurn {
        bool await_ready() const noexcept { return false; }
        void await_suspend(std::coroutine_handle<> waiter)
        {
            QTimer::singleShot(0, [waiter] { waiter.resume(); });
        }
        void await_resume() const noexcept { }
    };

    // Made outside any coroutine body: g++ 12 destroys the captures of a lambda made inside
    // one twice.
    LockedAction nestRemaining(PathMutationLock* lock, QStringList rest, LockedAction action)
    {
        return [lock, rest = std::move(rest), action = std::move(action)]() -> QCoro::Task<ToolOutcome> {
            return lock->runAll(rest, action);
        };
    }

    // Keeps the action alive in the frame while it runs: a coroutine lambda reads its
    // captures through the lambda object.
    QCoro::Task<ToolOutcome> runHeld(LockedAction action)
    {
        QCoro::Task<ToolOutcome> running = action();
        ToolOutcome outcome = co_await running;
        co_return outcome;
    }

} // namespace

QString normalizeLockKey(QString const& path)
{
    QString slashed = path;
    slashed.replace(u'\\', u'/');
    QStringList kept;
    for (QString const& segment : slashed.split(u'/')) {
        if (segment.isEmpty() || segment == u".")
            continue;
        if (segment == u"..") {
            if (!kept.isEmpty())
                kept.removeLast();
            continue;
        }
        kept << segment;
    }
    return u'/' + kept.join(u'/');
}

QString canonicalLockKey(ExecutionEnv const& env, QString const& path)
{
    QString const absolute = env.absolutePath(path);
    return normalizeLockKey(absolute.isEmpty() ? path : absolute);
}

void PathMutationLock::Signal::complete()
{
    if (m_done)
        return;
    m_done = true;
    for (auto waiter : std::exchange(m_waiters, {}))
        QTimer::singleShot(0, [waiter] { waiter.resume(); });
}

QCoro::Task<ToolOutcome> PathMutationLock::run(QString key, LockedAction action)
{
    // Taking the tail here, before the first suspension, fixes the caller's place in the
    // queue in the order the calls were made.
    std::shared_ptr<Signal> previous = m_tails.value(key);
    auto mine = std::make_shared<Signal>();
    m_tails.insert(key, mine);
    return runQueued(std::move(key), std::move(previous), std::move(mine), std::move(action));
}

QCoro::Task<ToolOutcome> PathMutationLock::runQueued(
    QString key, std::shared_ptr<Signal> previous, std::shared_ptr<Signal> mine, LockedAction action)
{
    co_await LaterTurn {};
    if (previous)
        co_await previous->wait();
    // The key is released however the action ends, a thrown cancellation included.
    Holder const holder(this, key, mine);
    // Named before the wait: g++ 12 mishandles temporaries with destructors inside a
    // co_await expression.
    QCoro::Task<ToolOutcome> running = action();
    ToolOutcome outcome = co_await running;
    co_return outcome;
}

PathMutationLock::Holder::~Holder()
{
    m_mine->complete();
    auto const it = m_lock->m_tails.constFind(m_key);
    if (it != m_lock->m_tails.constEnd() && *it == m_mine)
        m_lock->m_tails.erase(it);
}

QCoro::Task<ToolOutcome> PathMutationLock::runAll(QStringList keys, LockedAction action)
{
    std::sort(keys.begin(), keys.end(), [](QString const& a, QString const& b) {
        return std::lexicographical_compare(
            a.begin(), a.end(), b.begin(), b.end(), [](QChar x, QChar y) { return x.unicode() < y.unicode(); });
    });
    keys.erase(std::unique(keys.begin(), keys.end()), keys.end());
    if (keys.isEmpty())
        return runHeld(std::move(action));
    QString const first = keys.takeFirst();
    return run(first, nestRemaining(this, std::move(keys), std::move(action)));
}

PathMutationLock& pathMutationLock()
{
    static PathMutationLock lock;
    return lock;
}

} // namespace tessarin::agent_harness

#include "app/features/agent/run/connectivity.h"

#include "app/platform/async/shared_future.h"

#include <QNetworkInformation>
#include <QPointer>
#include <QTimer>

#include <map>

namespace tessarin::agent::run {

namespace {

    class FunctionSubscription final : public Subscription {
    public:
        explicit FunctionSubscription(std::function<void()> end)
            : m_end(std::move(end))
        {
        }
        ~FunctionSubscription() override
        {
            if (m_end)
                m_end();
        }

    private:
        std::function<void()> m_end;
    };

    class QtLinkStatusService final : public LinkStatusService {
    public:
        std::expected<bool, QString> anyLinkUp() override
        {
            auto* information = instance();
            if (!information)
                return std::unexpected(QStringLiteral("no network information backend"));
            return information->reachability() != QNetworkInformation::Reachability::Disconnected;
        }

        std::expected<std::unique_ptr<Subscription>, QString> subscribe(std::function<void(bool)> listener) override
        {
            auto* information = instance();
            if (!information)
                return std::unexpected(QStringLiteral("no network information backend"));
            auto connection = QObject::connect(information, &QNetworkInformation::reachabilityChanged,
                [listener = std::move(listener)](QNetworkInformation::Reachability reachability) {
                    listener(reachability != QNetworkInformation::Reachability::Disconnected);
                });
            return std::make_unique<FunctionSubscription>([connection] { QObject::disconnect(connection); });
        }

    private:
        static QNetworkInformation* instance()
        {
            static bool const loaded
                = QNetworkInformation::loadBackendByFeatures(QNetworkInformation::Feature::Reachability);
            return loaded ? QNetworkInformation::instance() : nullptr;
        }
    };

} // namespace

// The shared fan-out of online changes: one platform subscription, equal values in a row
// dropped.
struct PlatformAgentConnectivity::Broadcast {
    std::unique_ptr<Subscription> platform;
    std::optional<bool> last;
    std::map<quint64, std::function<void(bool)>> listeners;
    quint64 nextId = 0;

    void emitValue(bool online)
    {
        if (last == online)
            return;
        last = online;
        // A copy: a listener may end its own registration while being called.
        auto const current = listeners;
        for (auto const& [id, listener] : current)
            if (listeners.contains(id))
                listener(online);
    }
};

std::shared_ptr<LinkStatusService> qtLinkStatusService() { return std::make_shared<QtLinkStatusService>(); }

PlatformAgentConnectivity::PlatformAgentConnectivity(std::shared_ptr<LinkStatusService> links, async::Clock& clock)
    : m_links(std::move(links))
    , m_clock(clock)
{
}

PlatformAgentConnectivity::~PlatformAgentConnectivity() = default;

bool PlatformAgentConnectivity::online()
{
    auto const up = m_links ? m_links->anyLinkUp() : std::expected<bool, QString>(true);
    return up.value_or(true);
}

QCoro::Task<bool> PlatformAgentConnectivity::isOnline() { co_return online(); }

void PlatformAgentConnectivity::ensureBroadcast()
{
    if (m_broadcast)
        return;
    m_broadcast = std::make_shared<Broadcast>();
    std::weak_ptr<Broadcast> weak = m_broadcast;
    auto subscribed = m_links ? m_links->subscribe([weak](bool online) {
        if (auto broadcast = weak.lock())
            broadcast->emitValue(online);
    })
                              : std::unexpected(QStringLiteral("no link service"));
    if (subscribed) {
        m_broadcast->platform = std::move(*subscribed);
        return;
    }
    // Without a platform stream the changes are a single "online", delivered from the event
    // loop so that a listener is never called during its own registration.
    QTimer::singleShot(0, [weak] {
        if (auto broadcast = weak.lock())
            broadcast->emitValue(true);
    });
}

std::unique_ptr<Subscription> PlatformAgentConnectivity::onOnlineChanged(std::function<void(bool)> listener)
{
    ensureBroadcast();
    quint64 const id = m_broadcast->nextId++;
    m_broadcast->listeners.emplace(id, std::move(listener));
    std::weak_ptr<Broadcast> weak = m_broadcast;
    return std::make_unique<FunctionSubscription>([weak, id] {
        if (auto broadcast = weak.lock())
            broadcast->listeners.erase(id);
    });
}

QCoro::Task<bool> PlatformAgentConnectivity::waitForOnline(agent_harness::CancelTokenPtr cancelToken)
{
    if (co_await isOnline())
        co_return true;
    auto self = shared_from_this();

    // The first source to complete the wait wins; the others find it completed and are released.
    struct Wait {
        async::SharedPromise<bool> done;
        std::unique_ptr<async::ClockTimer> check;
        std::unique_ptr<async::ClockTimer> timeout;
        std::unique_ptr<Subscription> changes;
        bool finished = false;
    };
    auto wait = std::make_shared<Wait>();
    std::weak_ptr<Wait> weak = wait;
    auto finish = [weak](bool result) {
        auto state = weak.lock();
        if (!state || state->finished)
            return;
        state->finished = true;
        state->done.setValue(result);
    };

    auto scheduleCheck = std::make_shared<std::function<void()>>();
    *scheduleCheck = [self, weak, finish, scheduleCheck = std::weak_ptr(scheduleCheck)] {
        auto state = weak.lock();
        if (!state || state->finished)
            return;
        state->check = self->m_clock.callAfter(checkEvery, [self, finish, scheduleCheck] {
            if (self->online())
                finish(true);
            else if (auto again = scheduleCheck.lock())
                (*again)();
        });
    };
    wait->changes = onOnlineChanged([finish](bool online) {
        if (online)
            finish(true);
    });
    (*scheduleCheck)();
    wait->timeout = m_clock.callAfter(giveUpAfter, [finish] { finish(false); });
    if (cancelToken) {
        if (cancelToken->isCancelled())
            finish(false);
        else
            cancelToken->addCallback([finish] { finish(false); });
    }

    bool result = co_await wait->done.future();
    wait->check.reset();
    wait->timeout.reset();
    wait->changes.reset();
    scheduleCheck.reset();
    if (!result && online())
        result = true;
    co_return result;
}

std::shared_ptr<AgentConnectivity> agentConnectivity()
{
    static auto const instance = std::make_shared<PlatformAgentConnectivity>(qtLinkStatusService());
    return instance;
}

} // namespace tessarin::agent::run

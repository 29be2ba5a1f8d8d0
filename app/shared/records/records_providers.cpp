#include "app/shared/records/records_providers.h"

#include "app/platform/config/outside_addresses.h"
#include "app/platform/errors/errors.h"
#include "app/shared/records/jwt.h"
#include "app/shared/records/records_error.h"

#include <QLoggingCategory>
#include <QPointer>
#include <QTimer>
#include <limits>

Q_LOGGING_CATEGORY(lcRecords, "tessarin.records")

namespace tessarin::records {

namespace {

    class UnwiredStorage : public SessionStorage {
    public:
        QCoro::Task<std::optional<QString>> read() override { co_return std::nullopt; }
        QCoro::Task<> write(QString) override
        {
            throw errors::StateError(QStringLiteral("No secret store keeps the records session"));
            co_return;
        }
    };

    // The auth store of the client the provider made last; read by readPersistedPbToken.
    QPointer<AuthStore>& liveStore()
    {
        static QPointer<AuthStore> store;
        return store;
    }

    // The outcome of the start refresh rides on the client it was made for.
    constexpr char const* startRefreshProperty = "tessarinStartRefresh";

    // A QTimer holds at most about 24.8 days; a later expiry re-arms when the shorter timer fires.
    constexpr qint64 maxTimerMs = std::numeric_limits<int>::max();

} // namespace

const state::Provider<std::shared_ptr<SessionStorage>> recordsSessionStorageProvider(
    QStringLiteral("recordsSessionStorageProvider"),
    [](state::Ref&) -> std::shared_ptr<SessionStorage> { return std::make_shared<UnwiredStorage>(); },
    state::Lifetime::KeepAlive);

const state::Provider<ClientTimeouts> recordsTimeoutsProvider(
    QStringLiteral("recordsTimeoutsProvider"), [](state::Ref&) { return ClientTimeouts {}; },
    state::Lifetime::KeepAlive);

QCoro::Task<StartRefresh> refreshAtStart(RecordsClient& client)
{
    if (client.authStore().token().isEmpty())
        co_return StartRefresh::None;
    QPointer<RecordsClient> guard(&client);
    try {
        co_await client.authRefresh();
        co_return StartRefresh::Ok;
    } catch (RecordsError const& error) {
        if (error.isSessionRefusal()) {
            if (guard)
                guard->authStore().clear();
            co_return StartRefresh::Refused;
        }
        qCInfo(lcRecords) << "The session could not be refreshed at start:" << error.displayText();
    } catch (errors::AppError const& error) {
        qCInfo(lcRecords) << "The session could not be refreshed at start:" << error.displayText();
    }
    co_return StartRefresh::Failed;
}

const state::AsyncProvider<std::shared_ptr<RecordsClient>> pocketBaseProvider(
    QStringLiteral("pocketBaseProvider"),
    [](state::Ref& ref) -> QCoro::Task<std::shared_ptr<RecordsClient>> {
        auto storage = ref.watch(recordsSessionStorageProvider);
        auto timeouts = ref.watch(recordsTimeoutsProvider);
        auto store = std::make_shared<AuthStore>(storage);
        std::shared_ptr<RecordsClient> client(
            new RecordsClient(config::outsideAddresses().recordsBackendUrl, store, timeouts),
            [](RecordsClient* c) { c->deleteLater(); });
        ref.onDispose([weak = std::weak_ptr(client)] {
            if (auto c = weak.lock())
                c->close();
        });
        std::optional<QString> stored;
        try {
            stored = co_await storage->read();
        } catch (std::exception const&) {
            qCWarning(lcRecords) << "The stored session could not be read; starting signed out.";
        }
        store->loadInitial(stored);
        liveStore() = store.get();
        StartRefresh refreshed = co_await refreshAtStart(*client);
        client->setProperty(startRefreshProperty, int(refreshed));
        co_return client;
    },
    state::Lifetime::KeepAlive);

namespace {

    // Rebuilds the provider of `ref` on every change of the session.
    void followSession(state::Ref& ref, AuthStore& store)
    {
        std::weak_ptr<state::Ref> weak = ref.shared_from_this();
        auto connection = QObject::connect(&store, &AuthStore::changed, &store, [weak] {
            if (auto r = weak.lock(); r && r->mounted())
                r->invalidateSelf();
        });
        ref.onDispose([connection] { QObject::disconnect(connection); });
    }

} // namespace

const state::Provider<std::optional<values::Json>> authModelProvider(
    QStringLiteral("authModelProvider"), [](state::Ref& ref) -> std::optional<values::Json> {
        auto client = ref.watch(pocketBaseProvider);
        if (!client.isData())
            return std::nullopt;
        AuthStore& store = (*client.valueOrNull())->authStore();
        followSession(ref, store);
        return store.record();
    });

const state::Provider<bool> isAuthenticatedProvider(QStringLiteral("isAuthenticatedProvider"), [](state::Ref& ref) {
    auto client = ref.watch(pocketBaseProvider);
    if (!client.isData())
        return false;
    AuthStore& store = (*client.valueOrNull())->authStore();
    followSession(ref, store);
    if (!store.isValid())
        return false;
    auto expiry = jwtExpiry(store.token());
    if (!expiry)
        return true;
    qint64 ms = QDateTime::currentDateTimeUtc().msecsTo(*expiry);
    if (ms >= 0) {
        auto* timer = new QTimer;
        timer->setSingleShot(true);
        timer->setInterval(int(std::min(ms + 5000, maxTimerMs)));
        std::weak_ptr<state::Ref> weak = ref.shared_from_this();
        QObject::connect(timer, &QTimer::timeout, timer, [weak] {
            // Computing again re-checks the wall clock: a clamped timer simply arms again.
            if (auto r = weak.lock(); r && r->mounted())
                r->invalidateSelf();
        });
        timer->start();
        ref.onDispose([timer] { timer->deleteLater(); });
    }
    return true;
});

StartRefresh startRefreshOf(RecordsClient const& client)
{
    QVariant value = client.property(startRefreshProperty);
    return value.isValid() ? StartRefresh(value.toInt()) : StartRefresh::None;
}

QString readPersistedPbToken()
{
    auto const& store = liveStore();
    return store ? store->token() : QString();
}

} // namespace tessarin::records

#include "app/features/account/notifications_list.h"

#include "app/platform/async/fire_and_forget.h"
#include "app/platform/errors/errors.h"
#include "app/shared/records/filter.h"
#include "app/shared/records/records_providers.h"

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcNotifications, "tessarin.notifications")

namespace tessarin::account {

namespace {

    QString const collection = QStringLiteral("notifications");
    QString const topic = QStringLiteral("notifications/*");

    // The user condition, bound so that an id read from the stored session stays one value.
    std::optional<QString> userFilter(QString const& pattern, QString const& userId)
    {
        auto bound = records::bindFilter(pattern, { { QStringLiteral("id"), userId } });
        if (!bound)
            throw errors::AppException(bound.error().message);
        return bound->text;
    }

    QString nowUtcText() { return values::DateTime::now().toUtc().toIso8601String(); }

    values::Json readBody(QString const& readAt)
    {
        values::Json body = values::Json::object();
        body["is_read"] = true;
        body["read_at"] = readAt.toStdString();
        return body;
    }

} // namespace

const state::Provider<std::shared_ptr<records::Realtime>> recordsRealtimeProvider(
    QStringLiteral("recordsRealtimeProvider"),
    [](state::Ref& ref) -> std::shared_ptr<records::Realtime> {
        auto client = ref.watch(records::pocketBaseProvider);
        if (!client.isData())
            throw errors::StateError(QStringLiteral("The records backend client is not ready yet"));
        auto held = *client.valueOrNull();
        // The stream keeps a reference to the client, so it keeps the client alive too.
        return std::shared_ptr<records::Realtime>(
            new records::Realtime(*held), [held](records::Realtime* r) { r->deleteLater(); });
    },
    state::Lifetime::KeepAlive);

QString currentUserId(records::RecordsClient const& client)
{
    auto const& record = client.authStore().record();
    if (!record)
        throw errors::StateError(QStringLiteral("Not authenticated"));
    return record->is_object() ? values::stringOf(record->value("id", values::Json())) : QString();
}

QCoro::Task<std::shared_ptr<records::RecordsClient>> NotificationsList::client()
{
    co_return co_await ref().container().readFuture(records::pocketBaseProvider);
}

QCoro::Task<NotificationsResponse> NotificationsList::fetchPage(int page)
{
    auto self = shared_from_this();
    auto records = co_await client();
    QString userId = currentUserId(*records);
    auto filter = userFilter(QStringLiteral("user = {:id}"), userId);
    NotificationsResponse response;
    response.pagination = models::Pagination { 0, page, pageSize };
    // An id that no filter can express belongs to no record.
    if (!filter)
        co_return response;
    records::ListOptions options;
    options.page = page;
    options.perPage = pageSize;
    options.filter = *filter;
    options.sort = QStringLiteral("-created");
    auto list = co_await records->getList(collection, std::move(options));
    for (auto const& record : list.items)
        response.items.push_back(UserNotification::fromRecord(record));
    response.pagination = models::Pagination { list.totalPages, list.page, list.perPage };
    co_return response;
}

QCoro::Task<NotificationsResponse> NotificationsList::build()
{
    auto self = shared_from_this();
    co_await ref().watchFuture(records::pocketBaseProvider);
    NotificationsResponse first = co_await fetchPage(1);
    if (!mounted())
        co_return first;
    async::fireAndForget(subscribeRealtime(), lcNotifications, QStringLiteral("Realtime subscription failed"));
    std::weak_ptr<NotificationsList> weak = self;
    ref().onDispose([weak] {
        if (auto notifier = weak.lock())
            notifier->unsubscribe();
    });
    co_return first;
}

QCoro::Task<> NotificationsList::subscribeRealtime()
{
    if (m_subscribed)
        co_return;
    auto self = shared_from_this();
    quint64 epoch = m_subscriptionEpoch;
    std::shared_ptr<records::Realtime> realtime;
    try {
        auto records = co_await client();
        m_subscribedUser = currentUserId(*records);
        m_subscribed = true;
        realtime = ref().read(recordsRealtimeProvider);
        // A named listener: GCC 12 destroys a lambda temporary inside a co_await expression twice.
        records::Realtime::Listener listener = [link = m_link](values::Json const& event) {
            auto* notifier = link->owner;
            if (!notifier || !notifier->mounted())
                return;
            if (event.is_object() && event.contains("record") && event["record"].is_object()) {
                auto const& record = event["record"];
                if (values::stringOf(record.value("user", values::Json())) != notifier->m_subscribedUser)
                    return;
            }
            async::fireAndForget(
                notifier->refreshSilently(), lcNotifications, QStringLiteral("Notifications refresh failed"));
        };
        quint64 id = co_await realtime->subscribe(topic, std::move(listener));
        if (epoch != m_subscriptionEpoch || !mounted()) {
            // The notifier was rebuilt or disposed while the backend took the topic.
            co_await realtime->unsubscribe(id);
            co_return;
        }
        m_subscription = id;
    } catch (...) {
        if (epoch == m_subscriptionEpoch)
            m_subscribed = false;
    }
}

void NotificationsList::unsubscribe()
{
    ++m_subscriptionEpoch;
    m_subscribed = false;
    auto id = std::exchange(m_subscription, std::nullopt);
    if (!id || !mounted())
        return;
    std::shared_ptr<records::Realtime> realtime;
    try {
        realtime = ref().read(recordsRealtimeProvider);
    } catch (...) {
        return;
    }
    // Only this notifier's own listener ends; a subscription made by the next build is a
    // listener of its own and stays.
    async::fireAndForget(realtime->unsubscribe(*id), [realtime](std::exception_ptr) {});
}

void NotificationsList::invalidateUnreadCount()
{
    if (mounted())
        ref().invalidate(unreadNotificationsCountProvider);
}

QCoro::Task<> NotificationsList::refreshSilently()
{
    auto self = shared_from_this();
    try {
        auto page = co_await fetchPage(1);
        if (mounted())
            setState(state::AsyncValue<NotificationsResponse>::data(std::move(page)));
    } catch (...) {
        if (mounted())
            setState(state::AsyncValue<NotificationsResponse>::error(std::current_exception()));
    }
    invalidateUnreadCount();
}

QCoro::Task<> NotificationsList::loadNextPage()
{
    if (!mounted() || m_loadingMore)
        co_return;
    auto const* current = state().valueOrNull();
    if (!current || current->pagination.currentPage >= current->pagination.totalPages)
        co_return;
    auto self = shared_from_this();
    m_loadingMore = true;
    NotificationsResponse old = *current;
    try {
        auto next = co_await fetchPage(int(old.pagination.currentPage) + 1);
        auto items = old.items;
        items.insert(items.end(), next.items.begin(), next.items.end());
        if (mounted())
            setState(state::AsyncValue<NotificationsResponse>::data(old.copyWith(std::move(items), next.pagination)));
    } catch (...) {
        if (mounted())
            setState(state::AsyncValue<NotificationsResponse>::error(std::current_exception()));
    }
    m_loadingMore = false;
}

QCoro::Task<> NotificationsList::refresh()
{
    auto self = shared_from_this();
    ref().invalidateSelf();
    co_await ref().container().readFuture(notificationsListProvider);
    invalidateUnreadCount();
}

void NotificationsList::optimisticMarkAsRead(QString const& id)
{
    auto const* current = state().valueOrNull();
    if (!current)
        return;
    auto items = current->items;
    for (auto& item : items) {
        if (item.id == id)
            item = item.copyWith(true);
    }
    setState(state::AsyncValue<NotificationsResponse>::data(current->copyWith(std::move(items))));
}

void NotificationsList::optimisticMarkAllAsRead()
{
    auto const* current = state().valueOrNull();
    if (!current)
        return;
    auto items = current->items;
    for (auto& item : items)
        item = item.copyWith(true);
    setState(state::AsyncValue<NotificationsResponse>::data(current->copyWith(std::move(items))));
}

void NotificationsList::optimisticDelete(QString const& id)
{
    auto const* current = state().valueOrNull();
    if (!current)
        return;
    auto items = current->items;
    std::erase_if(items, [&](UserNotification const& item) { return item.id == id; });
    setState(state::AsyncValue<NotificationsResponse>::data(current->copyWith(std::move(items))));
}

QCoro::Task<> NotificationsList::recoverFromFailedWrite(char const* what, std::exception_ptr error)
{
    async::logFailure(lcNotifications, QString::fromLatin1(what), error);
    // The optimistic step showed a change the backend did not make; the page shows the truth again.
    co_await refreshSilently();
}

QCoro::Task<> NotificationsList::markAsRead(QString id)
{
    auto self = shared_from_this();
    optimisticMarkAsRead(id);
    invalidateUnreadCount();
    std::exception_ptr failure;
    try {
        auto records = co_await client();
        co_await records->update(collection, id, readBody(nowUtcText()));
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) {
        co_await recoverFromFailedWrite("Could not mark the notification read", failure);
        std::rethrow_exception(failure);
    }
    co_await refreshSilently();
}

QCoro::Task<> NotificationsList::markAllAsRead()
{
    auto const* current = mounted() ? state().valueOrNull() : nullptr;
    if (!current)
        co_return;
    QStringList unread;
    for (auto const& item : current->items) {
        if (!item.isRead)
            unread.append(item.id);
    }
    if (unread.isEmpty())
        co_return;
    auto self = shared_from_this();
    optimisticMarkAllAsRead();
    invalidateUnreadCount();
    QString readAt = nowUtcText();
    std::exception_ptr failure;
    try {
        auto records = co_await client();
        for (auto const& id : unread) {
            try {
                co_await records->update(collection, id, readBody(readAt));
            } catch (...) {
                // One refused record does not stop the others; the refresh below shows it unread again.
                async::logFailure(
                    lcNotifications, QStringLiteral("Could not mark a notification read"), std::current_exception());
            }
        }
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) {
        co_await recoverFromFailedWrite("Could not mark the notifications read", failure);
        std::rethrow_exception(failure);
    }
    co_await refreshSilently();
}

QCoro::Task<> NotificationsList::deleteNotification(QString id)
{
    auto self = shared_from_this();
    optimisticDelete(id);
    invalidateUnreadCount();
    std::exception_ptr failure;
    try {
        auto records = co_await client();
        co_await records->remove(collection, id);
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) {
        co_await recoverFromFailedWrite("Could not delete the notification", failure);
        std::rethrow_exception(failure);
    }
    co_await refreshSilently();
}

const state::AsyncNotifierProvider<NotificationsList> notificationsListProvider(
    QStringLiteral("notificationsListProvider"));

const state::AsyncProvider<int> unreadNotificationsCountProvider(
    QStringLiteral("unreadNotificationsCountProvider"), [](state::Ref& ref) -> QCoro::Task<int> {
        auto records = co_await ref.watchFuture(records::pocketBaseProvider);
        auto const& record = records->authStore().record();
        if (!record)
            co_return 0;
        QString userId = record->is_object() ? values::stringOf(record->value("id", values::Json())) : QString();
        auto filter = userFilter(QStringLiteral("user = {:id} && is_read = false"), userId);
        if (!filter)
            co_return 0;
        records::ListOptions options;
        options.page = 1;
        options.perPage = 1;
        options.filter = *filter;
        auto list = co_await records->getList(collection, std::move(options));
        co_return list.totalItems;
    });

} // namespace tessarin::account

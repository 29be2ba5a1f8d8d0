#pragma once

// The signed-in user's notifications: pages of 20 from the backend, newest first, kept current
// over realtime, marked read and deleted with an optimistic step, and the unread count. Both
// providers are disposed when no screen watches them, which ends the realtime subscription.

#include "app/features/account/user_notification.h"
#include "app/platform/state/state.h"
#include "app/shared/records/realtime.h"
#include "app/shared/records/records_client.h"

#include <QCoro/QCoroTask>
#include <memory>
#include <optional>

namespace tessarin::account {

// The realtime stream of the records client of the run.
extern const state::Provider<std::shared_ptr<records::Realtime>> recordsRealtimeProvider;

class NotificationsList : public state::AsyncNotifier<NotificationsResponse>,
                          public std::enable_shared_from_this<NotificationsList> {
public:
    static constexpr int pageSize = 20;

    ~NotificationsList() override { m_link->owner = nullptr; }

    QCoro::Task<NotificationsResponse> build() override;

    QCoro::Task<> loadNextPage();
    QCoro::Task<> refresh();
    QCoro::Task<> markAsRead(QString id);
    QCoro::Task<> markAllAsRead();
    QCoro::Task<> deleteNotification(QString id);

private:
    QCoro::Task<std::shared_ptr<records::RecordsClient>> client();
    QCoro::Task<NotificationsResponse> fetchPage(int page);
    QCoro::Task<> refreshSilently();
    QCoro::Task<> subscribeRealtime();
    void unsubscribe();
    void optimisticMarkAsRead(QString const& id);
    void optimisticMarkAllAsRead();
    void optimisticDelete(QString const& id);
    void invalidateUnreadCount();
    // After a write the backend refused: the log line, then the true state again.
    QCoro::Task<> recoverFromFailedWrite(char const* what, std::exception_ptr error);

    // What the realtime listener reaches the notifier through; cleared when the notifier goes.
    struct Link {
        NotificationsList* owner = nullptr;
    };
    std::shared_ptr<Link> m_link = std::make_shared<Link>(Link { this });

    bool m_loadingMore = false;
    bool m_subscribed = false;
    QString m_subscribedUser;
    std::optional<quint64> m_subscription;
    // Counts ended subscriptions, so a subscription that completes after its notifier was
    // rebuilt or disposed is dropped at once instead of living on beside the new one.
    quint64 m_subscriptionEpoch = 0;
};

extern const state::AsyncNotifierProvider<NotificationsList> notificationsListProvider;
extern const state::AsyncProvider<int> unreadNotificationsCountProvider;

// The id of the signed-in user; fails with the state error "Not authenticated" when signed out.
QString currentUserId(records::RecordsClient const& client);

} // namespace tessarin::account

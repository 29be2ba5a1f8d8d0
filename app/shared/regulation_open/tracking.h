#pragma once

// The analytics hooks. This application has no analytics back end: every report completes
// at once with no effect, no network traffic and no storage beyond one debug log line. The
// callers keep making their reports, so a back end would need no change at the call sites.
// A hook lets tests see the screen views.

#include <QDateTime>
#include <QString>
#include <QVariantMap>

#include <functional>
#include <optional>

namespace tessarin::regulation_open {

class VisitorTrackingService {
public:
    using Hook = std::function<void(QString const& screenClass, QString const& screenName, QString const& arguments)>;

    static void trackScreenView(QString const& screenClass, QString const& screenName, QString const& arguments);
    static void trackInteraction(QString const& action, QVariantMap const& parameters = {});
    static void trackEngagement(QVariantMap const& parameters);
    // A rating of an inline writing suggestion, with the provider key of the key entry used
    // ("" when that entry is gone).
    static void trackAiSuggestionRating(QVariantMap const& rating, QString const& providerKey);
    static void setHookForTesting(Hook hook);
};

// What a page mixes in to report its screen view when it opens and the seconds spent on it
// when it closes.
class PageTrackingMixin {
public:
    virtual ~PageTrackingMixin() = default;
    void initPageTracking();
    void disposePageTracking();

protected:
    virtual QString trackingScreenClass() const = 0;
    virtual QString trackingScreenName() const = 0;
    virtual QVariantMap trackingParameters() const { return {}; }

private:
    std::optional<QDateTime> m_openedAt;
};

// Called by a platform push-messaging service for a message received in the background.
// Linux has no such service and nothing registers this; it reads nothing and does nothing.
void pushMessageBackgroundHandler(QVariantMap const& message);

} // namespace tessarin::regulation_open

#include "app/shared/regulation_open/tracking.h"

#include <QLoggingCategory>

namespace tessarin::regulation_open {

namespace {

    Q_LOGGING_CATEGORY(lcAnalytics, "tessarin.analytics")

    VisitorTrackingService::Hook& trackingHook()
    {
        static VisitorTrackingService::Hook hook;
        return hook;
    }

} // namespace

void VisitorTrackingService::trackScreenView(
    QString const& screenClass, QString const& screenName, QString const& arguments)
{
    try {
        if (trackingHook())
            trackingHook()(screenClass, screenName, arguments);
        qCDebug(lcAnalytics) << "screen view" << screenClass << screenName << arguments;
    } catch (std::exception const& error) {
        qCWarning(lcAnalytics) << "Error tracking screen view: " << error.what();
    }
}

void VisitorTrackingService::trackInteraction(QString const& action, QVariantMap const& parameters)
{
    qCDebug(lcAnalytics) << "interaction" << action << parameters;
}

void VisitorTrackingService::trackEngagement(QVariantMap const& parameters)
{
    qCDebug(lcAnalytics) << "engagement" << parameters;
}

void VisitorTrackingService::trackAiSuggestionRating(QVariantMap const& rating, QString const& providerKey)
{
    qCDebug(lcAnalytics) << "suggestion rating" << rating << providerKey;
}

void VisitorTrackingService::setHookForTesting(Hook hook) { trackingHook() = std::move(hook); }

void PageTrackingMixin::initPageTracking()
{
    m_openedAt = QDateTime::currentDateTime();
    (void)trackingParameters();
    VisitorTrackingService::trackScreenView(trackingScreenClass(), trackingScreenName(), QStringLiteral("none"));
}

void PageTrackingMixin::disposePageTracking()
{
    if (!m_openedAt)
        return;
    qint64 const seconds = m_openedAt->secsTo(QDateTime::currentDateTime());
    VisitorTrackingService::trackEngagement(
        { { QStringLiteral("screen_name"), trackingScreenName() }, { QStringLiteral("time_spent_seconds"), seconds } });
}

void pushMessageBackgroundHandler(QVariantMap const&) { }

} // namespace tessarin::regulation_open

#include "app/shared/records/session_move.h"

#include "app/platform/prefs/preferences_store.h"

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcSessionMove, "tessarin.records.session_move")

namespace tessarin::records {

namespace {

    class MovingStorage : public SessionStorage {
    public:
        MovingStorage(std::shared_ptr<SessionStorage> secrets, std::shared_ptr<prefs::PreferencesStore> preferences)
            : m_secrets(std::move(secrets))
            , m_preferences(std::move(preferences))
        {
        }

        QCoro::Task<std::optional<QString>> read() override
        {
            auto kept = co_await m_secrets->read();
            QString const key = QString::fromLatin1(sessionKey);
            if (!m_preferences || !m_preferences->contains(key))
                co_return kept;
            std::optional<QString> old = m_preferences->getString(key);
            if (old && !old->isEmpty() && (!kept || kept->isEmpty())) {
                co_await m_secrets->write(*old);
                kept = old;
            }
            try {
                co_await m_preferences->remove(key);
            } catch (std::exception const&) {
                qCWarning(lcSessionMove)
                    << "The session kept by an earlier build could not be removed from the preferences.";
            }
            co_return kept;
        }

        QCoro::Task<> write(QString text) override { co_await m_secrets->write(std::move(text)); }

    private:
        std::shared_ptr<SessionStorage> m_secrets;
        std::shared_ptr<prefs::PreferencesStore> m_preferences;
    };

} // namespace

std::shared_ptr<SessionStorage> movingFromPreferences(
    std::shared_ptr<SessionStorage> secrets, std::shared_ptr<prefs::PreferencesStore> preferences)
{
    return std::make_shared<MovingStorage>(std::move(secrets), std::move(preferences));
}

} // namespace tessarin::records

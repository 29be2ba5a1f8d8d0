#include "app/shared/records/auth_store.h"

#include "app/shared/records/jwt.h"

#include <QCoroSignal>
#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcAuthStore, "tessarin.records.auth_store")

namespace tessarin::records {

QString storedSession(QString const& token, values::Json const& record)
{
    values::Json stored = values::Json::object();
    stored["token"] = token.toStdString();
    stored["model"] = record.is_object() ? record : values::Json::object();
    return QString::fromUtf8(values::dumpJson(stored));
}

AuthStore::AuthStore(std::shared_ptr<SessionStorage> storage, Clock clock, QObject* parent)
    : QObject(parent)
    , m_storage(std::move(storage))
    , m_clock(clock ? std::move(clock) : Clock([] { return QDateTime::currentDateTimeUtc(); }))
{
}

void AuthStore::loadInitial(std::optional<QString> const& stored)
{
    if (!stored || stored->isEmpty())
        return;
    auto json = values::parseJson(stored->toUtf8(), { .maxBytes = 1024 * 1024, .maxDepth = 64 });
    if (!json) {
        qCWarning(lcAuthStore) << "The stored session is not readable; starting signed out.";
        return;
    }
    values::Json object = json->is_object() ? *json : values::Json::object();
    QString token;
    if (auto it = object.find("token"); it != object.end() && !it->is_null()) {
        if (!it->is_string()) {
            qCWarning(lcAuthStore) << "The stored session's token is not text; starting signed out.";
            return;
        }
        token = values::stringOf(*it);
    }
    values::Json record = values::Json::object();
    if (auto it = object.find("model"); it != object.end() && !it->is_null()) {
        if (!it->is_object()) {
            qCWarning(lcAuthStore) << "The stored session's user record is not an object; starting signed out.";
            return;
        }
        record = *it;
    }
    save(std::move(token), std::move(record));
}

bool AuthStore::isValid() const { return isTokenValid(m_token, m_clock()); }

void AuthStore::save(QString token, values::Json record)
{
    m_token = std::move(token);
    m_record = record.is_object() ? std::move(record) : values::Json::object();
    persist(storedSession(m_token, *m_record));
    Q_EMIT changed();
}

void AuthStore::clear()
{
    m_token.clear();
    m_record.reset();
    persist(QString());
    Q_EMIT changed();
}

void AuthStore::persist(QString text)
{
    m_pendingWrite = std::move(text);
    if (!m_writing)
        runWrites();
}

QCoro::Task<> AuthStore::runWrites()
{
    m_writing = true;
    while (m_pendingWrite) {
        QString text = std::move(*m_pendingWrite);
        m_pendingWrite.reset();
        try {
            co_await m_storage->write(std::move(text));
        } catch (std::exception const&) {
            // The change stays in memory; the next change writes again. The text of the
            // failure may name the value, so it is not logged.
            qCWarning(lcAuthStore) << "The session could not be stored.";
        }
    }
    m_writing = false;
    Q_EMIT writesDone();
}

QCoro::Task<> AuthStore::flush()
{
    if (m_writing)
        co_await qCoro(this, &AuthStore::writesDone);
}

} // namespace tessarin::records

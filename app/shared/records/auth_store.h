#pragma once

// The records session: the token and the signed-in user's record. Every save and clear emits
// `changed` once and writes the stored form ("{"token":…,"model":…}", or "" after a clear)
// through the session storage; writes run one after another, so the stored text always
// ends as the latest session, and a change never waits for its write.

#include "app/platform/values/json.h"
#include "app/shared/records/session_storage.h"

#include <QDateTime>
#include <QObject>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

namespace tessarin::records {

class AuthStore : public QObject {
    Q_OBJECT
public:
    using Clock = std::function<QDateTime()>;

    explicit AuthStore(std::shared_ptr<SessionStorage> storage, Clock clock = {}, QObject* parent = nullptr);

    // Loads the stored text once, at start: absent, empty or not JSON leaves the store signed
    // out and writes nothing; a JSON value becomes the session through a save (a value that
    // is not an object counts as an empty one; a "token" that is not text or a "model" that
    // is not an object makes the text unreadable, so the store stays signed out).
    void loadInitial(std::optional<QString> const& stored);

    QString const& token() const { return m_token; }
    std::optional<values::Json> const& record() const { return m_record; }
    bool isValid() const;

    void save(QString token, values::Json record);
    void clear();

    // Resolves once every write queued so far has run (tests and shutdown).
    QCoro::Task<> flush();

Q_SIGNALS:
    void changed();
    void writesDone();

private:
    void persist(QString text);
    QCoro::Task<> runWrites();

    std::shared_ptr<SessionStorage> m_storage;
    Clock m_clock;
    QString m_token;
    std::optional<values::Json> m_record;
    std::optional<QString> m_pendingWrite;
    bool m_writing = false;
};

// The stored form of a session.
QString storedSession(QString const& token, values::Json const& record);

} // namespace tessarin::records

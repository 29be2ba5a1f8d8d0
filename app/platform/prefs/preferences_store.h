#pragma once

// The application's key-value preferences: texts, booleans, integers, doubles and lists of
// texts, kept in one JSON object in a file of the application data folder. Reads are
// synchronous from memory; writes update memory at once, notify, and complete when the file
// has been replaced atomically (mode 0600: the store holds the backend session token).
//
// A file that cannot be decoded is moved aside as "<name>.corrupt-<epoch ms>" and the store
// starts empty. When the store cannot be backed by a file (the folder cannot be created, or
// an existing file cannot be read) it runs in memory only and leaves the file alone.

#include "app/platform/async/async_lock.h"

#include <QFuture>
#include <QObject>
#include <QString>
#include <QStringList>

#include <nlohmann/json.hpp>

#include <expected>
#include <memory>
#include <optional>

namespace tessarin::prefs {

class PreferencesStore : public QObject {
    Q_OBJECT

public:
    // The file name inside the application data folder.
    static constexpr char const* fileName = "preferences.json";
    // Files larger than this are not preferences this application wrote.
    static constexpr qint64 maxFileBytes = 16 * 1024 * 1024;

    static std::shared_ptr<PreferencesStore> open(QString const& filePath);
    // The store in QStandardPaths::AppDataLocation (the application name must be set first).
    static std::shared_ptr<PreferencesStore> openDefault();
    static std::shared_ptr<PreferencesStore> inMemory();
    static QString defaultFilePath();

    ~PreferencesStore() override;

    bool isPersistent() const { return !m_filePath.isEmpty(); }
    QString const& filePath() const { return m_filePath; }
    // Where an undecodable file was moved at load, if that happened.
    std::optional<QString> const& quarantinedTo() const { return m_quarantinedTo; }

    // Each answers none when the key is unset or holds a value of another type.
    std::optional<QString> getString(QString const& key) const;
    std::optional<bool> getBool(QString const& key) const;
    std::optional<qint64> getInt(QString const& key) const;
    std::optional<double> getDouble(QString const& key) const;
    std::optional<QStringList> getStringList(QString const& key) const;

    bool contains(QString const& key) const;
    QStringList keys() const;

    // Complete when the value is stored; fail with errors::AppException when the file could
    // not be written (the value then stays in memory for this run).
    QCoro::Task<> setString(QString key, QString value);
    QCoro::Task<> setBool(QString key, bool value);
    QCoro::Task<> setInt(QString key, qint64 value);
    QCoro::Task<> setDouble(QString key, double value);
    QCoro::Task<> setStringList(QString key, QStringList value);
    QCoro::Task<> remove(QString key);
    QCoro::Task<> clear();

signals:
    void valueChanged(QString const& key);
    void changed();

private:
    explicit PreferencesStore(QString filePath);

    QCoro::Task<> store(QString key, nlohmann::ordered_json value);
    QCoro::Task<> flush();
    nlohmann::ordered_json const* find(QString const& key) const;

    QString m_filePath;
    std::optional<QString> m_quarantinedTo;
    nlohmann::ordered_json m_values = nlohmann::ordered_json::object();
    async::AsyncLock m_writeLock;
    // Every change counts up; the file holds the state of m_savedChange. A store that goes
    // away with changes the file does not hold yet writes them before it is gone.
    quint64 m_change = 0;
    quint64 m_savedChange = 0;
    QFuture<std::expected<void, QString>> m_writing;
};

} // namespace tessarin::prefs

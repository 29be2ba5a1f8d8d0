#include "app/platform/prefs/preferences_store.h"

#include "app/platform/errors/errors.h"
#include "app/platform/files/owned_file.h"
#include "app/platform/files/regular_file.h"
#include "app/platform/values/json.h"

#include <QCoro/QCoroFuture>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QPointer>
#include <QStandardPaths>
#include <QtConcurrent/QtConcurrentRun>

#include <cmath>

namespace tessarin::prefs {

Q_LOGGING_CATEGORY(lcPrefs, "tessarin.prefs")

using json = nlohmann::ordered_json;

namespace {

    std::string keyOf(QString const& key) { return key.toStdString(); }

    // The nesting a preferences file may have: values are flat, lists hold texts.
    constexpr int maxDepth = 64;

    std::optional<json> decode(QByteArray const& bytes)
    {
        auto value = values::parseJson(bytes, { .maxBytes = PreferencesStore::maxFileBytes, .maxDepth = maxDepth });
        if (!value || !value->is_object())
            return std::nullopt;
        return std::move(*value);
    }

} // namespace

PreferencesStore::PreferencesStore(QString filePath)
    : m_filePath(std::move(filePath))
{
}

PreferencesStore::~PreferencesStore()
{
    // Writes still waiting for the lock will find the store gone, so the state they would
    // have written goes to the file now, after the write that may still be replacing it on
    // the worker thread (both use the same temporary file).
    m_writing.waitForFinished();
    if (!isPersistent() || m_change == m_savedChange)
        return;
    QByteArray const text = QByteArray::fromStdString(m_values.dump(-1, ' ', false, json::error_handler_t::replace));
    auto const written = files::writeFileAtomically(m_filePath, text);
    if (!written)
        qCWarning(lcPrefs).noquote() << "Could not save preferences:" << written.error();
}

QString PreferencesStore::defaultFilePath()
{
    QString const folder = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    if (folder.isEmpty())
        return {};
    return QDir(folder).filePath(QString::fromLatin1(fileName));
}

std::shared_ptr<PreferencesStore> PreferencesStore::inMemory()
{
    return std::shared_ptr<PreferencesStore>(new PreferencesStore(QString()));
}

std::shared_ptr<PreferencesStore> PreferencesStore::openDefault()
{
    QString const path = defaultFilePath();
    if (path.isEmpty()) {
        qCWarning(lcPrefs) << "No application data folder; preferences are kept in memory only";
        return inMemory();
    }
    return open(path);
}

std::shared_ptr<PreferencesStore> PreferencesStore::open(QString const& filePath)
{
    QFileInfo const info(filePath);
    if (!QDir().mkpath(info.absolutePath())) {
        qCWarning(lcPrefs).noquote() << "Cannot create" << info.absolutePath()
                                     << "- preferences are kept in memory only";
        return inMemory();
    }
    auto store = std::shared_ptr<PreferencesStore>(new PreferencesStore(info.absoluteFilePath()));
    if (!info.exists() && !info.isSymLink())
        return store;
    auto read = files::readRegularFile(filePath, maxFileBytes);
    if (read.status == files::FileReadStatus::missing || read.status == files::FileReadStatus::notRegular) {
        qCWarning(lcPrefs).noquote() << filePath << "is not a regular file - preferences are kept in memory only";
        return inMemory();
    }
    if (read.status == files::FileReadStatus::unreadable || read.status == files::FileReadStatus::changing) {
        // The file may be fine but not ours to read now; never overwrite what we cannot read.
        qCWarning(lcPrefs).noquote() << filePath << files::describeFileRead(read, maxFileBytes)
                                     << "- preferences are kept in memory only";
        return inMemory();
    }
    std::optional<json> values;
    if (read.ok())
        values = decode(read.bytes);
    if (values) {
        store->m_values = std::move(*values);
        return store;
    }
    store->m_quarantinedTo = files::quarantineFile(filePath, QDateTime::currentMSecsSinceEpoch());
    qCWarning(lcPrefs).noquote() << "Unreadable preferences file" << filePath << "moved to"
                                 << store->m_quarantinedTo.value_or(QStringLiteral("(move failed)"))
                                 << "; starting empty";
    return store;
}

json const* PreferencesStore::find(QString const& key) const
{
    auto const it = m_values.find(keyOf(key));
    return it == m_values.end() ? nullptr : &*it;
}

std::optional<QString> PreferencesStore::getString(QString const& key) const
{
    auto const* value = find(key);
    if (!value || !value->is_string())
        return std::nullopt;
    return QString::fromStdString(value->get<std::string>());
}

std::optional<bool> PreferencesStore::getBool(QString const& key) const
{
    auto const* value = find(key);
    if (!value || !value->is_boolean())
        return std::nullopt;
    return value->get<bool>();
}

std::optional<qint64> PreferencesStore::getInt(QString const& key) const
{
    auto const* value = find(key);
    if (!value || !value->is_number_integer())
        return std::nullopt;
    if (value->is_number_unsigned()) {
        auto const unsignedValue = value->get<std::uint64_t>();
        if (unsignedValue > static_cast<std::uint64_t>(std::numeric_limits<qint64>::max()))
            return std::nullopt;
        return static_cast<qint64>(unsignedValue);
    }
    return value->get<qint64>();
}

std::optional<double> PreferencesStore::getDouble(QString const& key) const
{
    auto const* value = find(key);
    if (!value || !value->is_number_float())
        return std::nullopt;
    return value->get<double>();
}

std::optional<QStringList> PreferencesStore::getStringList(QString const& key) const
{
    auto const* value = find(key);
    if (!value || !value->is_array())
        return std::nullopt;
    QStringList list;
    list.reserve(static_cast<qsizetype>(value->size()));
    for (auto const& element : *value) {
        if (!element.is_string())
            return std::nullopt;
        list << QString::fromStdString(element.get<std::string>());
    }
    return list;
}

bool PreferencesStore::contains(QString const& key) const { return find(key) != nullptr; }

QStringList PreferencesStore::keys() const
{
    QStringList result;
    for (auto const& [key, value] : m_values.items())
        result << QString::fromStdString(key);
    return result;
}

QCoro::Task<> PreferencesStore::setString(QString key, QString value)
{
    return store(std::move(key), value.toStdString());
}

QCoro::Task<> PreferencesStore::setBool(QString key, bool value) { return store(std::move(key), value); }

QCoro::Task<> PreferencesStore::setInt(QString key, qint64 value) { return store(std::move(key), value); }

QCoro::Task<> PreferencesStore::setDouble(QString key, double value)
{
    // JSON has no text for these, and a file we could not read back would be lost at start.
    if (!std::isfinite(value))
        throw errors::ArgumentError(QStringLiteral("preference \"%1\" must be a finite number").arg(key));
    co_await store(std::move(key), value);
}

QCoro::Task<> PreferencesStore::setStringList(QString key, QStringList value)
{
    json list = json::array();
    for (auto const& element : value)
        list.push_back(element.toStdString());
    return store(std::move(key), std::move(list));
}

QCoro::Task<> PreferencesStore::store(QString key, json value)
{
    auto& slot = m_values[keyOf(key)];
    // nlohmann calls 1 and 1.0 equal; a preference that changes type has changed. Integers
    // read from the file come back unsigned when positive, which is the same kind here.
    auto const kind = [](json const& v) { return v.is_number_integer() ? json::value_t::number_integer : v.type(); };
    bool const differs = slot != value || kind(slot) != kind(value);
    slot = std::move(value);
    ++m_change;
    if (differs) {
        emit valueChanged(key);
        emit changed();
    }
    co_await flush();
}

QCoro::Task<> PreferencesStore::remove(QString key)
{
    if (m_values.erase(keyOf(key)) == 0)
        co_return;
    ++m_change;
    emit valueChanged(key);
    emit changed();
    co_await flush();
}

QCoro::Task<> PreferencesStore::clear()
{
    QStringList const removed = keys();
    if (removed.isEmpty())
        co_return;
    m_values = json::object();
    ++m_change;
    for (auto const& key : removed)
        emit valueChanged(key);
    emit changed();
    co_await flush();
}

QCoro::Task<> PreferencesStore::flush()
{
    if (!isPersistent())
        co_return;
    QPointer<PreferencesStore> const self(this);
    auto guard = co_await m_writeLock.lock();
    if (!self)
        co_return;
    // Written after taking the lock, so each write carries every change made before it.
    // The write runs on a worker thread. (The future is made in its own statement: g++ 12
    // destroys a lambda's captures twice when the lambda is built inside a co_await.)
    quint64 const change = m_change;
    QFuture<std::expected<void, QString>> future = QtConcurrent::run(files::writeFileAtomically, m_filePath,
        QByteArray::fromStdString(m_values.dump(-1, ' ', false, json::error_handler_t::replace)));
    m_writing = future;
    std::expected<void, QString> written = co_await future;
    if (written && self)
        m_savedChange = std::max(m_savedChange, change);
    if (!written) {
        qCWarning(lcPrefs).noquote() << "Could not save preferences:" << written.error();
        throw errors::AppException(QStringLiteral("Could not save preferences: ") + written.error());
    }
}

} // namespace tessarin::prefs

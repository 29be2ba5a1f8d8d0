#include "host/services/open_with_bridge.h"

#include <QFileInfo>
#include <QLoggingCategory>
#include <QVariantMap>

#include <algorithm>

namespace tessarin::host {

namespace {
    Q_LOGGING_CATEGORY(lcOpenWith, "open_with")

    QVariantMap entryFor(QString const& path)
    {
        return QVariantMap { { QStringLiteral("path"), path }, { QStringLiteral("name"), QFileInfo(path).fileName() } };
    }
}

OpenWithBridge::OpenWithBridge(Clock clock, QObject* parent)
    : QObject(parent)
    , m_clock(clock ? std::move(clock) : Clock([] { return std::chrono::steady_clock::now(); }))
{
}

void OpenWithBridge::enqueueUrls(QList<QUrl> const& urls)
{
    QStringList paths;
    for (QUrl const& url : urls) {
        if (url.isLocalFile())
            paths.append(url.toLocalFile());
    }
    enqueuePaths(paths);
}

void OpenWithBridge::enqueuePaths(QStringList const& paths)
{
    QStringList kept;
    for (QString const& path : paths) {
        QFileInfo const info(path);
        if (info.exists() && !info.isDir())
            kept.append(path);
    }
    if (kept.isEmpty() || isDuplicateBatch(kept))
        return;

    emit activateRequested();

    if (m_sink) {
        QVariantList batch;
        for (QString const& path : kept)
            batch.append(entryFor(path));
        m_sink(batch);
        return;
    }
    qsizetype dropped = 0;
    for (QString const& path : kept) {
        if (m_pendingPaths.contains(path))
            continue;
        if (m_pending.size() >= kMaxPending) {
            ++dropped;
            continue;
        }
        m_pendingPaths.insert(path);
        m_pending.append(entryFor(path));
    }
    if (dropped > 0)
        qCWarning(lcOpenWith) << "Open-with queue is full; dropped" << dropped << "file(s)";
}

QVariantList OpenWithBridge::takeInitialFiles()
{
    QVariantList taken;
    taken.swap(m_pending);
    m_pendingPaths.clear();
    return taken;
}

void OpenWithBridge::listen(Sink sink)
{
    m_sink = std::move(sink);
    if (m_sink && !m_pending.isEmpty())
        m_sink(takeInitialFiles());
}

void OpenWithBridge::cancel() { m_sink = nullptr; }

bool OpenWithBridge::isDuplicateBatch(QStringList const& kept)
{
    QStringList sorted = kept;
    std::sort(sorted.begin(), sorted.end());
    QString const signature = sorted.join(QChar(u'\0'));
    auto const now = m_clock();
    if (m_hasLastBatch && signature == m_lastBatchSignature && now - m_lastBatchAt < kRepeatWindow)
        return true;
    m_lastBatchSignature = signature;
    m_lastBatchAt = now;
    m_hasLastBatch = true;
    return false;
}

}

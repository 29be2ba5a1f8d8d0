#pragma once
// The host's open-with queue: documents asked for by the command line or a second launch,
// with the repeat window and a bounded queue.

#include <QList>
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QVariantList>

#include <chrono>
#include <functional>

namespace tessarin::host {

// Collects the documents the user asks the application to open (command-line files and
// files forwarded by a second launch) and hands them to the App as batches of
// {"path", "name"} maps. Batches that arrive before the App listens wait in a queue that
// the App takes once at start-up; later ones go straight to the listener.
class OpenWithBridge : public QObject {
    Q_OBJECT
public:
    using Clock = std::function<std::chrono::steady_clock::time_point()>;
    using Sink = std::function<void(QVariantList const& batch)>;

    // The same documents asked for again within this window are one request repeated
    // (the desktop and a second launch can both report a double-click).
    static constexpr std::chrono::milliseconds kRepeatWindow { 750 };
    // The queue is bounded: a flood of requests while the App is not listening must not
    // grow memory without end. Entries beyond this are dropped and logged.
    static constexpr qsizetype kMaxPending = 10000;

    explicit OpenWithBridge(Clock clock = {}, QObject* parent = nullptr);

    // Keeps the local files of the URLs (file:// URLs become paths); other schemes are
    // not documents and are ignored.
    void enqueueUrls(QList<QUrl> const& urls);
    // Keeps the paths that name existing files (symbolic links followed; folders and
    // missing paths dropped), then sends or queues them as one batch.
    void enqueuePaths(QStringList const& paths);

    // "takeInitialFiles": everything queued, in order; empties the queue.
    QVariantList takeInitialFiles();
    // The App starts listening: queued entries are flushed to the sink as one batch.
    void listen(Sink sink);
    void cancel();
    bool isListening() const { return static_cast<bool>(m_sink); }

    qsizetype pendingCount() const { return m_pending.size(); }

signals:
    // Emitted once per accepted batch: the window should come to the front.
    void activateRequested();

private:
    bool isDuplicateBatch(QStringList const& kept);

    Clock m_clock;
    Sink m_sink;
    QVariantList m_pending;
    QSet<QString> m_pendingPaths;
    QString m_lastBatchSignature;
    std::chrono::steady_clock::time_point m_lastBatchAt {};
    bool m_hasLastBatch = false;
};

}

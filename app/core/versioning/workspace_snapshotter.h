#pragma once
// Captures of a whole workspace folder before and after the tools that change files
// without naming them, within fixed limits.

#include "app/core/versioning/version_store.h"

#include <QHash>
#include <QStringList>
#include <memory>
#include <optional>

namespace tessarin::versioning {

// Limits of one capture.
inline constexpr int maxCaptureFiles = 20'000;
inline constexpr qint64 maxCaptureBytes = 524'288'000;
inline constexpr qint64 maxBaselineFileBytes = 26'214'400;
inline constexpr int maxBaselineFiles = 100;
inline constexpr qint64 maxBaselineBytes = 52'428'800;

// Captures a whole workspace folder before and after the tools that change files their
// arguments do not name (a shell command, a PDF split): files that are new or changed since
// the last capture are committed, a vanished file whose content reappears elsewhere is
// recorded as a move, and the rest of the vanished files as deletions. It remembers what it
// saw between captures, so unchanged files (same size and time) are never read again.
class WorkspaceSnapshotter {
public:
    struct Entry {
        qint64 size = 0;
        qint64 modifiedMs = 0;
        QString sha256; // empty when the content was not read
        bool operator==(Entry const&) const = default;
    };

    WorkspaceSnapshotter(QString root, std::shared_ptr<VersionStore> store, UserId userId);

    // Never fails for file-system reasons; commit failures are passed over.
    QCoro::Task<void> capture(bool before, std::optional<QString> messageId, std::optional<QString> sessionId,
        std::optional<QString> toolName);

    bool primed() const { return m_primed; }
    std::optional<Entry> entryFor(QString const& path) const;
    qsizetype indexSize() const { return m_order.size(); }

private:
    struct Capture;
    QCoro::Task<void> walk(Capture& capture, QString folder, int depth);
    QCoro::Task<void> visitFile(Capture& capture, QString path, qint64 size, qint64 modifiedMs);
    QCoro::Task<void> commitContent(Capture const& capture, QString path, QByteArray bytes, QString digest);
    QCoro::Task<void> commitDeletion(Capture const& capture, QString path);

    QString m_root;
    std::shared_ptr<VersionStore> m_store;
    UserId m_userId;
    QStringList m_order;
    QHash<QString, Entry> m_index;
    bool m_primed = false;
};

} // namespace tessarin::versioning

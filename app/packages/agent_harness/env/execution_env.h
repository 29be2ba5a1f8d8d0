#pragma once

// The one gate through which the assistant's built-in tools touch the machine: file
// operations relative to a working folder and, later, shell commands. Every operation
// answers a Result (the value or an error) and never throws for a file-system failure.

#include "app/packages/agent_harness/env/file_error.h"

#include <QByteArray>
#include <QString>
#include <functional>
#include <memory>
#include <qcoro/qcorotask.h>
#include <vector>

namespace tessarin::agent_harness {

class FileSystem {
public:
    virtual ~FileSystem() = default;

    // The whole file, decoded as UTF-8 (a malformed sequence fails the read); reading a
    // folder fails with isDirectory.
    virtual QCoro::Task<Result<QString>> readTextFile(QString path) = 0;
    virtual QCoro::Task<Result<FileBytes>> readBinaryFile(QString path) = 0;
    // Creates missing parent folders, then replaces the file's content with the text.
    virtual QCoro::Task<Result<void>> writeFile(QString path, QString content) = 0;
    // The folder and every missing ancestor; an existing folder is success.
    virtual QCoro::Task<Result<void>> createDir(QString path) = 0;
    // The folder's direct entries sorted by name (UTF-16 code units); entries whose kind
    // cannot be read (a broken link, a socket) are left out.
    virtual QCoro::Task<Result<std::vector<FileInfo>>> listDir(QString path) = 0;
    virtual QCoro::Task<Result<FileInfo>> fileInfo(QString path) = 0;
    // Whether anything, a broken link included, is at the path.
    virtual QCoro::Task<Result<bool>> exists(QString path) = 0;
    // The path resolved against the working folder; never touches the disk.
    virtual QString absolutePath(QString const& path) const = 0;

    // The size in bytes of the file at the path (links followed), so that a caller can
    // bound a read before making it.
    virtual QCoro::Task<Result<qint64>> fileSize(QString path) = 0;
    // Reads the file a line at a time without holding it whole: each line (without its line
    // feed; a last line without one included) goes to the callback, which returns false to
    // stop early.
    virtual QCoro::Task<Result<void>> readLines(QString path, std::function<bool(QByteArrayView line)> each) = 0;
};

// The shell half of the environment: foreground commands and background jobs.
class Shell;

class ExecutionEnv : public FileSystem {
public:
    virtual QString const& cwd() const = 0;
    virtual std::shared_ptr<Shell> const& shell() const = 0;
};

using ExecutionEnvPtr = std::shared_ptr<ExecutionEnv>;

} // namespace tessarin::agent_harness

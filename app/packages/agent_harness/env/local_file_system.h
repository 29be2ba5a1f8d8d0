#pragma once

// The environment's file part on this machine. Paths are resolved against the working
// folder and otherwise served as written (an absolute path anywhere, or one that climbs out
// of the working folder, is served like any other), except the application's own data
// files, which every operation refuses. Writes replace a file atomically.

#include "app/packages/agent_harness/env/execution_env.h"
#include "app/packages/agent_harness/env/protected_paths.h"
#include "app/packages/agent_harness/shell/local_shell.h"

#include <functional>

namespace tessarin::agent_harness {

class LocalFileSystem final : public FileSystem {
public:
    // The largest file any whole-file read holds in memory: the largest archive the read
    // tool opens. Callers that want less check fileSize first.
    static constexpr qint64 maxWholeFileBytes = 268435456;

    explicit LocalFileSystem(QString cwd, ProtectedPaths protectedPaths = ProtectedPaths::applicationOwnData());

    QString const& cwd() const { return m_cwd; }
    ProtectedPaths const& protectedPaths() const { return m_protected; }

    QCoro::Task<Result<QString>> readTextFile(QString path) override;
    QCoro::Task<Result<FileBytes>> readBinaryFile(QString path) override;
    QCoro::Task<Result<void>> writeFile(QString path, QString content) override;
    QCoro::Task<Result<void>> createDir(QString path) override;
    QCoro::Task<Result<std::vector<FileInfo>>> listDir(QString path) override;
    QCoro::Task<Result<FileInfo>> fileInfo(QString path) override;
    QCoro::Task<Result<bool>> exists(QString path) override;
    QString absolutePath(QString const& path) const override { return resolve(path); }
    QCoro::Task<Result<qint64>> fileSize(QString path) override;
    QCoro::Task<Result<void>> readLines(QString path, std::function<bool(QByteArrayView line)> each) override;

    // The same operations without the asynchronous wrapper, for callers already off the
    // event loop and for tests.
    Result<QByteArray> readBytesNow(QString const& path) const;
    Result<QString> readTextNow(QString const& path) const;
    Result<void> writeNow(QString const& path, QString const& content) const;
    Result<void> createDirNow(QString const& path) const;
    Result<std::vector<FileInfo>> listDirNow(QString const& path) const;
    Result<FileInfo> fileInfoNow(QString const& path) const;
    Result<bool> existsNow(QString const& path) const;
    Result<qint64> fileSizeNow(QString const& path) const;
    Result<void> readLinesNow(QString const& path, std::function<bool(QByteArrayView line)> const& each) const;

    // `cwd` + "/" + path, unless the path is absolute ("/…") or starts with a drive letter
    // ("C:\…", "C:/…"). Nothing is normalised.
    QString resolve(QString const& path) const;

    // For tests: runs after a write's new content is complete in its temporary file and
    // before it replaces the target; returning false makes the write fail there, as a full
    // disk or a crash would. Process-wide while it lives.
    class ScopedWriteFault {
    public:
        explicit ScopedWriteFault(std::function<bool(QString const& target)> proceed);
        ~ScopedWriteFault();
        ScopedWriteFault(ScopedWriteFault const&) = delete;
        ScopedWriteFault& operator=(ScopedWriteFault const&) = delete;
    };

private:
    // The refusal for a protected path, or none.
    std::optional<FileError> refused(QString const& resolved) const;
    // The resolved path, unless it is refused.
    Result<QString> allowedPath(QString const& path) const;
    // The resolved path of something a whole-file read can read: allowed, there, no folder.
    Result<QString> readablePath(QString const& path) const;

    QString m_cwd;
    ProtectedPaths m_protected;
};

// A file part and a shell part together, as the tools see them.
class LocalExecutionEnv final : public ExecutionEnv {
public:
    LocalExecutionEnv(std::shared_ptr<LocalFileSystem> fileSystem, std::shared_ptr<Shell> shell);
    // An environment over the working folder with the application's data protected.
    static std::shared_ptr<LocalExecutionEnv> create(QString cwd);

    LocalFileSystem const& fileSystem() const { return *m_files; }
    QString const& cwd() const override { return m_files->cwd(); }
    std::shared_ptr<Shell> const& shell() const override { return m_shell; }

    QCoro::Task<Result<QString>> readTextFile(QString path) override { return m_files->readTextFile(path); }
    QCoro::Task<Result<FileBytes>> readBinaryFile(QString path) override { return m_files->readBinaryFile(path); }
    QCoro::Task<Result<void>> writeFile(QString path, QString content) override
    {
        return m_files->writeFile(path, content);
    }
    QCoro::Task<Result<void>> createDir(QString path) override { return m_files->createDir(path); }
    QCoro::Task<Result<std::vector<FileInfo>>> listDir(QString path) override { return m_files->listDir(path); }
    QCoro::Task<Result<FileInfo>> fileInfo(QString path) override { return m_files->fileInfo(path); }
    QCoro::Task<Result<bool>> exists(QString path) override { return m_files->exists(path); }
    QString absolutePath(QString const& path) const override { return m_files->absolutePath(path); }
    QCoro::Task<Result<qint64>> fileSize(QString path) override { return m_files->fileSize(path); }
    QCoro::Task<Result<void>> readLines(QString path, std::function<bool(QByteArrayView line)> each) override
    {
        return m_files->readLines(path, std::move(each));
    }

private:
    std::shared_ptr<LocalFileSystem> m_files;
    std::shared_ptr<Shell> m_shell;
};

} // namespace tessarin::agent_harness

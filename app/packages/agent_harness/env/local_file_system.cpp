#include "app/packages/agent_harness/env/local_file_system.h"

#include "app/platform/errors/try.h"
#include "app/platform/files/regular_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <mutex>
#include <sys/stat.h>
#include <unistd.h>

namespace tessarin::agent_harness {

namespace {

    std::mutex faultMutex;
    std::function<bool(QString const&)> writeFault;
    std::atomic<bool> faultSet { false };

    bool writeMayProceed(QString const& target)
    {
        if (!faultSet.load(std::memory_order_acquire))
            return true;
        std::lock_guard lock(faultMutex);
        return !writeFault || writeFault(target);
    }

    QByteArray native(QString const& path) { return QFile::encodeName(path); }

    FileError errorOf(FileErrorCode code, QString message, QString path)
    {
        return FileError { code, std::move(message), std::move(path) };
    }

    class Descriptor {
    public:
        explicit Descriptor(int fd)
            : m_fd(fd)
        {
        }
        ~Descriptor()
        {
            if (m_fd >= 0)
                ::close(m_fd);
        }
        Descriptor(Descriptor const&) = delete;
        Descriptor& operator=(Descriptor const&) = delete;
        int get() const { return m_fd; }
        int release() { return std::exchange(m_fd, -1); }

    private:
        int m_fd;
    };

    // Status with links followed, mapped to the environment's kinds and errors. Anything but
    // a file or a folder is refused as a kind this environment does not serve.
    Result<FileKind> kindOf(QString const& resolved)
    {
        struct stat info { };
        if (::stat(native(resolved).constData(), &info) != 0) {
            int const error = errno;
            if (error == ENOENT)
                return std::unexpected(
                    errorOf(FileErrorCode::notFound, QStringLiteral("No such file or directory"), resolved));
            return std::unexpected(fileErrorFromErrno(error, resolved));
        }
        if (S_ISREG(info.st_mode))
            return FileKind::file;
        if (S_ISDIR(info.st_mode))
            return FileKind::directory;
        if (S_ISLNK(info.st_mode))
            return FileKind::symlink;
        return std::unexpected(errorOf(FileErrorCode::invalid, QStringLiteral("Unsupported file type"), resolved));
    }

    QString lastSegment(QString const& path) { return path.mid(path.lastIndexOf(u'/') + 1); }

    // Creates the folder and every missing ancestor, keeping the error number of the call
    // that failed.
    int makeFolders(QString const& folder)
    {
        QString const clean = QDir::cleanPath(folder);
        struct stat info { };
        if (::stat(native(clean).constData(), &info) == 0)
            return S_ISDIR(info.st_mode) ? 0 : EEXIST;
        qsizetype const slash = clean.lastIndexOf(u'/');
        if (slash > 0) {
            if (int const error = makeFolders(clean.left(slash)))
                return error;
        }
        if (::mkdir(native(clean).constData(), 0777) != 0 && errno != EEXIST)
            return errno;
        return 0;
    }

    // Where a write lands: a symbolic link is followed to the file it names, so the link
    // stays in place and the file behind it gets the new content.
    QString writeTarget(QString const& resolved)
    {
        QString target = resolved;
        for (int hop = 0; hop < 40; ++hop) {
            QFileInfo const info(target);
            if (!info.isSymLink())
                break;
            target = info.symLinkTarget();
        }
        return target;
    }

    mode_t defaultFileMode()
    {
        static mode_t const mode = [] {
            mode_t const mask = ::umask(0);
            ::umask(mask);
            return mode_t(0666 & ~mask);
        }();
        return mode;
    }

    bool writeAll(int fd, QByteArray const& bytes)
    {
        qsizetype done = 0;
        while (done < bytes.size()) {
            ssize_t const n = ::write(fd, bytes.constData() + done, size_t(bytes.size() - done));
            if (n < 0) {
                if (errno == EINTR)
                    continue;
                return false;
            }
            done += n;
        }
        return true;
    }

} // namespace

LocalFileSystem::ScopedWriteFault::ScopedWriteFault(std::function<bool(QString const&)> proceed)
{
    std::lock_guard lock(faultMutex);
    writeFault = std::move(proceed);
    faultSet.store(true, std::memory_order_release);
}

LocalFileSystem::ScopedWriteFault::~ScopedWriteFault()
{
    std::lock_guard lock(faultMutex);
    writeFault = nullptr;
    faultSet.store(false, std::memory_order_release);
}

LocalFileSystem::LocalFileSystem(QString cwd, ProtectedPaths protectedPaths)
    : m_cwd(std::move(cwd))
    , m_protected(std::move(protectedPaths))
{
}

QString LocalFileSystem::resolve(QString const& path) const
{
    static QRegularExpression const drive(QStringLiteral("^[a-zA-Z]:[\\\\/]"));
    if (path.startsWith(u'/') || drive.match(path).hasMatch())
        return path;
    return m_cwd + u'/' + path;
}

std::optional<FileError> LocalFileSystem::refused(QString const& resolved) const
{
    if (!m_protected.covers(resolved))
        return std::nullopt;
    return errorOf(FileErrorCode::permissionDenied, ProtectedPaths::refusalMessage(), resolved);
}

Result<QString> LocalFileSystem::allowedPath(QString const& path) const
{
    QString const resolved = resolve(path);
    if (auto error = refused(resolved))
        return std::unexpected(*error);
    return resolved;
}

Result<QString> LocalFileSystem::readablePath(QString const& path) const
{
    QString const resolved = TRY(allowedPath(path));
    FileKind const kind = TRY(kindOf(resolved));
    if (kind == FileKind::directory)
        return std::unexpected(errorOf(FileErrorCode::isDirectory, QStringLiteral("Is a directory"), resolved));
    return resolved;
}

Result<QByteArray> LocalFileSystem::readBytesNow(QString const& path) const
{
    QString const resolved = TRY(readablePath(path));
    files::FileRead read = files::readRegularFile(resolved, maxWholeFileBytes);
    switch (read.status) {
    case files::FileReadStatus::ok:
        return std::move(read.bytes);
    case files::FileReadStatus::missing:
        return std::unexpected(fileErrorFromErrno(read.systemError ? read.systemError : ENOENT, resolved));
    case files::FileReadStatus::unreadable:
        return std::unexpected(fileErrorFromErrno(read.systemError ? read.systemError : EIO, resolved));
    case files::FileReadStatus::notRegular:
        return std::unexpected(errorOf(FileErrorCode::invalid, QStringLiteral("Unsupported file type"), resolved));
    case files::FileReadStatus::tooLarge:
        return std::unexpected(errorOf(FileErrorCode::unknown,
            QStringLiteral("File is too large to read whole (more than %1 bytes)").arg(maxWholeFileBytes), resolved));
    case files::FileReadStatus::changing:
        break;
    }
    return std::unexpected(
        errorOf(FileErrorCode::unknown, QStringLiteral("File kept changing while it was read"), resolved));
}

Result<QString> LocalFileSystem::readTextNow(QString const& path) const
{
    QByteArray const bytes = TRY(readBytesNow(path));
    return decodeFileText(bytes, resolve(path));
}

Result<void> LocalFileSystem::writeNow(QString const& path, QString const& content) const
{
    QString const resolved = TRY(allowedPath(path));
    QString const target = writeTarget(resolved);
    if (auto error = refused(target))
        return std::unexpected(*error);
    qsizetype const slash = target.lastIndexOf(u'/');
    QString const folder = slash > 0 ? target.left(slash) : QStringLiteral("/");
    if (int const error = makeFolders(folder))
        return std::unexpected(fileErrorFromErrno(error, resolved));

    struct stat existing { };
    mode_t const mode
        = ::stat(native(target).constData(), &existing) == 0 ? mode_t(existing.st_mode & 07777) : defaultFileMode();
    // A hidden temporary file beside the target, so that the final rename stays on one file
    // system and never leaves a half-written target behind.
    QByteArray pattern = native(folder + QStringLiteral("/.") + lastSegment(target) + QStringLiteral(".XXXXXX"));
    Descriptor fd(::mkostemp(pattern.data(), O_CLOEXEC));
    if (fd.get() < 0)
        return std::unexpected(fileErrorFromErrno(errno, resolved));
    auto fail = [&](int error) -> Result<void> {
        ::unlink(pattern.constData());
        return std::unexpected(fileErrorFromErrno(error, resolved));
    };
    if (!writeAll(fd.get(), content.toUtf8()))
        return fail(errno);
    if (::fchmod(fd.get(), mode) != 0 || ::fsync(fd.get()) != 0)
        return fail(errno);
    if (::close(fd.release()) != 0)
        return fail(errno);
    if (!writeMayProceed(target))
        return fail(EIO);
    if (::rename(pattern.constData(), native(target).constData()) != 0)
        return fail(errno);
    return {};
}

Result<void> LocalFileSystem::createDirNow(QString const& path) const
{
    QString const resolved = TRY(allowedPath(path));
    if (int const error = makeFolders(resolved))
        return std::unexpected(fileErrorFromErrno(error, resolved));
    return {};
}

Result<std::vector<FileInfo>> LocalFileSystem::listDirNow(QString const& path) const
{
    QString const resolved = TRY(allowedPath(path));
    DIR* folder = ::opendir(native(resolved).constData());
    if (!folder)
        return std::unexpected(fileErrorFromErrno(errno, resolved));
    std::vector<FileInfo> entries;
    QString const prefix = resolved.endsWith(u'/') ? resolved : resolved + u'/';
    int failure = 0;
    while (true) {
        errno = 0;
        dirent const* entry = ::readdir(folder);
        if (!entry) {
            failure = errno;
            break;
        }
        QString const name = QFile::decodeName(entry->d_name);
        if (name == u"." || name == u"..")
            continue;
        // The kind comes from the followed link; what cannot be looked up is left out.
        auto kind = kindOf(prefix + name);
        if (kind)
            entries.push_back(FileInfo { name, *kind });
    }
    ::closedir(folder);
    if (failure)
        return std::unexpected(fileErrorFromErrno(failure, resolved));
    std::sort(entries.begin(), entries.end(), [](FileInfo const& a, FileInfo const& b) { return a.name < b.name; });
    return entries;
}

Result<FileInfo> LocalFileSystem::fileInfoNow(QString const& path) const
{
    QString const resolved = TRY(allowedPath(path));
    FileKind const kind = TRY(kindOf(resolved));
    return FileInfo { lastSegment(resolved), kind };
}

Result<bool> LocalFileSystem::existsNow(QString const& path) const
{
    QString const resolved = TRY(allowedPath(path));
    struct stat info { };
    if (::lstat(native(resolved).constData(), &info) == 0)
        return true;
    int const error = errno;
    if (error == ENOENT || error == ENOTDIR)
        return false;
    return std::unexpected(fileErrorFromErrno(error, resolved));
}

Result<qint64> LocalFileSystem::fileSizeNow(QString const& path) const
{
    QString const resolved = TRY(allowedPath(path));
    struct stat info { };
    if (::stat(native(resolved).constData(), &info) != 0)
        return std::unexpected(fileErrorFromErrno(errno, resolved));
    if (S_ISDIR(info.st_mode))
        return std::unexpected(errorOf(FileErrorCode::isDirectory, QStringLiteral("Is a directory"), resolved));
    return qint64(info.st_size);
}

Result<void> LocalFileSystem::readLinesNow(
    QString const& path, std::function<bool(QByteArrayView line)> const& each) const
{
    // A line longer than this is handed on cut to it; nothing reads such a line whole.
    constexpr qsizetype maxLineBytes = 16 * 1024 * 1024;
    constexpr qsizetype chunkBytes = 1024 * 1024;
    QString const resolved = TRY(readablePath(path));
    Descriptor fd(::open(native(resolved).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    if (fd.get() < 0)
        return std::unexpected(fileErrorFromErrno(errno, resolved));
    struct stat info { };
    if (::fstat(fd.get(), &info) != 0)
        return std::unexpected(fileErrorFromErrno(errno, resolved));
    if (!S_ISREG(info.st_mode))
        return std::unexpected(errorOf(FileErrorCode::invalid, QStringLiteral("Unsupported file type"), resolved));

    QByteArray chunk(chunkBytes, Qt::Uninitialized);
    QByteArray carry;
    bool carryCut = false;
    while (true) {
        ssize_t const n = ::read(fd.get(), chunk.data(), size_t(chunk.size()));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return std::unexpected(fileErrorFromErrno(errno, resolved));
        }
        if (n == 0)
            break;
        QByteArrayView rest(chunk.constData(), n);
        while (!rest.isEmpty()) {
            qsizetype const lf = rest.indexOf('\n');
            QByteArrayView const piece = lf < 0 ? rest : rest.first(lf);
            if (lf < 0) {
                if (!carryCut)
                    carry.append(piece.first(std::min(piece.size(), maxLineBytes - carry.size())));
                carryCut = carry.size() >= maxLineBytes;
                break;
            }
            bool more = true;
            if (carry.isEmpty() && !carryCut) {
                more = each(piece);
            } else {
                if (!carryCut)
                    carry.append(piece.first(std::min(piece.size(), maxLineBytes - carry.size())));
                more = each(carry);
                carry.clear();
                carryCut = false;
            }
            if (!more)
                return {};
            rest = rest.sliced(lf + 1);
        }
    }
    // The text after the last line feed is a line too, an empty one included, as a split at
    // every line feed gives it.
    each(carry);
    return {};
}

QCoro::Task<Result<QString>> LocalFileSystem::readTextFile(QString path) { co_return readTextNow(path); }
QCoro::Task<Result<FileBytes>> LocalFileSystem::readBinaryFile(QString path)
{
    auto bytes = readBytesNow(path);
    if (!bytes)
        co_return std::unexpected(bytes.error());
    co_return FileBytes { std::move(*bytes) };
}
QCoro::Task<Result<void>> LocalFileSystem::writeFile(QString path, QString content)
{
    co_return writeNow(path, content);
}
QCoro::Task<Result<void>> LocalFileSystem::createDir(QString path) { co_return createDirNow(path); }
QCoro::Task<Result<std::vector<FileInfo>>> LocalFileSystem::listDir(QString path) { co_return listDirNow(path); }
QCoro::Task<Result<FileInfo>> LocalFileSystem::fileInfo(QString path) { co_return fileInfoNow(path); }
QCoro::Task<Result<bool>> LocalFileSystem::exists(QString path) { co_return existsNow(path); }
QCoro::Task<Result<qint64>> LocalFileSystem::fileSize(QString path) { co_return fileSizeNow(path); }
QCoro::Task<Result<void>> LocalFileSystem::readLines(QString path, std::function<bool(QByteArrayView line)> each)
{
    co_return readLinesNow(path, each);
}

LocalExecutionEnv::LocalExecutionEnv(std::shared_ptr<LocalFileSystem> fileSystem, std::shared_ptr<Shell> shell)
    : m_files(std::move(fileSystem))
    , m_shell(std::move(shell))
{
}

std::shared_ptr<LocalExecutionEnv> LocalExecutionEnv::create(QString cwd)
{
    // One stateless shell serves every environment of the process.
    return std::make_shared<LocalExecutionEnv>(std::make_shared<LocalFileSystem>(std::move(cwd)), LocalShell::shared());
}

} // namespace tessarin::agent_harness

#include "app/platform/files/regular_file.h"

#include <QFile>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <limits>
#include <mutex>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

namespace tessarin::files {

namespace {

    std::mutex hookMutex;
    std::function<void(QString const&, int)> readHook;
    std::atomic<bool> hookSet { false };

    void runHook(QString const& path, int attempt)
    {
        if (!hookSet.load(std::memory_order_acquire))
            return;
        std::function<void(QString const&, int)> hook;
        {
            std::lock_guard lock(hookMutex);
            hook = readHook;
        }
        if (hook)
            hook(path, attempt);
    }

    // What tells one version of a file from another without reading it. The change time is
    // part of it because no program can set it back, unlike the modification time.
    struct Identity {
        dev_t device = 0;
        ino_t inode = 0;
        off_t size = 0;
        timespec modified {};
        timespec changed {};

        explicit Identity(struct stat const& info)
            : device(info.st_dev)
            , inode(info.st_ino)
            , size(info.st_size)
            , modified(info.st_mtim)
            , changed(info.st_ctim)
        {
        }

        bool operator==(Identity const& other) const
        {
            return device == other.device && inode == other.inode && size == other.size
                && modified.tv_sec == other.modified.tv_sec && modified.tv_nsec == other.modified.tv_nsec
                && changed.tv_sec == other.changed.tv_sec && changed.tv_nsec == other.changed.tv_nsec;
        }
    };

    FileRead failure(FileReadStatus status, int error = 0) { return { status, {}, error }; }

    int statPath(QByteArray const& native, Links links, struct stat& info)
    {
        return links == Links::refuse ? ::lstat(native.constData(), &info) : ::stat(native.constData(), &info);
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

    private:
        int m_fd;
    };

    // One attempt. Gives none when the file changed under the read and is worth reading again.
    std::optional<FileRead> readOnce(
        QString const& path, QByteArray const& native, qint64 maxBytes, Links links, int attempt)
    {
        struct stat before { };
        if (statPath(native, links, before) != 0) {
            int const error = errno;
            return failure(
                error == ENOENT || error == ENOTDIR ? FileReadStatus::missing : FileReadStatus::unreadable, error);
        }
        if (!S_ISREG(before.st_mode))
            return failure(FileReadStatus::notRegular);
        // Refused from its size, before any byte is read.
        if (before.st_size > maxBytes)
            return failure(FileReadStatus::tooLarge);

        // Non-blocking, so that a FIFO put in the file's place after the check cannot hang us;
        // the descriptor is checked again below.
        int const flags = O_RDONLY | O_NONBLOCK | O_CLOEXEC | (links == Links::refuse ? O_NOFOLLOW : 0);
        Descriptor fd(::open(native.constData(), flags));
        if (fd.get() < 0) {
            int const error = errno;
            if (error == ELOOP && links == Links::refuse)
                return failure(FileReadStatus::notRegular);
            if (error == ENOENT || error == ENOTDIR)
                return std::nullopt; // it was there a moment ago: something is replacing it
            return failure(FileReadStatus::unreadable, error);
        }
        struct stat opened { };
        if (::fstat(fd.get(), &opened) != 0)
            return failure(FileReadStatus::unreadable, errno);
        if (!S_ISREG(opened.st_mode))
            return failure(FileReadStatus::notRegular);
        if (opened.st_dev != before.st_dev || opened.st_ino != before.st_ino)
            return std::nullopt;

        // At most one byte past the cap, so a file that grows while it is read cannot exhaust
        // memory and still shows that it is too large.
        QByteArray bytes;
        qint64 const cap = maxBytes < std::numeric_limits<qint64>::max() ? maxBytes + 1 : maxBytes;
        bytes.reserve(static_cast<qsizetype>(std::min<qint64>(opened.st_size, cap)));
        char buffer[64 * 1024];
        bool first = true;
        while (bytes.size() < cap) {
            size_t const want = static_cast<size_t>(std::min<qint64>(sizeof buffer, cap - bytes.size()));
            ssize_t const got = ::read(fd.get(), buffer, want);
            if (got < 0) {
                if (errno == EINTR)
                    continue;
                return failure(FileReadStatus::unreadable, errno);
            }
            bytes.append(buffer, got);
            if (first) {
                first = false;
                runHook(path, attempt);
            }
            if (got == 0)
                break;
        }
        if (bytes.size() > maxBytes)
            return failure(FileReadStatus::tooLarge);

        // The same inode, unchanged through the read, still under the path: what was read is
        // one version of the file. Anything else may be a mixture of two.
        struct stat after { };
        struct stat now { };
        if (::fstat(fd.get(), &after) != 0 || statPath(native, links, now) != 0)
            return std::nullopt;
        if (!(Identity(opened) == Identity(after)) || !(Identity(after) == Identity(now)))
            return std::nullopt;
        if (bytes.size() != after.st_size)
            return std::nullopt;
        return FileRead { FileReadStatus::ok, std::move(bytes), 0 };
    }

} // namespace

FileRead readRegularFile(QString const& path, qint64 maxBytes, Links links)
{
    if (path.isEmpty())
        return failure(FileReadStatus::missing, ENOENT);
    QByteArray const native = QFile::encodeName(path);
    maxBytes = std::max<qint64>(maxBytes, 0);
    for (int attempt = 0; attempt < maxReadAttempts; ++attempt) {
        if (auto read = readOnce(path, native, maxBytes, links, attempt))
            return std::move(*read);
    }
    return failure(FileReadStatus::changing);
}

QString describeFileRead(FileRead const& read, qint64 maxBytes)
{
    switch (read.status) {
    case FileReadStatus::ok:
        return {};
    case FileReadStatus::missing:
        return QStringLiteral("does not exist");
    case FileReadStatus::notRegular:
        return QStringLiteral("is not a regular file");
    case FileReadStatus::tooLarge:
        return QStringLiteral("is larger than %1 bytes").arg(maxBytes);
    case FileReadStatus::unreadable:
        return QStringLiteral("cannot be read: %1").arg(QString::fromLocal8Bit(std::strerror(read.systemError)));
    case FileReadStatus::changing:
        return QStringLiteral("kept changing while it was read");
    }
    return {};
}

ScopedReadHook::ScopedReadHook(std::function<void(QString const&, int)> hook)
{
    std::lock_guard lock(hookMutex);
    readHook = std::move(hook);
    hookSet.store(true, std::memory_order_release);
}

ScopedReadHook::~ScopedReadHook()
{
    std::lock_guard lock(hookMutex);
    readHook = nullptr;
    hookSet.store(false, std::memory_order_release);
}

} // namespace tessarin::files

#pragma once

// Reading a file that someone else may have put in place: a user's document, a settings
// file, a key. The path is opened without blocking (a FIFO or a device put where a file was
// expected cannot hang the caller), anything but a regular file is refused, and no more than
// the cap is ever held in memory. A file that changes while it is read (truncated, rewritten,
// replaced by a rename) is read again a few times; one that keeps changing is not returned,
// so no caller records a mixture of two contents that the file never held.

#include <QByteArray>
#include <QString>

#include <functional>

namespace tessarin::files {

enum class FileReadStatus {
    ok,
    missing, // nothing at the path (or a folder on the way is missing)
    notRegular, // a folder, FIFO, socket or device; with Links::refuse also a symbolic link
    tooLarge, // more than the cap
    unreadable, // permissions or an input/output error; the file may well be there
    changing, // it changed during every attempt to read it
};

enum class Links { follow, refuse };

struct FileRead {
    FileReadStatus status = FileReadStatus::unreadable;
    QByteArray bytes; // the whole file when status is ok, else empty
    int systemError = 0; // errno behind missing or unreadable

    bool ok() const { return status == FileReadStatus::ok; }
};

// How many times a file that changed during the read is read before it counts as changing.
inline constexpr int maxReadAttempts = 3;

FileRead readRegularFile(QString const& path, qint64 maxBytes, Links links = Links::follow);

// Why a read gave no bytes, as the end of a sentence ("is not a regular file").
QString describeFileRead(FileRead const& read, qint64 maxBytes);

// For tests: runs after the first chunk of every attempt has been read and before the file
// is checked for changes, with the path and the attempt (from 0), so that a test can change
// the file in the middle of a read without racing a thread. Process-wide while it lives.
class ScopedReadHook {
public:
    explicit ScopedReadHook(std::function<void(QString const& path, int attempt)> hook);
    ~ScopedReadHook();
    ScopedReadHook(ScopedReadHook const&) = delete;
    ScopedReadHook& operator=(ScopedReadHook const&) = delete;
};

} // namespace tessarin::files

#pragma once
// One running instance per user, and the forwarding of a second launch's files to it.

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QStringList>

#include <optional>

class QLocalServer;
class QLocalSocket;

namespace tessarin::host {

// One running Tessarin per user: a second launch hands its files (and the desktop's
// activation token) to the running instance over a local socket and exits.
//
// The socket lives in a per-user folder of mode 0700 ($XDG_RUNTIME_DIR/tessarin, or
// tessarin-<uid> in the temporary folder when that is unset). The server accepts only
// peers of its own user id, reads one bounded message with a time limit, and answers one
// byte once it has taken the files.
struct ForwardedFiles {
    QStringList paths;
    QByteArray activationToken;
};

namespace single_instance {
    inline constexpr qint64 kMaxMessageBytes = 1 << 20;
    inline constexpr qsizetype kMaxPaths = 10000;
    inline constexpr int kReadTimeoutMs = 2000;

    // The socket's path, creating its private folder; nothing when no safe folder can be
    // made (a folder of another user or with loose permissions is never used).
    std::optional<QString> socketPath(QString* error = nullptr);

    QByteArray encode(ForwardedFiles const& files);
    // Decodes one message body (without its length prefix); nothing when it is malformed or
    // over the limits.
    std::optional<ForwardedFiles> decode(QByteArray const& body);

    // Forwards to a running instance; true only when that instance confirmed it took them.
    bool forward(QString const& socketPath, ForwardedFiles const& files, int timeoutMs = kReadTimeoutMs);
}

}
Q_DECLARE_METATYPE(tessarin::host::ForwardedFiles)
namespace tessarin::host {

class SingleInstanceServer : public QObject {
    Q_OBJECT
public:
    explicit SingleInstanceServer(QString socketPath, QObject* parent = nullptr);
    ~SingleInstanceServer() override;

    // Listens, replacing a socket left behind by an instance that was killed. Fails when
    // another live instance owns the socket.
    bool listen(QString* error = nullptr);
    QString const& socketPath() const { return m_socketPath; }

signals:
    void filesForwarded(tessarin::host::ForwardedFiles const& files);

private:
    void accept();
    void serve(QLocalSocket* socket);

    QString m_socketPath;
    QLocalServer* m_server = nullptr;
};

}

#include "host/services/single_instance.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLoggingCategory>
#include <QTimer>
#include <QtEndian>

#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tessarin::host {

namespace {
    Q_LOGGING_CATEGORY(lcSingle, "open_with")

    constexpr char kAck = 'k';

    bool privateFolder(QString const& path, QString* error)
    {
        QByteArray const native = QFile::encodeName(path);
        if (::mkdir(native.constData(), 0700) != 0 && errno != EEXIST) {
            if (error)
                *error = QStringLiteral("cannot create %1: %2").arg(path, QString::fromLocal8Bit(strerror(errno)));
            return false;
        }
        struct stat st { };
        if (::lstat(native.constData(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::getuid()
            || (st.st_mode & 0077) != 0) {
            if (error)
                *error = QStringLiteral("%1 is not a private folder of this user").arg(path);
            return false;
        }
        return true;
    }

    bool peerIsSameUser(qintptr descriptor)
    {
        struct ucred cred { };
        socklen_t length = sizeof cred;
        if (::getsockopt(static_cast<int>(descriptor), SOL_SOCKET, SO_PEERCRED, &cred, &length) != 0)
            return false;
        return cred.uid == ::getuid();
    }
}

namespace single_instance {

    std::optional<QString> socketPath(QString* error)
    {
        QString base = qEnvironmentVariable("XDG_RUNTIME_DIR");
        QString folder = base.isEmpty() ? QDir(QDir::tempPath()).filePath(QStringLiteral("tessarin-%1").arg(::getuid()))
                                        : QDir(base).filePath(QStringLiteral("tessarin"));
        if (!privateFolder(folder, error))
            return std::nullopt;
        return QDir(folder).filePath(QStringLiteral("instance.sock"));
    }

    QByteArray encode(ForwardedFiles const& files)
    {
        QJsonObject object;
        object.insert(QStringLiteral("paths"), QJsonArray::fromStringList(files.paths));
        object.insert(QStringLiteral("token"), QString::fromUtf8(files.activationToken));
        return QJsonDocument(object).toJson(QJsonDocument::Compact);
    }

    std::optional<ForwardedFiles> decode(QByteArray const& body)
    {
        if (body.size() > kMaxMessageBytes)
            return std::nullopt;
        QJsonParseError parseError {};
        QJsonDocument const document = QJsonDocument::fromJson(body, &parseError);
        if (parseError.error != QJsonParseError::NoError || !document.isObject())
            return std::nullopt;
        QJsonObject const object = document.object();
        QJsonValue const paths = object.value(QStringLiteral("paths"));
        if (!paths.isArray() || paths.toArray().size() > kMaxPaths)
            return std::nullopt;
        ForwardedFiles files;
        for (QJsonValue const& path : paths.toArray()) {
            if (!path.isString())
                return std::nullopt;
            files.paths.append(path.toString());
        }
        QJsonValue const token = object.value(QStringLiteral("token"));
        if (token.isString())
            files.activationToken = token.toString().toUtf8();
        return files;
    }

    bool forward(QString const& socketPath, ForwardedFiles const& files, int timeoutMs)
    {
        QByteArray const body = encode(files);
        if (body.size() > kMaxMessageBytes || files.paths.size() > kMaxPaths)
            return false;
        QLocalSocket socket;
        socket.connectToServer(socketPath);
        if (!socket.waitForConnected(timeoutMs))
            return false;
        QByteArray message(4, '\0');
        qToBigEndian<quint32>(static_cast<quint32>(body.size()), message.data());
        message.append(body);
        socket.write(message);
        if (!socket.waitForBytesWritten(timeoutMs))
            return false;
        while (socket.bytesAvailable() < 1) {
            if (!socket.waitForReadyRead(timeoutMs))
                return false;
        }
        char ack = 0;
        return socket.getChar(&ack) && ack == kAck;
    }

}

SingleInstanceServer::SingleInstanceServer(QString socketPath, QObject* parent)
    : QObject(parent)
    , m_socketPath(std::move(socketPath))
{
}

SingleInstanceServer::~SingleInstanceServer()
{
    if (m_server)
        m_server->close();
}

bool SingleInstanceServer::listen(QString* error)
{
    if (!m_server) {
        m_server = new QLocalServer(this);
        // No socket options: with them Qt binds elsewhere and renames over the path,
        // which would silently take the socket away from a running instance. The
        // folder's own mode keeps other users out.
        connect(m_server, &QLocalServer::newConnection, this, &SingleInstanceServer::accept);
    }
    if (m_server->listen(m_socketPath))
        return true;
    if (m_server->serverError() == QAbstractSocket::AddressInUseError) {
        // A socket file is there: either a live instance owns it, or one that was killed
        // left it behind. Only a socket that nobody answers on may be replaced.
        QLocalSocket probe;
        probe.connectToServer(m_socketPath);
        if (probe.waitForConnected(200)) {
            if (error)
                *error = QStringLiteral("another instance is running");
            return false;
        }
        QLocalServer::removeServer(m_socketPath);
        if (m_server->listen(m_socketPath))
            return true;
    }
    if (error)
        *error = m_server->errorString();
    return false;
}

void SingleInstanceServer::accept()
{
    while (QLocalSocket* socket = m_server->nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        if (!peerIsSameUser(socket->socketDescriptor())) {
            qCWarning(lcSingle) << "Refused an open-with connection from another user";
            socket->abort();
            socket->deleteLater();
            continue;
        }
        serve(socket);
    }
}

void SingleInstanceServer::serve(QLocalSocket* socket)
{
    auto* timer = new QTimer(socket);
    timer->setSingleShot(true);
    connect(timer, &QTimer::timeout, socket, [socket] {
        qCWarning(lcSingle) << "An open-with message did not arrive in time";
        socket->abort();
    });
    timer->start(single_instance::kReadTimeoutMs);

    auto buffer = std::make_shared<QByteArray>();
    auto onData = [this, socket, buffer, timer] {
        buffer->append(socket->readAll());
        if (buffer->size() < 4)
            return;
        quint32 const length = qFromBigEndian<quint32>(buffer->constData());
        if (length > single_instance::kMaxMessageBytes) {
            qCWarning(lcSingle) << "Refused an open-with message of" << length << "bytes";
            socket->abort();
            return;
        }
        if (buffer->size() < qsizetype(4 + length))
            return;
        timer->stop();
        std::optional<ForwardedFiles> files = single_instance::decode(buffer->mid(4, length));
        if (!files) {
            qCWarning(lcSingle) << "Refused a malformed open-with message";
            socket->abort();
            return;
        }
        socket->write(&kAck, 1);
        socket->flush();
        socket->disconnectFromServer();
        emit filesForwarded(*files);
    };
    connect(socket, &QLocalSocket::readyRead, this, onData);
    if (socket->bytesAvailable() > 0)
        onData();
}

}

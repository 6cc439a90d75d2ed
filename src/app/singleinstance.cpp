#include "app/singleinstance.h"

#include "app/qtconvert.h"

#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QDir>
#include <QLocalSocket>
#include <QLockFile>
#include <QStandardPaths>
#include <QThread>
#include <QTimer>

#include <sys/socket.h>
#include <unistd.h>

namespace tavelin {

namespace {

// A message is the magic, the length of the UTF-8 path (4 bytes, most significant first) and the path.
constexpr char Magic[4] = {'K', 'M', 'A', 'P'};
constexpr int HeaderBytes = 8;
constexpr int ConnectionTimeoutMs = 5000;

QString runtimeFolder()
{
    // XDG_RUNTIME_DIR is private to the user (mode 0700); Qt falls back to a private folder of its own.
    QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (folder.isEmpty())
        folder = QDir::tempPath();
    return folder;
}

QString folderKey(const std::filesystem::path& programFolder)
{
    std::error_code ec;
    std::filesystem::path canonical = std::filesystem::weakly_canonical(programFolder, ec);
    if (ec)
        canonical = programFolder;
    const QByteArray hash =
        QCryptographicHash::hash(QByteArray::fromStdString(canonical.string()), QCryptographicHash::Sha1);
    return QString::fromLatin1(hash.toHex().left(16));
}

}  // namespace

bool peerIsSameUser(const QLocalSocket& socket)
{
    const qintptr fd = socket.socketDescriptor();
    if (fd < 0)
        return false;
    ucred credentials{};
    socklen_t length = sizeof credentials;
    if (::getsockopt(int(fd), SOL_SOCKET, SO_PEERCRED, &credentials, &length) != 0 || length != sizeof credentials)
        return false;
    return credentials.uid == ::getuid();
}

SingleInstance::SingleInstance(const std::filesystem::path& programFolder, QObject* parent) : QObject(parent)
{
    const QString base = runtimeFolder() + "/korvane-map-" + folderKey(programFolder);
    m_serverName = base + ".socket";
    m_lockPath = base + ".lock";
    connect(&m_server, &QLocalServer::newConnection, this, &SingleInstance::acceptConnections);
}

SingleInstance::~SingleInstance() = default;

SingleInstance::Role SingleInstance::claim()
{
    m_lock = std::make_unique<QLockFile>(m_lockPath);
    // The lock is stale only when the copy that took it is gone, never because it is old.
    m_lock->setStaleLockTime(0);
    if (!m_lock->tryLock(0)) {
        if (m_lock->error() == QLockFile::LockFailedError)
            return Role::AlreadyRunning;
        return Role::Running;  // no lock file can be made here: run alone
    }
    // A socket left behind by a copy that ended abnormally would keep listen() from working.
    QLocalServer::removeServer(m_serverName);
    m_server.setSocketOptions(QLocalServer::UserAccessOption);
    m_server.listen(m_serverName);
    return Role::Running;
}

void SingleInstance::acceptConnections()
{
    while (QLocalSocket* socket = m_server.nextPendingConnection()) {
        socket->setParent(this);
        if (!peerIsSameUser(*socket)) {
            socket->abort();
            socket->deleteLater();
            continue;
        }
        // A peer that never completes its message is dropped after a while.
        QTimer::singleShot(ConnectionTimeoutMs, socket, [socket] { socket->abort(); });
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] { readMessage(socket); });
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        readMessage(socket);
    }
}

void SingleInstance::readMessage(QLocalSocket* socket)
{
    if (socket->bytesAvailable() < HeaderBytes)
        return;
    const QByteArray header = socket->peek(HeaderBytes);
    const auto* bytes = reinterpret_cast<const unsigned char*>(header.constData());
    const quint32 length = (quint32(bytes[4]) << 24) | (quint32(bytes[5]) << 16) | (quint32(bytes[6]) << 8) | bytes[7];
    if (header.left(4) != QByteArray(Magic, 4) || length > quint32(MaxPathBytes)) {
        socket->abort();
        return;
    }
    if (socket->bytesAvailable() < HeaderBytes + qint64(length))
        return;
    socket->read(HeaderBytes);
    const QByteArray path = socket->read(length);
    socket->disconnectFromServer();
    emit pathReceived(QString::fromUtf8(path));
}

bool SingleInstance::sendPath(const QString& serverName, const QString& path, int timeoutMs)
{
    const QByteArray utf8Path = path.toUtf8();
    if (utf8Path.size() > MaxPathBytes)
        return false;
    QByteArray message(Magic, 4);
    const quint32 length = quint32(utf8Path.size());
    message.append(char(length >> 24)).append(char(length >> 16)).append(char(length >> 8)).append(char(length));
    message.append(utf8Path);

    QDeadlineTimer deadline(timeoutMs);
    QLocalSocket socket;
    for (;;) {
        socket.connectToServer(serverName);
        if (socket.waitForConnected(int(std::max<qint64>(deadline.remainingTime(), 1))))
            break;
        if (deadline.hasExpired())
            return false;
        QThread::msleep(50);  // the running copy may be between taking its lock and listening
    }
    socket.write(message);
    const bool written = socket.waitForBytesWritten(int(std::max<qint64>(deadline.remainingTime(), 1)));
    socket.disconnectFromServer();
    if (socket.state() != QLocalSocket::UnconnectedState)
        socket.waitForDisconnected(200);
    return written || socket.bytesToWrite() == 0;
}

}  // namespace tavelin

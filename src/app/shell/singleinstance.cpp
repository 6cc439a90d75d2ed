#include "app/shell/singleinstance.h"

#include "app/shell/handoffmessage.h"
#include "app/common/qtconvert.h"
#include "model/privatefolder.h"

#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QDir>
#include <QLocalSocket>
#include <QLockFile>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <sys/socket.h>
#include <unistd.h>

namespace tavelin {

namespace {

constexpr int ConnectionTimeoutMs = 5000;

}  // namespace

QString privateRuntimeFolder()
{
    // XDG_RUNTIME_DIR is private to the user when the session sets it up.
    const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty() && isPrivateFolder(runtime.toStdString()))
        return QString::fromLocal8Bit(runtime);
    // Otherwise a folder of our own in the user's cache folder, where no other user can create
    // anything first; it is made private if it is not, and refused if it is not ours.
    QByteArray cache = qgetenv("XDG_CACHE_HOME");
    if (cache.isEmpty() || !cache.startsWith('/')) {
        const QByteArray home = qgetenv("HOME");
        if (home.isEmpty())
            return {};
        cache = home + "/.cache";
    }
    const QByteArray folder = cache + "/korvane-map";
    return makePrivateFolder(folder.toStdString()).empty() ? QString::fromLocal8Bit(folder) : QString();
}

namespace {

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
    const QString folder = privateRuntimeFolder();
    if (!folder.isEmpty()) {
        const QString base = folder + "/korvane-map-" + folderKey(programFolder);
        m_serverName = base + ".socket";
        m_lockPath = base + ".lock";
    }
    connect(&m_server, &QLocalServer::newConnection, this, &SingleInstance::acceptConnections);
}

SingleInstance::~SingleInstance() = default;

SingleInstance::Role SingleInstance::claim()
{
    if (m_lockPath.isEmpty())
        return Role::Running;  // no private folder for the lock and the socket: run alone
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
    const QByteArray received = socket->peek(std::min<qint64>(socket->bytesAvailable(), MaxPathBytes + 8));
    const HandOffMessage message =
        parseHandOffMessage(std::string_view(received.constData(), std::size_t(received.size())), MaxPathBytes);
    if (message.status == HandOffStatus::Bad) {
        socket->abort();
        return;
    }
    if (message.status == HandOffStatus::Incomplete)
        return;
    socket->read(qint64(message.length));
    socket->disconnectFromServer();
    emit pathReceived(QString::fromStdString(message.path));
}

bool SingleInstance::sendPath(const QString& serverName, const QString& path, int timeoutMs)
{
    const QByteArray utf8Path = path.toUtf8();
    if (utf8Path.size() > MaxPathBytes)
        return false;
    const std::string encoded = encodeHandOffMessage(utf8Path.toStdString());
    const QByteArray message(encoded.data(), qsizetype(encoded.size()));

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
    // The path goes only to a copy run by this user.
    if (!peerIsSameUser(socket))
        return false;
    socket.write(message);
    const bool written = socket.waitForBytesWritten(int(std::max<qint64>(deadline.remainingTime(), 1)));
    socket.disconnectFromServer();
    if (socket.state() != QLocalSocket::UnconnectedState)
        socket.waitForDisconnected(200);
    return written || socket.bytesToWrite() == 0;
}

}  // namespace tavelin

#pragma once

#include <QLocalServer>
#include <QObject>
#include <QString>

#include <filesystem>
#include <memory>

class QLockFile;
class QLocalSocket;

namespace tavelin {

// One running designer per user and program folder (two copies would share the undo snapshots and
// work files of the folder). The first copy takes a lock file and listens on a local socket in the
// user's runtime folder; a later launch finds the lock taken, sends its command line -- the map to
// open -- to the running copy and ends. Only the same user's processes can reach the socket; the
// running copy checks the peer's user id of every connection before it reads a byte, and a launch
// checks the listening peer's before it sends its path.
class SingleInstance : public QObject {
    Q_OBJECT
public:
    enum class Role { Running, AlreadyRunning };

    explicit SingleInstance(const std::filesystem::path& programFolder, QObject* parent = nullptr);
    ~SingleInstance() override;

    // Becomes the running copy, or finds that another copy is running. A lock file that cannot be
    // made at all leaves this copy running alone, without a hand-off.
    Role claim();
    bool listening() const { return m_server.isListening(); }

    // The socket and the lock file of the program folder.
    const QString& serverName() const { return m_serverName; }
    const QString& lockFileName() const { return m_lockPath; }

    // Sends a path to the copy listening on `serverName`; false when none could be reached within
    // the time given. A copy that is still starting is given that long to begin listening.
    static bool sendPath(const QString& serverName, const QString& path, int timeoutMs = 3000);

    // The longest message the running copy reads (a path and its framing).
    static constexpr int MaxPathBytes = 32 * 1024;

signals:
    void pathReceived(const QString& path);

private:
    void acceptConnections();
    void readMessage(QLocalSocket* socket);

    QString m_serverName;
    QString m_lockPath;
    std::unique_ptr<QLockFile> m_lock;
    QLocalServer m_server;
};

// The folder of the lock file and the socket: $XDG_RUNTIME_DIR when it is private to the user, else
// the user's cache folder's "korvane-map" (made mode 0700); empty when neither is private to the
// user, and the designer then runs without a hand-off.
QString privateRuntimeFolder();

// True when the process at the other end of a connected local socket runs as this user.
bool peerIsSameUser(const QLocalSocket& socket);

}  // namespace tavelin

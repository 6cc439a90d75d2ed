// One designer per program folder: a second launch hands its map to the running copy and ends.

#include "app/designerfixture.h"
#include "app/testrunner.h"

#include "app/shell/singleinstance.h"
#include "model/mapfile.h"

#include <QLocalSocket>
#include <QLockFile>
#include <QSignalSpy>

#include <cstring>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

namespace tavelin::test {

namespace {

std::filesystem::path writeMapFile(const ProgramFolder& folder, const std::string& name, Integer terrain)
{
    PaletteTables palette = makePalette("Basic");
    MapModel map = makeMap(palette);
    map.Grid(1, 1).Terrain = terrain;
    const auto file = folder.maps() / name;
    writeMap(file, map, palette, {});
    return file;
}

// Builds a hand-off message: the four bytes "KMAP", then the length as four bytes with the most
// significant first, then the path. For length 11 the length bytes are 0, 0, 0, 11; for 1u << 30
// they are 0x40, 0, 0, 0. The length is passed separately so the tests can make it disagree with
// the path.
QByteArray message(const QByteArray& path, quint32 length)
{
    QByteArray bytes("KMAP");
    bytes.append(char(length >> 24)).append(char(length >> 16)).append(char(length >> 8)).append(char(length));
    return bytes + path;
}

}  // namespace

class SingleInstanceTest : public QObject {
    Q_OBJECT
private slots:
    void secondLaunchHandsItsMapOver_data();
    void secondLaunchHandsItsMapOver();
    void aHandOffWaitsForAnOpenDialog();
    void aRunningCopyThatCannotBeReachedIsReported();
    void onlyWellFormedMessagesAreTaken_data();
    void onlyWellFormedMessagesAreTaken();
    void eachProgramFolderHasItsOwnCopy();
    void withoutARuntimeFolderAPrivateFolderOfOurOwnIsUsed();
    void aLaunchSendsItsPathOnlyToItsOwnUser();
};

// With nothing unsaved, no question is asked, so that row's answer is never read; only the dirty
// rows put Yes/No/Cancel to use.
void SingleInstanceTest::secondLaunchHandsItsMapOver_data()
{
    QTest::addColumn<bool>("dirty");
    QTest::addColumn<Answer>("answer");
    QTest::addColumn<bool>("opened");
    QTest::newRow("nothing unsaved") << false << Answer::Cancel << true;
    QTest::newRow("unsaved, No: opened") << true << Answer::No << true;
    QTest::newRow("unsaved, Cancel: kept") << true << Answer::Cancel << false;
}

void SingleInstanceTest::secondLaunchHandsItsMapOver()
{
    QFETCH(bool, dirty);
    QFETCH(Answer, answer);
    QFETCH(bool, opened);
    ProgramFolder folder;
    folder.writeSettings(QuietSettings);
    // The terrain value written to hex (1, 1) is what the running copy is later checked for,
    // proving it loaded this very file rather than keeping its own map.
    const auto file = writeMapFile(folder, "handed over.vrx", 7);
    auto running = startDesigner(folder, {}, std::nullopt, true);
    QCOMPARE(running->started, StartUpResult::Running);
    QVERIFY((*running)->singleInstance() && (*running)->singleInstance()->listening());
    if (dirty)
        paintHexes(**running, 3, 1, {{2, 2}});
    running->prompts.answers = {answer};

    // The second launch: a map path in two pieces, as an unquoted path with a blank arrives.
    const QString path = QString::fromStdString(file.string());
    // Splitting on blanks turns "…/handed over.vrx" into two arguments, so the second launch must
    // join them back into one path before sending it.
    auto second = startDesigner(folder, path.split(' '), std::nullopt, true);
    // The second copy reports HandedOff, stays hidden and shows no message of its own; all
    // prompting happens in the running copy.
    QCOMPARE(second->started, StartUpResult::HandedOff);
    QVERIFY(!(*second)->isVisible());
    QVERIFY(second->prompts.messages.empty());

    if (opened) {
        // The hand-off arrives over a socket and is handled later in the event loop, so the title
        // is polled rather than read once.
        QTRY_COMPARE((*running)->windowTitle(), QString("Korvane Map - handed over.vrx"));
        QCOMPARE(running->map().Grid(1, 1).Terrain, Integer(7));
        QVERIFY(!running->map().MapDirty);
    } else {
        // First wait until the question has been asked. The short fixed wait then gives a wrongly
        // started load time to show before the unchanged title and kept edit are checked.
        QTRY_COMPARE(running->prompts.questions.size(), std::size_t(1));
        QTest::qWait(50);
        QCOMPARE((*running)->windowTitle(), QString("Korvane Map"));
        QCOMPARE(running->map().Grid(2, 2).Feature, Integer(1));
    }
    QCOMPARE(running->prompts.questions.size(), std::size_t(dirty ? 1 : 0));
    if (dirty) {
        QCOMPARE(running->prompts.questions[0].title, std::string("Korvane Map"));
        QCOMPARE(running->prompts.questions[0].text,
                 std::string("Current Map has not been saved.\n\nSave before loading new file?"));
        QCOMPARE(running->prompts.beeps, 1);
    }
}

void SingleInstanceTest::aHandOffWaitsForAnOpenDialog()
{
    ProgramFolder folder;
    folder.writeSettings(QuietSettings);
    const auto file = writeMapFile(folder, "later.vrx", 3);
    auto running = startDesigner(folder, {}, std::nullopt, true);
    QDialog dialog(running->window.get());
    dialog.setModal(true);
    dialog.show();
    // sendPath succeeds because the message is delivered. Only opening the map is held back while
    // the modal dialog is up, which is why the title is still unchanged after 400 ms.
    QVERIFY(
        SingleInstance::sendPath((*running)->singleInstance()->serverName(), QString::fromStdString(file.string())));
    QTest::qWait(400);
    QCOMPARE((*running)->windowTitle(), QString("Korvane Map"));  // not under the dialog
    dialog.close();
    QTRY_COMPARE((*running)->windowTitle(), QString("Korvane Map - later.vrx"));
}

void SingleInstanceTest::aRunningCopyThatCannotBeReachedIsReported()
{
    ProgramFolder folder;
    folder.writeSettings(QuietSettings);
    // A copy holds the folder's lock but does not listen (it hangs, say).
    const SingleInstance names(folder.path());
    // Holding the folder's lock without a server makes the second launch believe a copy is
    // running. Its hand-off can then only time out, and handOffTimeoutMs keeps that wait to 200
    // ms.
    QLockFile held(names.lockFileName());
    QVERIFY(held.tryLock(0));
    auto second = std::make_unique<Designer>();
    DesignerOptions options;
    options.programFolder = folder.path();
    options.prompts = &second->prompts;
    options.registerFileType = false;
    options.handOffTimeoutMs = 200;
    second->window = std::make_unique<MainWindow>(options);
    // Even when the running copy cannot be reached, the launch still ends as HandedOff, with a
    // single warning rather than a second window.
    QCOMPARE(second->window->startUp({}), StartUpResult::HandedOff);
    QCOMPARE(second->prompts.messages.size(), std::size_t(1));
    QCOMPARE(second->prompts.messages[0].title, std::string("Error Finding Window"));
    QCOMPARE(second->prompts.messages[0].text, std::string("Window not found"));
    QCOMPARE(second->prompts.messages[0].icon, MessageIcon::Warning);
}

void SingleInstanceTest::onlyWellFormedMessagesAreTaken_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("received");  // empty: nothing taken
    // The path "/maps/a.vrx" is 11 bytes, so only this row's length matches what follows. The row
    // with 40 claims more bytes than are ever sent.
    QTest::newRow("a path") << message("/maps/a.vrx", 11) << "/maps/a.vrx";
    QTest::newRow("no magic") << QByteArray("HELLO WORLD /maps/a.vrx") << "";
    QTest::newRow("too long a length") << message("/maps/a.vrx", 1u << 30) << "";
    QTest::newRow("cut short") << message("/maps/a.vrx", 40) << "";
}

void SingleInstanceTest::onlyWellFormedMessagesAreTaken()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, received);
    TempFolder folder;
    SingleInstance instance(folder.path());
    QCOMPARE(instance.claim(), SingleInstance::Role::Running);
    QSignalSpy spy(&instance, &SingleInstance::pathReceived);
    QLocalSocket client;
    client.connectToServer(instance.serverName());
    QVERIFY(client.waitForConnected(2000));
    client.write(bytes);
    QVERIFY(client.waitForBytesWritten(2000));
    // A rejected message raises no signal that could be waited for, so a fixed 200 ms is given
    // before checking that none came.
    if (received.isEmpty()) {
        QTest::qWait(200);
        QCOMPARE(spy.count(), 0);
    } else {
        QTRY_COMPARE(spy.count(), 1);
        QCOMPARE(spy.at(0).at(0).toString(), received);
    }
}

void SingleInstanceTest::eachProgramFolderHasItsOwnCopy()
{
    TempFolder one;
    TempFolder two;
    SingleInstance first(one.path());
    SingleInstance other(two.path());
    // A second claim on the same folder sees the first copy's claim and gets AlreadyRunning, while
    // a different folder gets its own server name.
    SingleInstance second(one.path());
    QCOMPARE(first.claim(), SingleInstance::Role::Running);
    QCOMPARE(other.claim(), SingleInstance::Role::Running);
    QCOMPARE(second.claim(), SingleInstance::Role::AlreadyRunning);
    QVERIFY(first.serverName() != other.serverName());
    // The socket lies in the user's own runtime folder.
    QVERIFY(first.serverName().startsWith(qEnvironmentVariable("XDG_RUNTIME_DIR")));
    // No copy listening: the hand-off fails within the time given.
    QVERIFY(!SingleInstance::sendPath(first.serverName() + ".none", "/maps/a.vrx", 200));
}

namespace {

// Sets an environment variable (or removes it, for an empty value) while it lives.
class EnvironmentOverride {
public:
    // Both the old value and whether the variable was set at all are recorded, because restoring
    // an unset variable as an empty one would not be the same. An empty value can only unset the
    // variable, never set it to empty.
    EnvironmentOverride(const char* name, const QByteArray& value) : m_name(name), m_old(qgetenv(name))
    {
        m_had = qEnvironmentVariableIsSet(name);
        if (value.isEmpty())
            qunsetenv(name);
        else
            qputenv(name, value);
    }
    ~EnvironmentOverride()
    {
        if (m_had)
            qputenv(m_name, m_old);
        else
            qunsetenv(m_name);
    }

private:
    // The pointer is kept, not the characters, so the name must outlive the object; the tests pass
    // string literals.
    const char* m_name;
    QByteArray m_old;
    bool m_had = false;
};

}  // namespace

// Without XDG_RUNTIME_DIR the lock and the socket go to a folder in the user's own cache folder,
// which no other user can create first; one that is not private to the user is never used.
void SingleInstanceTest::withoutARuntimeFolderAPrivateFolderOfOurOwnIsUsed()
{
    TempFolder cache;
    const QString expected = QString::fromStdString((cache / "korvane-map").string());
    EnvironmentOverride runtime("XDG_RUNTIME_DIR", {});
    EnvironmentOverride cacheHome("XDG_CACHE_HOME", QByteArray::fromStdString(cache.path().string()));
    // The first call creates the folder; the next line checks that it is open to its owner alone.
    QCOMPARE(privateRuntimeFolder(), expected);
    QVERIFY((std::filesystem::status(cache / "korvane-map").permissions() & std::filesystem::perms::all) ==
            std::filesystem::perms::owner_all);

    // Opened up by someone: made private again.
    std::filesystem::permissions(cache / "korvane-map", std::filesystem::perms::all);
    // Another call on a folder opened to everyone narrows it again instead of refusing it.
    QCOMPARE(privateRuntimeFolder(), expected);
    QVERIFY((std::filesystem::status(cache / "korvane-map").permissions() & std::filesystem::perms::others_all) ==
            std::filesystem::perms::none);

    // A link in its place is not ours to use: the designer runs alone.
    std::filesystem::remove(cache / "korvane-map");
    std::filesystem::create_directories(cache / "elsewhere");
    std::filesystem::create_directory_symlink(cache / "elsewhere", cache / "korvane-map");
    // A symbolic link in the folder's place yields an empty name. The claim still returns Running
    // but without a server, so no hand-off can reach this copy.
    QCOMPARE(privateRuntimeFolder(), QString());
    ProgramFolder folder;
    SingleInstance alone(folder.path());
    QCOMPARE(alone.claim(), SingleInstance::Role::Running);
    QVERIFY(!alone.listening());

    // A runtime folder others can enter is not used either.
    TempFolder open;
    // Even the owner's own runtime folder is refused once others can enter it.
    std::filesystem::permissions(open.path(), std::filesystem::perms::all);
    EnvironmentOverride openRuntime("XDG_RUNTIME_DIR", QByteArray::fromStdString(open.path().string()));
    QCOMPARE(privateRuntimeFolder(), QString());
}

// A listener run by another user gets nothing: the path is sent only after the peer's user id is
// checked. (Another user's process can only be made by root.)
void SingleInstanceTest::aLaunchSendsItsPathOnlyToItsOwnUser()
{
    if (::geteuid() != 0)
        QSKIP("needs root to run a listener as another user");
    TempFolder shared;
    // The folder is opened to all so that the child, after dropping root, can still create its
    // socket in it.
    std::filesystem::permissions(shared.path(), std::filesystem::perms::all);
    const std::string socketPath = (shared / "foreign.socket").string();
    // The ready pipe tells the parent that the child is listening; the received pipe carries y or
    // n for whether any bytes reached the child.
    int ready[2], received[2];
    QVERIFY(::pipe(ready) == 0 && ::pipe(received) == 0);
    const pid_t child = ::fork();
    QVERIFY(child >= 0);
    if (child == 0) {
        // Only system calls from here: the child of a threaded program.
        if (::setgid(65534) != 0 || ::setuid(65534) != 0)
            ::_exit(2);
        const int server = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::strncpy(address.sun_path, socketPath.c_str(), sizeof address.sun_path - 1);
        // Distinct exit codes 2 and 3 tell a failed drop of privileges apart from a failed socket
        // setup.
        if (::bind(server, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || ::listen(server, 1) != 0)
            ::_exit(3);
        ::chmod(socketPath.c_str(), 0777);
        ::write(ready[1], "r", 1);
        const int peer = ::accept(server, nullptr, nullptr);
        char buffer[256];
        pollfd wait{peer, POLLIN, 0};
        ssize_t n = 0;
        // The child waits 1500 ms, longer than the sender's 1000 ms timeout, so a path sent late
        // in that time would still be seen. A read of 0 (the peer closed) counts as nothing
        // received.
        if (::poll(&wait, 1, 1500) > 0)
            n = ::read(peer, buffer, sizeof buffer);
        const char got = n > 0 ? 'y' : 'n';
        ::write(received[1], &got, 1);
        ::_exit(0);
    }
    char byte = 0;
    QCOMPARE(::read(ready[0], &byte, 1), ssize_t(1));
    // The parent runs as root and the listener does not, so sendPath must refuse to send and
    // report failure.
    QVERIFY(!SingleInstance::sendPath(QString::fromStdString(socketPath), "/home/victim/secret.vrx", 1000));
    QCOMPARE(::read(received[0], &byte, 1), ssize_t(1));
    QCOMPARE(byte, 'n');
    ::waitpid(child, nullptr, 0);
    for (int fd : {ready[0], ready[1], received[0], received[1]})
        ::close(fd);
}

KORVANE_APP_TEST(SingleInstanceTest);

}  // namespace tavelin::test

#include "singleinstance_test.moc"

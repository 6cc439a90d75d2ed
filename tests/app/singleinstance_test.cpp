// One designer per program folder: a second launch hands its map to the running copy and ends.

#include "app/designerfixture.h"
#include "app/testrunner.h"

#include "app/singleinstance.h"
#include "model/mapfile.h"

#include <QLocalSocket>
#include <QLockFile>
#include <QSignalSpy>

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
};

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
    const auto file = writeMapFile(folder, "handed over.vrx", 7);
    auto running = startDesigner(folder, {}, std::nullopt, true);
    QCOMPARE(running->started, StartUpResult::Running);
    QVERIFY((*running)->singleInstance() && (*running)->singleInstance()->listening());
    if (dirty)
        paintHexes(**running, 3, 1, {{2, 2}});
    running->prompts.answers = {answer};

    // The second launch: a map path in two pieces, as an unquoted path with a blank arrives.
    const QString path = QString::fromStdString(file.string());
    auto second = startDesigner(folder, path.split(' '), std::nullopt, true);
    QCOMPARE(second->started, StartUpResult::HandedOff);
    QVERIFY(!(*second)->isVisible());
    QVERIFY(second->prompts.messages.empty());

    if (opened) {
        QTRY_COMPARE((*running)->windowTitle(), QString("Korvane Map - handed over.vrx"));
        QCOMPARE(running->map().Grid(1, 1).Terrain, Integer(7));
        QVERIFY(!running->map().MapDirty);
    } else {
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
    QLockFile held(names.lockFileName());
    QVERIFY(held.tryLock(0));
    auto second = std::make_unique<Designer>();
    DesignerOptions options;
    options.programFolder = folder.path();
    options.prompts = &second->prompts;
    options.registerFileType = false;
    options.handOffTimeoutMs = 200;
    second->window = std::make_unique<MainWindow>(options);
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

KORVANE_APP_TEST(SingleInstanceTest);

}  // namespace tavelin::test

#include "singleinstance_test.moc"

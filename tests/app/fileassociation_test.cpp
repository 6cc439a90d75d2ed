// The MIME type, desktop entry and icon that make map files open in the designer.

#include "app/testrunner.h"

#include "app/shell/fileassociation.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace tavelin::test {

// Each test runs with XDG_DATA_HOME pointed at a fresh temporary folder, so registerFileType
// writes its files there and not into the real user data folder.
class FileAssociationTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void writesTheFilesOnceAndAgainWhenTheyDiffer();
    void execArgumentIsQuotedWhenItMustBe_data();
    void execArgumentIsQuotedWhenItMustBe();

private:
    // Created anew in init and destroyed in cleanup, which deletes every file the test wrote.
    std::unique_ptr<QTemporaryDir> m_home;
    // The XDG_DATA_HOME value found before init, put back by cleanup.
    QByteArray m_saved;
};

void FileAssociationTest::init()
{
    // Saved before the override so that cleanup can hand the next test the environment it had
    // before.
    m_saved = qgetenv("XDG_DATA_HOME");
    m_home = std::make_unique<QTemporaryDir>();
    qputenv("XDG_DATA_HOME", m_home->path().toLocal8Bit());
}

void FileAssociationTest::cleanup()
{
    qputenv("XDG_DATA_HOME", m_saved);
    m_home.reset();
}

void FileAssociationTest::writesTheFilesOnceAndAgainWhenTheyDiffer()
{
    const QString home = m_home->path();
    // The program path holds a space, so the Exec line checked below must carry it in quotes.
    const AssociationResult first = registerFileType("/opt/korvane map/tavelin");
    QVERIFY(first.failed.isEmpty());
    // A first run writes four files; three of them are checked by path below.
    QCOMPARE(first.written.size(), 4);
    QFile entry(home + "/applications/korvane-map.desktop");
    QVERIFY(entry.open(QIODevice::ReadOnly));
    const QByteArray text = entry.readAll();
    QVERIFY(text.contains("Exec=\"/opt/korvane map/tavelin\" %f\n"));
    QVERIFY(text.contains("MimeType=application/x-korvane-map;\n"));
    QVERIFY(text.contains("Icon=korvane-map\n"));
    QFile mime(home + "/mime/packages/korvane-map.xml");
    QVERIFY(mime.open(QIODevice::ReadOnly));
    QVERIFY(mime.readAll().contains("<glob pattern=\"*.vrx\"/>"));
    QVERIFY(QFile::exists(home + "/icons/hicolor/256x256/apps/korvane-map.png"));
    // The cache tools are found on the PATH (the test runner's stand-ins) and run on the folders.
    QCOMPARE(first.updaters.size(), 2);
    // The MIME database tool is expected first of the two updaters.
    QVERIFY(first.updaters[0].endsWith("/update-mime-database"));

    // Nothing changed: nothing is written, no cache tool runs.
    const AssociationResult again = registerFileType("/opt/korvane map/tavelin");
    QVERIFY(again.written.isEmpty());
    QVERIFY(again.updaters.isEmpty());

    // The program moved: only the desktop entry is written again.
    const AssociationResult moved = registerFileType("/usr/bin/tavelin");
    // The MIME package and the icon do not depend on the program path, so they are expected to
    // stay untouched and only the entry with the Exec line is rewritten.
    QCOMPARE(moved.written, QStringList{home + "/applications/korvane-map.desktop"});
}

void FileAssociationTest::execArgumentIsQuotedWhenItMustBe_data()
{
    QTest::addColumn<QString>("program");
    QTest::addColumn<QString>("argument");
    QTest::newRow("plain") << "/usr/bin/tavelin"
                           << "/usr/bin/tavelin";
    // A blank forces quotes around the whole argument.
    QTest::newRow("blank") << "/home/me/My Maps/tavelin"
                           << "\"/home/me/My Maps/tavelin\"";
    // Inside quotes the dollar gets a backslash, and that backslash gets another as desktop entry
    // string values need, so the literal's four backslashes are two in the text.
    QTest::newRow("dollar") << "/opt/a$b/tavelin"
                            << "\"/opt/a\\\\$b/tavelin\"";
    QTest::newRow("quote") << "/opt/a\"b/tavelin"
                           << "\"/opt/a\\\\\"b/tavelin\"";
    // No quotes are needed; the percent is doubled because a single one would begin a field code
    // such as the %f that follows.
    QTest::newRow("percent") << "/opt/100%/tavelin"
                             << "/opt/100%%/tavelin";
}

void FileAssociationTest::execArgumentIsQuotedWhenItMustBe()
{
    QFETCH(QString, program);
    QFETCH(QString, argument);
    // desktopExecArgument is checked on its own; the Exec line adds " %f" after its result.
    QCOMPARE(desktopExecArgument(program), argument);
}

KORVANE_APP_TEST(FileAssociationTest);

}  // namespace tavelin::test

#include "fileassociation_test.moc"

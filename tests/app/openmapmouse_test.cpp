// The Open dialog as the mouse drives it: clicks on the file list, on the folder tree and on the
// folder toggles of the shown dialog, while the tree still fills itself in the background.

#include "app/designerfixture.h"
#include "app/testrunner.h"

#include "app/dialogs/openmapdialog.h"

#include <QFileSystemModel>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSignalSpy>
#include <QTreeView>

#include <array>
#include <map>

namespace tavelin::test {

namespace {

// The Open dialog shown on the screen over a program folder, with the parts the mouse reaches.
struct ShownDialog {
    ScriptedPrompts prompts;
    std::unique_ptr<OpenMapDialog> dialog;
    QTreeView* tree = nullptr;
    QListWidget* files = nullptr;
    QFileSystemModel* model = nullptr;

    ShownDialog(const std::filesystem::path& start, const ProgramFolder& folder)
    {
        dialog = std::make_unique<OpenMapDialog>(
            OpenMapDialog::Places{start, folder.maps(), folder.path(), std::string()}, prompts);
        tree = dialog->findChild<QTreeView*>("FolderTreeview");
        files = dialog->findChild<QListWidget*>("File1");
        model = qobject_cast<QFileSystemModel*>(tree->model());
        dialog->show();
        QVERIFY(QTest::qWaitForWindowExposed(dialog.get()));
    }

    // Lets the tree load every folder on the way to the start folder and sort what it loaded.
    void settle() const
    {
        // The model lists folders on a thread of its own, slowly on a busy machine: the tree has
        // settled only after a whole second without a folder loaded.
        QSignalSpy loaded(model, &QFileSystemModel::directoryLoaded);
        for (int quiet = 0; quiet < 4;) {
            const qsizetype before = loaded.count();
            QTest::qWait(250);
            quiet = loaded.count() == before ? quiet + 1 : 0;
        }
    }

    QModelIndex indexOf(const std::filesystem::path& folder) const
    {
        return model->index(QString::fromStdString(folder.string()));
    }

    bool inView(const QModelIndex& index) const
    {
        return index.isValid() && tree->viewport()->rect().contains(tree->visualRect(index));
    }

    void clickFile(const QString& name) const
    {
        const QList<QListWidgetItem*> items = files->findItems(name, Qt::MatchExactly);
        QCOMPARE(items.size(), 1);
        QTest::mouseClick(files->viewport(), Qt::LeftButton, {}, files->visualItemRect(items.front()).center());
    }

    QLabel* label(const char* name) const { return dialog->findChild<QLabel*>(name); }
};

}  // namespace

class OpenMapMouseTest : public QObject {
    Q_OBJECT
private slots:
    void clickingAMapShowsItsHeader();
    void treeOpensWithTheStartFolderInView();
    void clickingAFolderChoosesThatFolder();
    void informationBoxesKeepTheirPlaceWhenEmpty();
};

void OpenMapMouseTest::clickingAMapShowsItsHeader()
{
    ProgramFolder folder;
    writeTestMap(folder.maps() / "a.vrx", "Hill 112");
    writeTestMap(folder.maps() / "b.vrx", "Bridge at Dawn");
    ShownDialog shown(folder.maps(), folder);
    shown.clickFile("b.vrx");
    QCOMPARE(shown.dialog->selectedFile(), QString("b.vrx"));
    QCOMPARE(shown.dialog->titleText(), QString("Bridge at Dawn"));
    QCOMPARE(shown.dialog->paletteText(), QString("Basic"));
    QCOMPARE(shown.dialog->descriptionText(), QString("Two hills"));
    QVERIFY(shown.dialog->pictureShown());
    shown.clickFile("a.vrx");
    QCOMPARE(shown.dialog->titleText(), QString("Hill 112"));
    // The keyboard moves the selection just as well.
    QTest::keyClick(shown.files, Qt::Key_Down);
    QCOMPARE(shown.dialog->titleText(), QString("Bridge at Dawn"));
    // A double click opens the map.
    const QList<QListWidgetItem*> items = shown.files->findItems("a.vrx", Qt::MatchExactly);
    const QPoint at = shown.files->visualItemRect(items.front()).center();
    QTest::mouseClick(shown.files->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(shown.files->viewport(), Qt::LeftButton, {}, at);
    QCOMPARE(shown.dialog->chosenPath(), QString::fromStdString((folder.maps() / "a.vrx").string()));
}

void OpenMapMouseTest::treeOpensWithTheStartFolderInView()
{
    ProgramFolder folder;
    // Many folders ahead of the start folder push it far down the tree.
    for (int i = 0; i < 60; ++i)
        std::filesystem::create_directories(folder.path() / ("A" + std::to_string(100 + i)));
    const auto start = folder.path() / "Zeta" / "Maps";
    std::filesystem::create_directories(start);
    ShownDialog shown(start, folder);
    shown.settle();
    const QModelIndex current = shown.tree->currentIndex();
    QCOMPARE(shown.model->filePath(current), QString::fromStdString(start.string()));
    QVERIFY(shown.inView(current));
    QCOMPARE(shown.dialog->folder(), QString::fromStdString(start.string()));
}

void OpenMapMouseTest::clickingAFolderChoosesThatFolder()
{
    ProgramFolder folder;
    for (int i = 0; i < 8; ++i)
        std::filesystem::create_directories(folder.path() / ("Sheets" + std::to_string(i)) / "inside");
    writeTestMap(folder.path() / "Sheets5" / "east.vrx", "East");
    ShownDialog shown(folder.maps(), folder);
    shown.settle();
    const QModelIndex target = shown.indexOf(folder.path() / "Sheets5");
    QVERIFY(shown.inView(target));
    const QPoint at = shown.tree->visualRect(target).center();
    QTest::mouseClick(shown.tree->viewport(), Qt::LeftButton, {}, at);
    shown.settle();
    // The folder under the pointer is chosen and stays where it was clicked.
    QCOMPARE(shown.dialog->folder(), QString::fromStdString((folder.path() / "Sheets5").string()));
    QCOMPARE(shown.tree->currentIndex(), target);
    QCOMPARE(shown.tree->visualRect(target).center(), at);
    QCOMPARE(shown.dialog->files(), QStringList{"east.vrx"});
    // A second click on the same place keeps the same folder.
    QTest::mouseClick(shown.tree->viewport(), Qt::LeftButton, {}, at);
    shown.settle();
    QCOMPARE(shown.dialog->folder(), QString::fromStdString((folder.path() / "Sheets5").string()));
}

void OpenMapMouseTest::informationBoxesKeepTheirPlaceWhenEmpty()
{
    ProgramFolder folder;
    writeTestMap(folder.maps() / "a.vrx", "Bridge at Dawn");
    writeTestMap(folder.maps() / "b.vrx", "Hill 112");
    ShownDialog shown(folder.maps(), folder);
    shown.dialog->selectFile("b.vrx");
    QCOMPARE(shown.dialog->titleText(), QString("Hill 112"));
    QCoreApplication::processEvents();
    const std::array names{"TitleLabel", "CreditsLabel", "PaletteLabel"};
    std::map<std::string, QRect> filled;
    for (const char* name : names)
        filled[name] = shown.label(name)->geometry();
    auto* lastUser = shown.dialog->findChild<QPushButton*>("FolderButton1");
    auto* defaultFolder = shown.dialog->findChild<QPushButton*>("FolderButton0");
    QTest::mouseClick(lastUser, Qt::LeftButton);
    QTest::mouseClick(defaultFolder, Qt::LeftButton);
    QVERIFY(defaultFolder->isChecked());
    QCOMPARE(shown.dialog->titleText(), QString());
    QCoreApplication::processEvents();
    // Emptied, the boxes stand where they stood and as large as with one line of text in them.
    for (const char* name : names)
        QCOMPARE(shown.label(name)->geometry(), filled[name]);
}

KORVANE_APP_TEST(OpenMapMouseTest);

}  // namespace tavelin::test

#include "openmapmouse_test.moc"

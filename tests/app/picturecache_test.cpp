// The designer and the decoded-picture cache: the designer writes a palette's cache once it has
// decoded every picture, draws from it on the next start, and draws the new picture, not the
// cached one, after the palette editor saved a change of the picture a graphic names.

#include "app/designerfixture.h"
#include "app/testrunner.h"

#include "app/paletteeditor/paletteeditorwindow.h"
#include "palette/palettefolders.h"
#include "support/paintedcache.h"

#include <QAction>
#include <QListWidget>
#include <QPushButton>

namespace tavelin::test {

namespace {

namespace fs = std::filesystem;

constexpr QRgb Magenta = 0xFFFF00FFu;

// Points the designer at a cache folder of its own, for the test's duration.
class CacheHome {
public:
    explicit CacheHome(const fs::path& folder)
        : m_old(qgetenv("XDG_CACHE_HOME")), m_had(qEnvironmentVariableIsSet("XDG_CACHE_HOME"))
    {
        qputenv("XDG_CACHE_HOME", QByteArray::fromStdString(folder.string()));
    }
    ~CacheHome()
    {
        if (m_had)
            qputenv("XDG_CACHE_HOME", m_old);
        else
            qunsetenv("XDG_CACHE_HOME");
    }
    CacheHome(const CacheHome&) = delete;
    CacheHome& operator=(const CacheHome&) = delete;

private:
    QByteArray m_old;
    bool m_had;
};

QRgb drawnAt(MainWindow& window, int col, int row)
{
    MapView& view = window.mapView();
    const QPoint at = view.toWidget(hexCentre({col, row})).toPoint();
    return view.grab().toImage().pixel(at);
}

}  // namespace

class DesignerPictureCacheTest : public QObject {
    Q_OBJECT
private slots:
    void aSavedPaletteChangeDrawsTheNewPictureNotTheCachedOne();
};

void DesignerPictureCacheTest::aSavedPaletteChangeDrawsTheNewPictureNotTheCachedOne()
{
    ProgramFolder folder;
    TempFolder cacheHome;
    const CacheHome cache(cacheHome.path());
    const fs::path mine = folder.path() / "Palettes" / "Mine";
    {
        PaletteTables tables;
        writeRedBluePalette(folder, {"red.bmp"}, tables);
    }
    folder.writeSettings(std::string(QuietSettings) + "[MapProperties]\nStartupPalette=Mine\n");
    const fs::path cacheFile = cacheFileOf(cacheHome / "korvane-map", mine);

    // The first start decodes every picture in the background and writes the cache.
    {
        auto d = startDesigner(folder);
        QCOMPARE(d->state().palette.CurrentPalette, std::string("Mine"));
        QTRY_VERIFY_WITH_TIMEOUT(fs::exists(cacheFile), 20000);
    }
    QVERIFY(paintCachedPictures(cacheHome / "korvane-map", mine, Magenta));

    // The next start draws from the cache.
    auto d = startDesigner(folder);
    MainWindow& w = **d;
    paintHexes(w, 0, 1, {{4, 4}});
    QCOMPARE(drawnAt(w, 4, 4), Magenta);

    // Terrain 1 given the blue picture in the palette editor and saved: the palette is loaded again
    // and terrain 1 is drawn blue.
    d->prompts.dialogs.push_back([](QDialog& dialog) {
        auto& editor = dynamic_cast<PaletteEditorWindow&>(dialog);
        if (editor.selectedEntry() != 1)
            qWarning("the editor shows entry %d", editor.selectedEntry());
        auto* files = editor.findChild<QListWidget*>("FileList");
        const auto found = files->findItems("blue.bmp", Qt::MatchExactly);
        if (found.isEmpty())
            qFatal("no blue.bmp in the file list");
        files->scrollToItem(found.first());
        QTest::mouseClick(files->viewport(), Qt::LeftButton, {}, files->visualItemRect(found.first()).center());
        QTest::mouseClick(editor.findChild<QPushButton*>("SaveHexButton"), Qt::LeftButton);
        QTest::mouseClick(editor.findChild<QPushButton*>("PaletteBtn0"), Qt::LeftButton);
        QTest::mouseClick(editor.findChild<QPushButton*>("CancelButton"), Qt::LeftButton);
        return editor.result();
    });
    w.menu().paletteManagement->trigger();
    QCOMPARE(d->state().palette.PaletteGraphics[0][1].FileName, std::string("blue.bmp"));
    QCOMPARE(d->map().Grid(4, 4).Terrain, Integer(1));
    QTRY_COMPARE(drawnAt(w, 4, 4), qRgb(0, 0, 200));
    QCOMPARE(d->prompts.messages.size(), std::size_t(0));
}

KORVANE_APP_TEST(DesignerPictureCacheTest);

}  // namespace tavelin::test

#include "picturecache_test.moc"

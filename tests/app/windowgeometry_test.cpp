// Where the main window is placed: stored rectangles kept on the screen, a first start on most of it.

#include "app/designerfixture.h"
#include "app/testrunner.h"

#include "model/settings.h"

#include <QScreen>

namespace tavelin::test {

// The two geometry slots call restoredWindowRect directly with an available area of 1600 x 1000 at
// (0, 30); the last slot starts a designer with out-of-range settings on the real primary screen.
class WindowGeometryTest : public QObject {
    Q_OBJECT
private slots:
    void storedRectanglesAreKeptOnTheScreen_data();
    void storedRectanglesAreKeptOnTheScreen();
    void aFirstStartFillsMostOfTheScreen();
    void hugeSizesInTheSettingsStartNormally();
};

void WindowGeometryTest::storedRectanglesAreKeptOnTheScreen_data()
{
    QTest::addColumn<QRect>("stored");  // twips
    QTest::addColumn<QRect>("placed");  // pixels, on a 1600 x 1000 area at (0, 30)
    // 1500, 750, 12000, 9000 twips at 15 per pixel are 100, 50, 800, 600 pixels, inside the area.
    QTest::newRow("fits") << QRect(1500, 750, 12000, 9000) << QRect(100, 50, 800, 600);
    QTest::newRow("larger than the screen") << QRect(0, 0, 2147483647, 491505) << QRect(0, 30, 1600, 1000);
    // -30000 twips is -2000 pixels, so the top is moved down to the area's top at 30.
    QTest::newRow("title bar above the screen") << QRect(1500, -30000, 12000, 9000) << QRect(100, 30, 800, 600);
    // 60000 twips is 4000 pixels, so the window is moved back until its right edge is 1600 and its
    // bottom 1030: 1600 - 800 = 800 and 1030 - 600 = 430.
    QTest::newRow("beyond the right and bottom") << QRect(60000, 60000, 12000, 9000) << QRect(800, 430, 800, 600);
    QTest::newRow("far to the left") << QRect(-2147483647, 750, 12000, 9000) << QRect(0, 50, 800, 600);
    // 15 twips is 1 pixel wide and the height is negative; both are raised to 320 x 240.
    QTest::newRow("tiny") << QRect(0, 450, 15, -15) << QRect(0, 30, 320, 240);
}

void WindowGeometryTest::storedRectanglesAreKeptOnTheScreen()
{
    QFETCH(QRect, stored);
    QFETCH(QRect, placed);
    WindowPlacement w;
    w.ScreenLeft = stored.x();
    w.ScreenTop = stored.y();
    w.ScreenWidth = stored.width();
    w.ScreenHeight = stored.height();
    QCOMPARE(restoredWindowRect(w, true, QRect(0, 30, 1600, 1000)), placed);
}

void WindowGeometryTest::aFirstStartFillsMostOfTheScreen()
{
    // With nothing stored the result is centred in the area: 1440 x 900 leaves (1600 - 1440) / 2 =
    // 80 at the left and 30 + (1000 - 900) / 2 = 80 at the top.
    QCOMPARE(restoredWindowRect(WindowPlacement{}, false, QRect(0, 30, 1600, 1000)), QRect(80, 80, 1440, 900));
}

void WindowGeometryTest::hugeSizesInTheSettingsStartNormally()
{
    ProgramFolder folder;
    folder.writeSettings("[Main]\nTipOfDay=0\nWindowState=0\nScreenLeft=-99999999\nScreenTop=2147483647\n"
                         "ScreenWidth=2147483647\nScreenHeight=491505\n[Auto-Refresh]\nDelay=1e30\n");
    auto d = startDesigner(folder);
    QCOMPARE(d->started, StartUpResult::Running);
    const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
    QVERIFY((*d)->width() <= available.width());
    QVERIFY((*d)->height() <= available.height());
    QVERIFY(available.contains((*d)->pos()));
    // A delay of 1e30 is held at 3600.0.
    QCOMPARE((*d)->session().refresh().RefreshDelay, 3600.0);
}

KORVANE_APP_TEST(WindowGeometryTest);

}  // namespace tavelin::test

#include "windowgeometry_test.moc"

// Enter and Escape on the small windows of the Help menu, sent as the window system sends them (to
// the shown window, which passes them to its focus widget): Enter in About does what its default
// button says, Enter closes Credits, Escape closes the Tip of the Day shown at start-up.

#include "app/designerfixture.h"
#include "app/testrunner.h"

#include "app/commands/helpcommands.h"
#include "app/shell/mainmenu.h"
#include "app/dialogs/tipofdaydialog.h"

#include <QAction>
#include <QPushButton>

namespace tavelin::test {

namespace {

// Shows a dialog the designer would run modally, makes it the active window and presses a key on it.
void showAndPress(QDialog& dialog, Qt::Key key)
{
    dialog.show();
    dialog.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&dialog));
    QTest::keyClick(dialog.windowHandle(), key);
}

QPushButton* buttonNamed(QDialog& dialog, const QString& text)
{
    for (QPushButton* button : dialog.findChildren<QPushButton*>())
        if (button->text() == text)
            return button;
    return nullptr;
}

}  // namespace

class DialogKeysTest : public QObject {
    Q_OBJECT
private slots:
    void enterInAboutPressesOk();
    void enterClosesCreditsAndThenAbout();
    void escapeClosesTheStartUpTip();
};

void DialogKeysTest::enterInAboutPressesOk()
{
    ProgramFolder folder;
    auto d = startQuietDesigner(folder);
    int result = -1;
    d->prompts.dialogs.push_back([&result](QDialog& about) {
        showAndPress(about, Qt::Key_Return);
        result = about.isVisible() ? -1 : about.result();
        return result;
    });
    (*d)->menu().about->trigger();
    QCOMPARE(result, int(QDialog::Accepted));
    // Credits was not opened on the way.
    QCOMPARE(d->prompts.dialogTitles, (std::vector<QString>{"About Korvane Map..."}));
}

void DialogKeysTest::enterClosesCreditsAndThenAbout()
{
    ProgramFolder folder;
    auto d = startQuietDesigner(folder);
    int creditsResult = -1;
    int aboutResult = -1;
    d->prompts.dialogs.push_back([&aboutResult](QDialog& about) {
        about.show();
        QTest::mouseClick(buttonNamed(about, "Credits"), Qt::LeftButton);
        // Credits was clicked with the mouse: Enter still means OK.
        showAndPress(about, Qt::Key_Return);
        aboutResult = about.isVisible() ? -1 : about.result();
        return aboutResult;
    });
    d->prompts.dialogs.push_back([&creditsResult](QDialog& credits) {
        showAndPress(credits, Qt::Key_Return);
        creditsResult = credits.isVisible() ? -1 : credits.result();
        return creditsResult;
    });
    (*d)->menu().about->trigger();
    QCOMPARE(d->prompts.dialogTitles, (std::vector<QString>{"About Korvane Map...", "Korvane Map Credits"}));
    QCOMPARE(creditsResult, int(QDialog::Accepted));
    QCOMPARE(aboutResult, int(QDialog::Accepted));
}

void DialogKeysTest::escapeClosesTheStartUpTip()
{
    ProgramFolder folder;
    folder.write("TIPOFDAY.TXT", "One\nTwo\n");
    folder.writeSettings("[Main]\nTipOfDay=1\nWindowState=0\nScreenWidth=15000\nScreenHeight=12000\n");
    auto d = startDesigner(folder);
    QPointer<TipOfDayDialog> tips = (*d)->helpCommands().tipsWindow();
    QVERIFY(tips && tips->isVisible());
    QTRY_VERIFY(tips->isActiveWindow());
    QTest::keyClick(QGuiApplication::focusWindow(), Qt::Key_Escape);
    QTRY_VERIFY(!tips);
    QVERIFY(!(*d)->helpCommands().tipsWindow());
    QCOMPARE(IniFile(folder.settings()).readInt("Main", "TipOfDay", -1), 1);
}

KORVANE_APP_TEST(DialogKeysTest);

}  // namespace tavelin::test

#include "dialogkeys_test.moc"

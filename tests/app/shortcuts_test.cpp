// The keyboard shortcuts: the menu, Help > Keyboard Shortcuts and the table they both come from
// agree, so that no shortcut is missing from the list and no listed key is dead or taken twice.

#include "app/designerfixture.h"
#include "app/testrunner.h"

#include "app/common/shortcuts.h"
#include "app/dialogs/shortcutsdialog.h"
#include "app/shell/mainmenu.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

#include <set>

namespace tavelin::test {

namespace {

struct MenuShortcut {
    QString menu;     // the top-level menu, as shown
    QString caption;  // as shown
    QString keys;     // as shown
};

QString shown(const QString& caption)
{
    return QString::fromStdString(shownCaption(caption.toStdString()));
}

// Every item of the menu bar that has a shortcut, sub-menus included.
void collect(QMenu* menu, const QString& top, std::vector<MenuShortcut>& found)
{
    for (QAction* action : menu->actions()) {
        if (action->menu())
            collect(action->menu(), top, found);
        for (const QKeySequence& keys : action->shortcuts())
            found.push_back({top, shown(action->text()), keys.toString(QKeySequence::NativeText)});
    }
}

std::vector<MenuShortcut> menuShortcuts(MainWindow& window)
{
    std::vector<MenuShortcut> found;
    for (QAction* top : window.menuBar()->actions()) {
        if (top->menu())
            collect(top->menu(), shown(top->text()), found);
        else if (!top->shortcut().isEmpty())
            found.push_back({"", shown(top->text()), top->shortcut().toString(QKeySequence::NativeText)});
    }
    return found;
}

}  // namespace

class ShortcutsTest : public QObject {
    Q_OBJECT
private slots:
    void everyMenuShortcutIsInTheListAndEveryListedOneInTheMenu();
    void listedKeysAreSingleKeysTakenOnce();
    void theListedKeyTriggersItsItem();
};

void ShortcutsTest::everyMenuShortcutIsInTheListAndEveryListedOneInTheMenu()
{
    ProgramFolder folder;
    auto d = startQuietDesigner(folder);
    MainWindow& w = **d;
    QCOMPARE(w.menu().keyboardShortcuts->text(), QString("&Keyboard Shortcuts"));
    QVERIFY(w.menu().help->actions().contains(w.menu().keyboardShortcuts));

    QList<QStringList> rows;
    QString title;
    d->prompts.dialogs.push_back([&](QDialog& dialog) {
        title = dialog.windowTitle();
        rows = dynamic_cast<ShortcutsDialog&>(dialog).rows();
        return int(QDialog::Rejected);
    });
    w.menu().keyboardShortcuts->trigger();
    QCOMPARE(title, QString("Keyboard Shortcuts"));

    // Menu -> list: an item given a shortcut outside the table shows up here.
    const std::vector<MenuShortcut> menu = menuShortcuts(w);
    QVERIFY(menu.size() >= 20);
    for (const MenuShortcut& item : menu) {
        const QStringList row{item.menu, item.caption, item.keys};
        if (!rows.contains(row))
            QFAIL(qPrintable("the menu item " + item.menu + " > " + item.caption + " (" + item.keys +
                             ") is missing from Keyboard Shortcuts: give it its line in app/common/shortcuts.h"));
    }
    // List -> menu: a table line whose caption matches no menu item would list a dead key.
    int menuLines = 0;
    for (const Shortcut& shortcut : Shortcuts) {
        if (shortcut.kind != ShortcutKind::MenuItem)
            continue;
        ++menuLines;
        const auto inMenu = std::find_if(menu.begin(), menu.end(), [&](const MenuShortcut& item) {
            return item.caption == QString::fromStdString(shownCaption(shortcut.caption)) &&
                   item.keys == shownKeys(shortcut);
        });
        if (inMenu == menu.end())
            QFAIL(qPrintable(QString("the listed shortcut ") + shortcut.caption + " (" + shortcut.keys +
                             ") belongs to no menu item of that caption"));
    }
    QCOMPARE(int(menu.size()), menuLines);

    // The clicks and window keys are listed too, after the menus.
    QVERIFY(rows.contains(QStringList{"Map", "Clear every layer of a hex", "Ctrl+click"}));
    QVERIFY(rows.contains(QStringList{"Preview window", "Close the preview", "Esc"}));
    QCOMPARE(rows.front()[0], QString("File"));
}

void ShortcutsTest::listedKeysAreSingleKeysTakenOnce()
{
    std::set<std::pair<std::string, int>> taken;  // (where the key works, key)
    for (const Shortcut& shortcut : Shortcuts) {
        if (shortcut.kind == ShortcutKind::MouseAction)
            continue;
        const QKeySequence keys(QString::fromUtf8(shortcut.keys), QKeySequence::PortableText);
        QVERIFY2(keys.count() == 1 && keys[0].key() != Qt::Key_unknown,
                 qPrintable(QString("not one known key: ") + shortcut.keys));
        // Menu shortcuts all work in the main window, so they share one key space.
        const std::string where = shortcut.kind == ShortcutKind::MenuItem ? "menu" : shortcut.group;
        QVERIFY2(taken.insert({where, keys[0].toCombined()}).second,
                 qPrintable(QString("taken twice: ") + shortcut.keys));
    }
    QVERIFY(menuShortcut("&Save") && menuShortcut("&Save") == menuShortcut(std::string("&Save")));
    QVERIFY(!menuShortcut("Save"));  // captions match with their mnemonic
    QCOMPARE(shownCaption("Save &As..."), std::string("Save As..."));
    QCOMPARE(shownCaption("Fish && &Chips"), std::string("Fish & Chips"));
}

// A key pressed in the main window reaches the item it is listed for (here: the shortcut dialog
// opened by the menu, and Ctrl+T opening Map Statistics).
void ShortcutsTest::theListedKeyTriggersItsItem()
{
    ProgramFolder folder;
    auto d = startQuietDesigner(folder);
    const Shortcut* statistics = menuShortcut("Map Statistics...");
    QVERIFY(statistics);
    const QKeySequence keys(QString::fromUtf8(statistics->keys), QKeySequence::PortableText);
    d->prompts.dialogs.push_back([](QDialog&) { return int(QDialog::Rejected); });
    pressKey(**d, keys[0].key(), keys[0].keyboardModifiers());
    QCOMPARE(d->prompts.dialogTitles.size(), std::size_t(1));
    QCOMPARE(d->prompts.dialogTitles.back(), QString("Map Statistics"));
}

KORVANE_APP_TEST(ShortcutsTest);

}  // namespace tavelin::test

#include "shortcuts_test.moc"

/*
 * Builds the designer's menu bar and returns every menu and action in a MainMenu, which the window
 * connects to its commands later. Each item looks up its shortcut in the shortcut table by the
 * caption exactly as written here. Items that need a selection, an undo step or a measurement
 * start disabled. The Background menu and the recent-file slots start hidden until the window
 * shows or fills them.
 */
#include "app/shell/mainmenu.h"

#include "app/common/shortcuts.h"

#include <QAction>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>

namespace tavelin {

namespace {

// A menu item with its shortcut from the shortcut table, so that Help > Keyboard Shortcuts and the
// user's guide list every shortcut the menu has.
QAction* item(QMenu* menu, const char* caption)
{
    // PortableText reads the table's key text in Qt's platform-neutral notation.
    QAction* action = menu->addAction(QString::fromUtf8(caption));
    // A caption with no entry in the table gets no shortcut, though the item still works from the
    // menu.
    if (const Shortcut* shortcut = menuShortcut(caption))
        action->setShortcut(QKeySequence(QString::fromUtf8(shortcut->keys), QKeySequence::PortableText));
    return action;
}

// Only the starting state is set here. Start-up later sets Auto-Refresh, Local Refresh, Tip of the
// Day and the three Show items from the settings and view options.
QAction* checkItem(QMenu* menu, const char* caption, bool checked)
{
    QAction* action = item(menu, caption);
    action->setCheckable(true);
    action->setChecked(checked);
    return action;
}

}  // namespace

MainMenu buildMainMenu(QMenuBar& bar, QObject&)
{
    MainMenu m;
    m.file = bar.addMenu("&File");
    m.clearMap = m.file->addMenu("&Clear Map");
    // The window connects slot n to clearMap(n), so the order of these four decides which clear
    // kind each caption runs.
    m.clearItems[0] = item(m.clearMap, "&New Map (Default settings)");
    m.clearItems[1] = item(m.clearMap, "&Clear Map (Same settings)");
    m.clearItems[2] = item(m.clearMap, "Clear Map (keep &Borders)");
    m.clearItems[3] = item(m.clearMap, "Clear Map (&InvertBorders)");
    m.open = item(m.file, "&Open...");
    m.file->addSeparator();
    m.createRandom = item(m.file, "Create &Random Map...");
    m.randomLast = item(m.file, "Random with Last Settings");
    m.lucky = item(m.file, "I'm Feeling Lucky!  ;-)");
    m.file->addSeparator();
    m.save = item(m.file, "&Save");
    m.saveAs = item(m.file, "Save &As...");
    m.saveImage = item(m.file, "Save Map as &Image...");
    m.saveMultiImage = item(m.file, "Save &Multi-Map as Image...");
    m.file->addSeparator();
    m.print = item(m.file, "&Print...");
    m.statistics = item(m.file, "Map Statistics...");
    m.file->addSeparator();
    // Five caption-less hidden slots. rebuildRecentFilesMenu captions those that have a path,
    // shows only them, and shows the separator only if any slot is shown.
    for (QAction*& recent : m.recent) {
        recent = item(m.file, "");
        recent->setVisible(false);
    }
    m.recentSeparator = m.file->addSeparator();
    m.recentSeparator->setVisible(false);
    m.exit = item(m.file, "E&xit");

    // This action sits directly on the bar and runs the same open command as File > Open.
    m.openTop = bar.addAction("&Open");

    m.edit = bar.addMenu("&Edit");
    m.undo = item(m.edit, "&Undo");
    m.redo = item(m.edit, "&Redo");
    // updateUndoItems enables these from the undo store after commands and mouse actions.
    m.undo->setEnabled(false);
    m.redo->setEnabled(false);
    m.edit->addSeparator();
    m.cut = item(m.edit, "Cu&t");
    m.copy = item(m.edit, "&Copy");
    m.paste = item(m.edit, "&Paste");
    m.copyLayerOnly = checkItem(m.edit, "Copy Current &Layer Only", false);
    m.edit->addSeparator();
    m.selectTool = item(m.edit, "&Select Hexes");
    m.selectAll = item(m.edit, "Select All");
    m.selectNone = item(m.edit, "Select &None");
    m.fillAtPointer = item(m.edit, "F&ill Under Pointer");
    // Copy and Cut need a selection, Select None a selection or a paste to end.
    m.cut->setEnabled(false);
    m.copy->setEnabled(false);
    m.selectNone->setEnabled(false);
    m.edit->addSeparator();
    // Slot i is passed to transform(i), so this order is the transform number.
    m.transforms[0] = item(m.edit, "&Mirror Map Horizontally");
    m.transforms[1] = item(m.edit, "&Flip Map Vertically");
    m.transforms[2] = item(m.edit, "&Rotate Map 180 degrees");

    m.preview = bar.addMenu("&Preview");
    // The window opens view 4 for slot 0 and views 0 to 3 for slots 1 to 4.
    m.previews[0] = item(m.preview, "Full Map Preview");
    m.previews[1] = item(m.preview, "Upper Left Preview");
    m.previews[2] = item(m.preview, "Upper Right Preview");
    m.previews[3] = item(m.preview, "Lower Left Preview");
    m.previews[4] = item(m.preview, "Lower Right Preview");

    m.background = bar.addMenu("&Background");
    m.useGraphicBackground = item(m.background, "Use &Graphic Background...");
    m.noMapBackground = item(m.background, "&No Map Background");
    // The Background menu's items are built and connected, but its entry on the bar is hidden.
    m.background->menuAction()->setVisible(false);

    m.view = bar.addMenu("&View Options");
    m.zoom = item(m.view, "Zoom...");
    m.measure = item(m.view, "&Measure Range and Line of Sight");
    m.endMeasure = item(m.view, "E&nd Measuring");
    m.endMeasure->setEnabled(false);  // only while measuring, so that Escape is not taken otherwise
    m.view->addSeparator();
    m.autoRefresh = checkItem(m.view, "&Auto-Refresh", true);
    m.refreshDelay = item(m.view, "Auto-Refresh &Delay...");
    m.localRefresh = checkItem(m.view, "&Local Refresh", false);
    m.view->addSeparator();
    m.showBackground = checkItem(m.view, "Show &Background", true);
    m.showHexes = checkItem(m.view, "Show &Hexes", true);
    m.showLevels = checkItem(m.view, "Show &Elevation Level Graphics", true);

    m.mapOptions = bar.addMenu("&Map Options");
    m.mapProperties = item(m.mapOptions, "&Map Properties...");
    m.changePalette = item(m.mapOptions, "Change Map &Palette...");
    m.paletteManagement = item(m.mapOptions, "Palette Management...");

    m.help = bar.addMenu("&Help");
    m.tipOfDay = checkItem(m.help, "&Tip of the Day", true);
    m.usersGuide = item(m.help, "&User's Guide, PDF format");
    m.keyboardShortcuts = item(m.help, "&Keyboard Shortcuts");
    m.help->addSeparator();
    m.webSite = item(m.help, "Go to the Korvane Web Site");
    m.checkUpdates = item(m.help, "Check for Program Updates");
    m.graphicsSite = item(m.help, "Go to the Vamor Graphics Web Page");
    m.email = item(m.help, "E-mail Tech Support");
    m.help->addSeparator();
    m.about = item(m.help, "&About Korvane Map");
    return m;
}

}  // namespace tavelin

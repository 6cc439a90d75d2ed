#pragma once

#include <array>

class QAction;
class QMenu;
class QMenuBar;
class QObject;

namespace tavelin {

// The main window's menu bar, with the system's captions; the shortcuts come from app/common/shortcuts.h.
struct MainMenu {
    QMenu* file = nullptr;
    QMenu* clearMap = nullptr;
    std::array<QAction*, 4> clearItems{};  // "&New Map (Default settings)" .. "Clear Map (&InvertBorders)"
    QAction* open = nullptr;
    QAction* createRandom = nullptr;
    QAction* randomLast = nullptr;
    QAction* lucky = nullptr;
    QAction* save = nullptr;
    QAction* saveAs = nullptr;
    QAction* saveImage = nullptr;
    QAction* saveMultiImage = nullptr;
    QAction* print = nullptr;
    QAction* statistics = nullptr;
    std::array<QAction*, 5> recent{};
    QAction* recentSeparator = nullptr;
    QAction* exit = nullptr;

    QAction* openTop = nullptr;  // the top-level "&Open"

    QMenu* edit = nullptr;
    QAction* undo = nullptr;
    QAction* redo = nullptr;
    QAction* cut = nullptr;
    QAction* copy = nullptr;
    QAction* paste = nullptr;
    QAction* copyLayerOnly = nullptr;  // checked: copy and cut take the current tool's layer only
    QAction* selectTool = nullptr;     // the Select tool (S)
    QAction* selectAll = nullptr;
    QAction* selectNone = nullptr;     // "End Pasting" while stamping
    QAction* fillAtPointer = nullptr;  // Shift+F on the map
    std::array<QAction*, 3> transforms{};  // mirror, flip, rotate

    QMenu* preview = nullptr;
    std::array<QAction*, 5> previews{};  // full map, upper left, upper right, lower left, lower right

    QMenu* background = nullptr;  // hidden
    QAction* useGraphicBackground = nullptr;
    QAction* noMapBackground = nullptr;

    QMenu* view = nullptr;
    QAction* zoom = nullptr;
    QAction* measure = nullptr;     // the Measure tool (M)
    QAction* endMeasure = nullptr;  // Escape while measuring
    QAction* autoRefresh = nullptr;
    QAction* refreshDelay = nullptr;
    QAction* localRefresh = nullptr;
    QAction* showBackground = nullptr;
    QAction* showHexes = nullptr;
    QAction* showLevels = nullptr;

    QMenu* mapOptions = nullptr;
    QAction* mapProperties = nullptr;
    QAction* changePalette = nullptr;
    QAction* paletteManagement = nullptr;

    QMenu* help = nullptr;
    QAction* tipOfDay = nullptr;
    QAction* usersGuide = nullptr;
    QAction* keyboardShortcuts = nullptr;
    QAction* webSite = nullptr;
    QAction* checkUpdates = nullptr;
    QAction* graphicsSite = nullptr;
    QAction* email = nullptr;
    QAction* about = nullptr;
};

// Builds the menus into the bar. The actions are children of `owner`.
MainMenu buildMainMenu(QMenuBar& bar, QObject& owner);

}  // namespace tavelin

#pragma once

#include "model/mapmodel.h"

#include <QImage>

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

namespace tavelin {

class DesignerShell;
class FileCommands;
class MapPropertiesDialog;

// The commands that replace or change the whole map: the Clear Map sub-menu, undo and redo, the Edit
// menu's transforms, the random map designer's three commands, Map Statistics, Change Map Palette,
// Palette Management, the background dialog and Map Properties.
class MapCommands {
public:
    MapCommands(DesignerShell& shell, FileCommands& files) : m_shell(shell), m_files(files) {}

    // Clear Map variant 0..3 of the menu, or 4 (start-up: no questions). Clearing a map that holds
    // anything asks first; a clear from the menu is an undo step of its own, whose undo brings back
    // the whole map with its properties, add-ons and file name.
    void clearMap(int kind);

    // Undo and redo; across a clear they also bring back what the undo snapshots do not hold.
    void undo();
    void redo();
    // 0 mirror, 1 flip, 2 rotate by 180 degrees.
    void transform(int which);

    void createRandomMap();         // "Create &Random Map..."
    void randomWithLastSettings();  // "Random with Last Settings"
    void feelingLucky();            // "I'm Feeling Lucky!  ;-)"

    void statistics();
    void changeMapPalette();
    // "Palette Management...": the palette editor; afterwards the map's palette is loaded again when
    // the editor changed it.
    void paletteManagement();
    // The background tool and the hidden Background menu; true when the map's background changed.
    bool background();
    // "&Map Properties...": OK applies the dialog to the open map and the program-wide markers and
    // base elevation, marks the map changed and redraws it; "Set as Default" applies and stores
    // them as the defaults of new maps.
    void mapProperties();

private:
    // What a clear changes beyond the cells and use counts that the undo snapshots keep.
    struct MapExtras {
        MapProperties properties;
        std::vector<AddOn> addOns;
        std::vector<QImage> addOnPictures;
        Table<Integer> levelValue;
        bool beyondBasic = false;
        bool beyondIntermediate = false;
        bool dirty = false;
        std::string path;
        std::string name;
    };
    // A clear between two undo snapshots.
    struct ClearStep {
        std::uint64_t before = 0;
        std::uint64_t after = 0;
        MapExtras extrasBefore;
        MapExtras extrasAfter;
    };
    MapExtras extrasOfMap() const;
    void restoreExtras(const MapExtras& extras);
    // After undo or redo moved from snapshot `from` to the current one: a crossed clear puts back
    // the extras of the side arrived at.
    void crossedClear(std::uint64_t from);

    bool mayReplaceWithRandomMap();
    void generateRandomMap();
    void loadMapBackground();
    void applyMapProperties(const MapPropertiesDialog& dialog);

    DesignerShell& m_shell;
    FileCommands& m_files;
    std::deque<ClearStep> m_clears;  // the latest last, as many as undo can reach
};

}  // namespace tavelin

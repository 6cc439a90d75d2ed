#pragma once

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

    // Clear Map variant 0..3 of the menu, or 4 (start-up: no questions).
    void clearMap(int kind);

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
    bool mayReplaceWithRandomMap();
    void generateRandomMap();
    void loadMapBackground();
    void applyMapProperties(const MapPropertiesDialog& dialog);

    DesignerShell& m_shell;
    FileCommands& m_files;
};

}  // namespace tavelin

#pragma once

#include "app/common/recentfiles.h"
#include "editing/randommap.h"
#include "editing/randomsource.h"
#include "model/mapmodel.h"
#include "model/palettetables.h"
#include "model/settings.h"
#include "model/undostore.h"
#include "palette/graphicsstore.h"
#include "render/hexlines.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace tavelin {

// AppFolder and the folders the program keeps beside its settings file.
struct ProgramFolders {
    std::filesystem::path app;       // settings, work files, undo snapshots, TIPOFDAY.TXT, the guide
    std::filesystem::path palettes;  // one folder per palette
    std::filesystem::path maps;      // where the Open and Save dialogs start
    std::filesystem::path backgrounds;

    static ProgramFolders of(const std::filesystem::path& app);
};

// The View menu's three display switches; every start begins with all of them on.
struct ViewOptions {
    bool showBackground = true;  // "Show &Background"
    bool showHexes = true;       // "Show &Hexes"
    bool showLevels = true;      // "Show &Elevation Level Graphics"
    bool hideAddOns = false;     // the add-on panel's "Hide Add-Ons"
    bool operator==(const ViewOptions&) const = default;
};

// The links of the Help menu. The maker's addresses live in the settings file (section "Help") and
// are empty until someone enters them; their menu items are hidden while empty.
struct HelpLinks {
    std::string webSite;       // Help/WebSite: the maker's home page
    std::string supportEmail;  // Help/SupportEmail
};

// The state of the designer that lives from start-up to exit: the open map, the loaded palette and
// its pictures, undo, the random designer's values, the recent files and the folders the dialogs
// remember. The main window owns one; nothing of it is global.
struct DesignerState {
    DesignerState(ProgramFolders programFolders, MessageSink& messages, std::optional<std::uint64_t> randomSeed);

    ProgramFolders folders;
    AppSettings settings;  // as read at start-up; the parts that change are kept below
    MapModel map;
    PaletteTables palette;
    GraphicsStore graphics;
    UndoStore undo;
    RandomSource random;

    RandomValues randomDialogValues{};   // what the designer's sliders start from
    RandomValues randomWorkingValues{};  // what the generator uses (F11)

    RecentFiles recent;
    std::string CurrentMapPath;  // the open map's file; empty while it is untitled
    std::string CurrentMapName;
    std::filesystem::path lastOpenFolder;  // the Open dialog starts here
    std::filesystem::path lastSaveFolder;  // Save As starts here
    std::string MapOpenPath;               // the last folder a map was opened from outside Maps/
    std::string StartupPalette;
    bool StartingUp = true;
    // Why the decoded-picture cache is not used (its folder is not private to the user); empty
    // when it is used or switched off.
    std::string pictureCacheProblem;
    bool ShowTips = true;
    ViewOptions view;
    HelpLinks help;

    // What every full-resolution render of the designer draws besides the map (the preview, image
    // export, the multi-map image and printing alike): the line-of-sight markers at the hex centres
    // and the base-elevation note. Program-wide, not stored with maps: read at start-up, set by Map
    // Properties, read again by New Map.
    LineOfSightMarkers markers;
    int BaseElevNum = 0;

    IniFile ini() const { return settingsFile(folders.app); }
};

}  // namespace tavelin

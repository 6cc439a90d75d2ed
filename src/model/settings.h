#pragma once

#include "inifile.h"
#include "mapmodel.h"

#include <array>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace tavelin {

inline constexpr const char* SettingsFileName = "tavelin.ini";
inline constexpr int RecentFileCount = 5;    // Main/1MRU .. Main/5MRU
inline constexpr int RandomValueCount = 11;  // RandomMap/0Value .. RandomMap/10Value

// The settings file of a program folder.
inline IniFile settingsFile(const std::filesystem::path& programFolder)
{
    return IniFile(programFolder / SettingsFileName);
}

// Numbers written to the settings file: integers in decimal, singles as the number formatting of
// the program gives them ("3", "0.5", "-2", "2.25": seven significant digits, no trailing zeros,
// an exponent only for very large or very small values, "1.5E-05").
std::string settingsNumber(double value);

// The defaults a new map takes from the settings file (sections MapSettings and MapProperties).
struct NewMapSettings {
    Long MapColor = DefaultMapColor;
    std::string MapBackground;
    Integer HexLineType = 1;
    Integer HexLineWidth = 4;
    Long HexLineColor = 0;
    std::array<TextStyle, 5> TextStyles{{{4, 3, 0}, {5, 1, 1}, {5, 1, 1}, {5, 1, 1}, {5, 1, 1}}};
    Integer LevelOrder = 0;
    Integer ShowBldgText = 0;
    Integer ShowElevText = 0;
    Integer ShowWaterText = 0;

    bool operator==(const NewMapSettings&) const = default;
};

NewMapSettings readNewMapSettings(const IniFile& ini);
NewMapSettings readNewMapSettings(const IniText& ini);

// The screen the main window is placed on, in twips (15 per pixel at 96 dpi).
struct ScreenInfo {
    Long WidthTwips = 1920 * 15;
    Long HeightTwips = 1080 * 15;
};

// The main window's state and rectangle (Main/WindowState, ScreenLeft, ScreenTop, ScreenWidth,
// ScreenHeight), in twips.
struct WindowPlacement {
    Integer WindowState = 0;  // 0 normal, 1 minimized, 2 maximized
    Long ScreenLeft = 0;
    Long ScreenTop = 0;
    Long ScreenWidth = 0;
    Long ScreenHeight = 0;

    bool operator==(const WindowPlacement&) const = default;
};

// Section Auto-Refresh.
struct AutoRefreshSettings {
    float Delay = 0.0f;        // seconds before an automatic full redraw
    Integer AutoRefresh = 0;   // -1 on, 0 off
    Integer LocalRefresh = 0;  // redraw the neighbours of a painted hex

    bool operator==(const AutoRefreshSettings&) const = default;
};

// Section ZoomSettings.
struct ZoomSettings {
    Integer ZoomType = 0;    // 0 whole map, 1 map width, 2 manual; kept within 0..2
    Integer ZoomNumber = 0;  // manual zoom slider value; kept within 3..10
    Integer HideMapGraphics = 0;

    bool operator==(const ZoomSettings&) const = default;
};

// Section Printing: the print layout dialog's last choices.
struct PrintingSettings {
    std::string CurrentPrinter;
    Integer MapType = 0;
    float CustomHeight = 0.0f;
    Integer Units = 0;
    Integer PrintOrient = 0;
    Integer PrintRes = 0;
    Integer PrintMap = 0;
    Integer PrintInfo = 0;
    Integer PrintRows = 0;
    Integer PrintCols = 0;
    float Overlap = 0.0f;         // inches of map that neighbouring sheets repeat
    Integer AlignMarks = 0;       // corner marks, overlap ticks and the sheet's label in the margin
    Integer AssemblyGuide = 0;    // a page that shows where each sheet goes, before the sheets
    Integer Poster = 0;           // the map on one page at true size instead of sheets

    bool operator==(const PrintingSettings&) const = default;
};

// Section ImageSave: the image export and multi-map image dialogs' last choices.
struct ImageSaveSettings {
    Integer ImageType = 0;
    Integer ImageSize = 0;
    Integer JPGQuality = 0;
    Integer JPG_Width = 0;
    Integer JPG_Height = 0;
    std::string ImagePath;
    Integer MultiImageType = 0;

    bool operator==(const ImageSaveSettings&) const = default;
};

// The black marker size and white dot size of the line-of-sight markers.
struct LineOfSightSizes {
    Integer HexLOSSize = 0;
    Integer WhiteLOSSize = 0;

    bool operator==(const LineOfSightSizes&) const = default;
};

// The sizes the program uses: the stored ones when the stored HexLOSSize is above 2, otherwise
// those of the marker type: types 0, 1 and 5 give 5 and 9, type 2 gives 7 and 9, type 3 gives 9
// and 9, type 4 gives 5 and -9. (Types outside 0..5 count as type 0.)
LineOfSightSizes lineOfSightSizes(Integer hexLOSType, Integer storedHexLOSSize, Integer storedWhiteLOSSize);

// The map properties that are program-wide rather than stored with maps: the line-of-sight markers
// and the base elevation.
struct ProgramWideProperties {
    Integer HexLOSType = 0;
    Integer HexLOSSize = 5;
    Integer WhiteLOSSize = 9;
    Integer BaseElevNum = 0;
};

// The keys Map Properties' "Set as Default" writes to section MapProperties, the defaults of new
// maps: the open map's lines, text styles, text choices and level order, and the program-wide
// properties. The title, credits, description, first hex and colours of the map itself are not
// defaults. Read back, the stored marker size (3..15) is above 2 and so counts as it stands.
std::vector<IniEntry> mapPropertyDefaultEntries(const MapProperties& properties, const ProgramWideProperties& wide);

// Everything start-up reads from the settings file (the whole key table). The members start at
// zero; readAppSettings gives them their defaults when the file lacks them.
struct AppSettings {
    // Main
    std::string MapOpenPath;
    Integer TipOfDay = 0;
    Integer TipOfDayNum = 0;
    std::array<std::string, RecentFileCount> RecentFiles;  // most recent first
    WindowPlacement Window;
    bool WindowRectangleStored = false;  // the file holds ScreenWidth and ScreenHeight

    AutoRefreshSettings Refresh;
    ZoomSettings Zoom;

    // MapSettings and MapProperties
    NewMapSettings NewMap;
    Integer HexLOSType = 0;
    Integer HexLOSSize = 0;    // as derived by lineOfSightSizes
    Integer WhiteLOSSize = 0;  // as derived by lineOfSightSizes
    Integer BaseElevNum = 0;
    std::string StartupPalette;

    PrintingSettings Printing;
    ImageSaveSettings ImageSave;

    // RandomMap/0Value .. 10Value; -1 when missing (the random map designer puts its own defaults in their place).
    std::array<Integer, RandomValueCount> RandomValues{};

    bool operator==(const AppSettings&) const = default;
};

// Reads the whole key table. The defaults that depend on the machine come from the caller: the
// screen size (ScreenWidth, ScreenHeight), the program folder (MapOpenPath defaults to its "Maps/"
// folder, ImagePath to the folder itself, both ending in '/') and the system printer's name
// (CurrentPrinter).
AppSettings readAppSettings(const IniFile& ini, const ScreenInfo& screen,
                            const std::filesystem::path& programFolder, std::string_view systemPrinter);
AppSettings readAppSettings(const IniText& ini, const ScreenInfo& screen,
                            const std::filesystem::path& programFolder, std::string_view systemPrinter);

// What the program writes when it closes, once the close is accepted.
struct ExitSettings {
    std::array<std::string, RecentFileCount> RecentFiles;
    AutoRefreshSettings Refresh;
    std::string MapOpenPath;
    WindowPlacement Window;  // the rectangle is written only when the window is not maximized
};

// The keys written at exit, in the order the program writes them.
std::vector<IniEntry> exitSettingsEntries(const ExitSettings& settings);

// Writes them in one pass; returns the first error text, empty on success.
std::string writeExitSettings(const IniFile& ini, const ExitSettings& settings);

}  // namespace tavelin

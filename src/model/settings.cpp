/*
 * Settings are read through a key table, where each row names a section and key, holds a typed
 * pointer into the settings struct being filled and gives the default for when the file lacks the
 * key. readKeys visits every row and calls the IniText reader that matches the pointer's type.
 * readAppSettings builds the defaults that depend on the machine, reads the application rows and
 * then the new-map rows, and afterwards clamps the refresh delay and the zoom and derives the
 * line-of-sight sizes. Writing goes the other way: mapPropertyDefaultEntries and
 * exitSettingsEntries build lists of IniEntry, and settingsNumber formats the single values among
 * them.
 */
#include "settings.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <variant>

namespace tavelin {

namespace {

// One row of the settings key table: section, key, type (which of the four readers), default, and the
// variable the value is read into.
struct SettingKey {
    std::string section;
    std::string key;
    // Points into the struct that is being filled, so a key vector must not outlive that struct.
    // The alternative that is held decides which reader readKeys calls.
    std::variant<Integer*, Long*, float*, std::string*> target;
    // One double carries the default of the three numeric types; readKeys casts it back to the
    // target's type before it passes it to the reader.
    double number = 0;  // default of I, L and S keys
    std::string text;   // default of T keys
};

// Named after the type column of the key table: I integer (16-bit), L long, S single, T text.
SettingKey I(std::string_view section, std::string key, Integer defaultValue, Integer& target)
{
    // Taking the address of the target picks the variant alternative, so the reader that is used
    // always follows the type of the target variable.
    return {std::string(section), std::move(key), &target, double(defaultValue), {}};
}

SettingKey L(std::string_view section, std::string key, Long defaultValue, Long& target)
{
    return {std::string(section), std::move(key), &target, double(defaultValue), {}};
}

SettingKey S(std::string_view section, std::string key, float defaultValue, float& target)
{
    return {std::string(section), std::move(key), &target, double(defaultValue), {}};
}

SettingKey T(std::string_view section, std::string key, std::string defaultValue, std::string& target)
{
    return {std::string(section), std::move(key), &target, 0, std::move(defaultValue)};
}

// Merges the lambdas in readKeys into one visitor whose call operators are overloaded on the
// pointer type, so std::visit dispatches on the held alternative.
template <class... Ts> struct Overloaded : Ts... {
    using Ts::operator()...;
};
template <class... Ts> Overloaded(Ts...) -> Overloaded<Ts...>;

// Every target is overwritten: with the file's value when the key is present, otherwise with the
// row's default. Rows are read in vector order.
void readKeys(const IniText& ini, const std::vector<SettingKey>& keys)
{
    for (const SettingKey& k : keys) {
        std::visit(Overloaded{
                       [&](Integer* t) { *t = Integer(ini.readInt(k.section, k.key, int(k.number))); },
                       [&](Long* t) { *t = ini.readLong(k.section, k.key, Long(k.number)); },
                       [&](float* t) { *t = ini.readSingle(k.section, k.key, float(k.number)); },
                       [&](std::string* t) { *t = ini.readText(k.section, k.key, k.text); },
                   },
                   k.target);
    }
}

// MapSettings and the MapProperties keys that hold the defaults of a new map.
std::vector<SettingKey> newMapKeys(NewMapSettings& m)
{
    // Style 0 is listed on its own because its defaults (size 4, type 3, colour 0) differ from
    // those of styles 1 to 4.
    std::vector<SettingKey> keys{
        L("MapSettings", "MapColor", DefaultMapColor, m.MapColor),
        T("MapSettings", "MapBackground", "", m.MapBackground),
        I("MapProperties", "HexLineType", 1, m.HexLineType),
        I("MapProperties", "HexLineWidth", 4, m.HexLineWidth),
        L("MapProperties", "HexLineColor", 0, m.HexLineColor),
        I("MapProperties", "0MapFontSize", 4, m.TextStyles[0].SizeCode),
        I("MapProperties", "0MapFontType", 3, m.TextStyles[0].TextType),
        L("MapProperties", "0MapFontColor", 0, m.TextStyles[0].Color),
    };
    // Builds "1MapFontSize" to "4MapFontSize" and the matching type and colour keys, all with
    // defaults 5, 1 and 1.
    for (int n = 1; n <= 4; ++n) {
        const std::string style = std::to_string(n);
        keys.push_back(I("MapProperties", style + "MapFontSize", 5, m.TextStyles[std::size_t(n)].SizeCode));
        keys.push_back(I("MapProperties", style + "MapFontType", 1, m.TextStyles[std::size_t(n)].TextType));
        keys.push_back(L("MapProperties", style + "MapFontColor", 1, m.TextStyles[std::size_t(n)].Color));
    }
    keys.push_back(I("MapProperties", "LevelOrder", 0, m.LevelOrder));
    keys.push_back(I("MapProperties", "ShowBldgText", 0, m.ShowBldgText));
    keys.push_back(I("MapProperties", "ShowElevText", 0, m.ShowElevText));
    keys.push_back(I("MapProperties", "ShowWaterText", 0, m.ShowWaterText));
    return keys;
}

// The defaults that depend on the machine.
struct MachineDefaults {
    // Already ends in '/' (see folderText), as do the ini defaults that come from it.
    std::string mapsFolder;     // MapsFolder
    std::string programFolder;  // AppFolder
    Long screenWidth = 0;
    Long screenHeight = 0;
    std::string systemPrinter;
};

// The rest of the key table. WhiteLOSSize only counts when HexLOSSize is above 2 (lineOfSightSizes),
// ZoomType and ZoomNumber are clamped after reading.
std::vector<SettingKey> appKeys(AppSettings& s, const MachineDefaults& d)
{
    // With the default ScreenInfo (28800 by 16200 twips) the window defaults to min(12750, 28800)
    // = 12750 wide and min(9090, 16200 - 400) = 9090 high. Only a smaller screen lowers them.
    std::vector<SettingKey> keys{
        T("Main", "MapOpenPath", d.mapsFolder, s.MapOpenPath),
        I("Main", "TipOfDay", 1, s.TipOfDay),
        I("Main", "TipOfDayNum", 1, s.TipOfDayNum),
        I("Main", "WindowState", 2, s.Window.WindowState),
        L("Main", "ScreenLeft", 0, s.Window.ScreenLeft),
        L("Main", "ScreenTop", 0, s.Window.ScreenTop),
        L("Main", "ScreenWidth", std::min<Long>(12750, d.screenWidth), s.Window.ScreenWidth),
        L("Main", "ScreenHeight", std::min<Long>(9090, d.screenHeight - 400), s.Window.ScreenHeight),

        S("Auto-Refresh", "Delay", 3, s.Refresh.Delay),
        I("Auto-Refresh", "AutoRefresh", -1, s.Refresh.AutoRefresh),
        I("Auto-Refresh", "LocalRefresh", 0, s.Refresh.LocalRefresh),

        I("ZoomSettings", "ZoomType", 0, s.Zoom.ZoomType),
        I("ZoomSettings", "ZoomNumber", 3, s.Zoom.ZoomNumber),
        I("ZoomSettings", "HideMapGraphics", 0, s.Zoom.HideMapGraphics),

        I("MapProperties", "HexLOSType", 0, s.HexLOSType),
        I("MapProperties", "HexLOSSize", 0, s.HexLOSSize),
        I("MapProperties", "WhiteLOSSize", 9, s.WhiteLOSSize),
        T("MapProperties", "StartupPalette", "Basic", s.StartupPalette),
        I("MapProperties", "BaseElevNum", 0, s.BaseElevNum),

        T("Printing", "CurrentPrinter", d.systemPrinter, s.Printing.CurrentPrinter),
        I("Printing", "MapType", 0, s.Printing.MapType),
        S("Printing", "CustomHeight", 34, s.Printing.CustomHeight),
        I("Printing", "Units", 0, s.Printing.Units),
        I("Printing", "PrintOrient", 1, s.Printing.PrintOrient),
        I("Printing", "PrintRes", 0, s.Printing.PrintRes),
        I("Printing", "PrintMap", 44, s.Printing.PrintMap),
        I("Printing", "PrintInfo", 1, s.Printing.PrintInfo),
        I("Printing", "PrintRows", 0, s.Printing.PrintRows),
        I("Printing", "PrintCols", 0, s.Printing.PrintCols),
        S("Printing", "Overlap", 0, s.Printing.Overlap),
        I("Printing", "AlignMarks", 1, s.Printing.AlignMarks),
        I("Printing", "AssemblyGuide", 0, s.Printing.AssemblyGuide),
        I("Printing", "Poster", 0, s.Printing.Poster),

        I("ImageSave", "ImageType", 0, s.ImageSave.ImageType),
        I("ImageSave", "ImageSize", 0, s.ImageSave.ImageSize),
        I("ImageSave", "JPGQuality", 25, s.ImageSave.JPGQuality),
        I("ImageSave", "JPG_Width", 1537, s.ImageSave.JPG_Width),
        I("ImageSave", "JPG_Height", 1888, s.ImageSave.JPG_Height),
        T("ImageSave", "ImagePath", d.programFolder, s.ImageSave.ImagePath),
        I("ImageSave", "MultiImageType", 0, s.ImageSave.MultiImageType),
    };
    // Recent-file keys count from 1 ("1MRU" to "5MRU"), while random-map keys count from 0
    // ("0Value" to "10Value").
    for (int i = 0; i < RecentFileCount; ++i)
        keys.push_back(T("Main", std::to_string(i + 1) + "MRU", "", s.RecentFiles[std::size_t(i)]));
    for (int i = 0; i < RandomValueCount; ++i)
        keys.push_back(I("RandomMap", std::to_string(i) + "Value", -1, s.RandomValues[std::size_t(i)]));
    return keys;
}

// A folder as the program keeps it: ending in a separator.
std::string folderText(const std::filesystem::path& folder)
{
    // Appending an empty path adds a trailing separator when there is none, and generic_string
    // gives '/' separators: "/opt/app" becomes "/opt/app/", and "/opt/app/" stays as it is.
    return (folder / "").generic_string();
}

}  // namespace

std::string settingsNumber(double value)
{
    // Infinity and NaN cannot be read back as numbers, so they are written as 0.
    if (!std::isfinite(value))
        return "0";
    char buffer[40];
    std::to_chars_result result;
    // Whole values below 1e15 go through long long and so have no fraction or exponent: 3.0 gives
    // "3". Anything else uses general format with 7 significant digits, so 2.25 gives "2.25" and
    // 0.000015 gives "1.5e-05".
    if (value == std::trunc(value) && std::fabs(value) < 1e15)
        result = std::to_chars(buffer, buffer + sizeof buffer,
                               static_cast<long long>(value));  // "-0" too becomes "0"
    else
        result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 7);
    std::string text(buffer, result.ptr);
    // The exponent as the program's number formatting writes it: "1.5E-05".
    std::replace(text.begin(), text.end(), 'e', 'E');
    return text;
}

// A stored size of 3 or more is taken as it stands together with the stored white size: stored (6,
// 4) gives {6, 4}. Otherwise the type decides and ignores the stored white size: type 2 with
// stored size 0 gives {7, 9}.
LineOfSightSizes lineOfSightSizes(Integer hexLOSType, Integer storedHexLOSSize, Integer storedWhiteLOSSize)
{
    if (storedHexLOSSize > 2)
        return {storedHexLOSSize, storedWhiteLOSSize};
    switch (hexLOSType) {
    case 2:
        return {7, 9};
    case 3:
        return {9, 9};
    case 4:
        return {5, -9};
    default:
        return {5, 9};  // types 0, 1 and 5
    }
}

std::vector<IniEntry> mapPropertyDefaultEntries(const MapProperties& p, const ProgramWideProperties& wide)
{
    // Each value is widened to long and written in decimal under section MapProperties.
    auto entry = [](std::string key, long value) {
        return IniEntry{"MapProperties", std::move(key), std::to_string(value)};
    };
    std::vector<IniEntry> entries{
        entry("HexLineType", p.HexLineType),   entry("HexLOSType", wide.HexLOSType),
        entry("HexLOSSize", wide.HexLOSSize),  entry("WhiteLOSSize", wide.WhiteLOSSize),
        entry("HexLineWidth", p.HexLineWidth), entry("HexLineColor", p.HexLineColor),
    };
    // Unlike newMapKeys, this covers every style in one loop, starting at 0. The key names match,
    // so "0MapFontSize" and the others are read back by the rows above.
    for (std::size_t i = 0; i < p.TextStyles.size(); ++i) {
        const std::string style = std::to_string(i);
        entries.push_back(entry(style + "MapFontSize", p.TextStyles[i].SizeCode));
        entries.push_back(entry(style + "MapFontType", p.TextStyles[i].TextType));
        entries.push_back(entry(style + "MapFontColor", p.TextStyles[i].Color));
    }
    entries.push_back(entry("LevelOrder", p.LevelOrder));
    entries.push_back(entry("ShowBldgText", p.ShowBldgText));
    entries.push_back(entry("ShowElevText", p.ShowElevText));
    entries.push_back(entry("ShowWaterText", p.ShowWaterText));
    entries.push_back(entry("BaseElevNum", wide.BaseElevNum));
    return entries;
}

// Members start at the struct's own initializers, and then each key overwrites them with the
// file's value or the row's default.
NewMapSettings readNewMapSettings(const IniText& ini)
{
    NewMapSettings m;
    readKeys(ini, newMapKeys(m));
    return m;
}

NewMapSettings readNewMapSettings(const IniFile& ini)
{
    return readNewMapSettings(ini.load());
}

AppSettings readAppSettings(const IniText& ini, const ScreenInfo& screen,
                            const std::filesystem::path& programFolder, std::string_view systemPrinter)
{
    // The default MapOpenPath is the "Maps/" folder inside the program folder, and the default
    // ImagePath is the program folder itself.
    const MachineDefaults machine{folderText(programFolder / "Maps"), folderText(programFolder),
                                  screen.WidthTwips, screen.HeightTwips, std::string(systemPrinter)};
    AppSettings s;
    readKeys(ini, appKeys(s, machine));
    // The new-map rows are read in a second pass over the same text; they share section
    // MapProperties with appKeys but use other key names.
    s.NewMap = readNewMapSettings(ini);

    // This checks whether the keys are present, not their values, so a rectangle that comes from
    // the screen defaults leaves it false.
    s.WindowRectangleStored = ini.value("Main", "ScreenWidth") && ini.value("Main", "ScreenHeight");
    // A delay of hours is as good as none; anything larger would overflow the timer.
    s.Refresh.Delay = std::isfinite(s.Refresh.Delay) ? std::clamp(s.Refresh.Delay, 0.0f, 3600.0f) : 3.0f;
    s.Zoom.ZoomType = std::clamp<Integer>(s.Zoom.ZoomType, 0, 2);
    // A stored 12 becomes 10, and a stored 0 (or a missing key, whose default is 3) ends up as 3.
    s.Zoom.ZoomNumber = std::clamp<Integer>(s.Zoom.ZoomNumber, 3, 10);
    // Replaces the stored sizes with the sizes that are in effect, so later code never needs to
    // apply the "above 2" rule itself.
    const LineOfSightSizes los = lineOfSightSizes(s.HexLOSType, s.HexLOSSize, s.WhiteLOSSize);
    s.HexLOSSize = los.HexLOSSize;
    s.WhiteLOSSize = los.WhiteLOSSize;
    return s;
}

AppSettings readAppSettings(const IniFile& ini, const ScreenInfo& screen,
                            const std::filesystem::path& programFolder, std::string_view systemPrinter)
{
    return readAppSettings(ini.load(), screen, programFolder, systemPrinter);
}

// The recent files go first, then Auto-Refresh, MapOpenPath and the window.
std::vector<IniEntry> exitSettingsEntries(const ExitSettings& settings)
{
    std::vector<IniEntry> entries;
    for (int i = 0; i < RecentFileCount; ++i)
        entries.push_back({"Main", std::to_string(i + 1) + "MRU", settings.RecentFiles[std::size_t(i)]});
    // Delay is a float, so it goes through settingsNumber; the integer values use std::to_string.
    entries.push_back({"Auto-Refresh", "Delay", settingsNumber(settings.Refresh.Delay)});
    entries.push_back({"Auto-Refresh", "AutoRefresh", std::to_string(settings.Refresh.AutoRefresh)});
    entries.push_back({"Auto-Refresh", "LocalRefresh", std::to_string(settings.Refresh.LocalRefresh)});
    entries.push_back({"Main", "MapOpenPath", settings.MapOpenPath});
    const WindowPlacement& w = settings.Window;
    entries.push_back({"Main", "WindowState", std::to_string(w.WindowState)});
    if (w.WindowState != 2) {  // a maximized window keeps the rectangle it had when last restored
        entries.push_back({"Main", "ScreenLeft", std::to_string(w.ScreenLeft)});
        entries.push_back({"Main", "ScreenTop", std::to_string(w.ScreenTop)});
        entries.push_back({"Main", "ScreenWidth", std::to_string(w.ScreenWidth)});
        entries.push_back({"Main", "ScreenHeight", std::to_string(w.ScreenHeight)});
    }
    return entries;
}

std::string writeExitSettings(const IniFile& ini, const ExitSettings& settings)
{
    // All the entries go to the ini writer in one call, and its error text is passed back
    // unchanged.
    return ini.writeTexts(exitSettingsEntries(settings));
}

}  // namespace tavelin

#pragma once

#include "mapmodel.h"

#include <array>
#include <filesystem>
#include <string>

namespace tavelin {

inline constexpr const char* SettingsFileName = "tavelin.ini";

// The settings file "tavelin.ini" in the program folder, with the rules of Windows initialization
// files: sections and keys compared ignoring case, values trimmed, at most 254 characters of a value
// read, a missing file gives every default, the first write creates it. Nothing is cached: every
// read looks at the file as it is now.
class IniFile {
public:
    explicit IniFile(std::filesystem::path file) : m_file(std::move(file)) {}

    const std::filesystem::path& path() const { return m_file; }

    // 16-bit integer; a value that is not a number reads as 0; a missing key gives the default.
    int readInt(std::string_view section, std::string_view key, int defaultValue) const;
    // 32-bit integer read from the text (the default given as decimal text).
    std::int32_t readLong(std::string_view section, std::string_view key, std::int32_t defaultValue) const;
    float readSingle(std::string_view section, std::string_view key, float defaultValue) const;
    std::string readText(std::string_view section, std::string_view key, std::string_view defaultValue) const;

    // Writes the value as text, creating the file, the section and the key as needed. The file is
    // replaced atomically; returns an empty text on success, otherwise the reason.
    std::string writeText(std::string_view section, std::string_view key, std::string_view value) const;

private:
    std::filesystem::path m_file;
};

// Numbers written to the settings file: integers in decimal, singles as the number formatting of
// the program gives them ("3", "0.5").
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
};

NewMapSettings readNewMapSettings(const IniFile& ini);

} // namespace tavelin

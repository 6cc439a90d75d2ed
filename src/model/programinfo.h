#pragma once

#include <string>

namespace tavelin {

inline constexpr const char* ProgramTitle = "Korvane Map";
inline constexpr int VersionMajor = 1;
inline constexpr int VersionMinor = 1;
inline constexpr int VersionRevision = 0;

// "V" + major + minor / 100 in the form "0.00": "V1.01". Written into map and palette files.
std::string VersionTag();

// The maker's notice: shown by the About window and printed on every printed map sheet.
inline constexpr const char* MakersNotice =
    "Korvane Map is made by Korvane Software. The program and its standard palettes may be used to design "
    "maps for play; the names of the game and its components belong to their owners.";

// "Version V1.01 R0", with "Playtest " in front while the major version is 0.
std::string VersionText();

} // namespace tavelin

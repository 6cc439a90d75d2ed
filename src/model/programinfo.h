#pragma once

#include <string>

namespace tavelin {

inline constexpr const char* ProgramTitle = "Korvane Map";
inline constexpr int VersionMajor = 1;
inline constexpr int VersionMinor = 1;
inline constexpr int VersionRevision = 0;

// "V" + major + minor / 100 in the form "0.00": "V1.01". Written into map and palette files.
std::string VersionTag();

// "Version V1.01 R0", with "Playtest " in front while the major version is 0.
std::string VersionText();

} // namespace tavelin

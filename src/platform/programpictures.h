#pragma once

namespace tavelin {

// Pictures and texts of the program folder besides the palettes, relative to the program folder.
inline constexpr const char* MissingGraphicFile = "na.gif";          // drawn for a missing graphic
inline constexpr const char* LargeLogoFile = "Resources/LogoLarge.gif";  // 353 x 51, footer at full size
inline constexpr const char* SmallLogoFile = "Resources/LogoSmall.gif";  // 177 x 26, footer at half size
inline constexpr const char* WallButtonFile = "Resources/WallButton.gif"; // the walls' picture on data sheets
inline constexpr const char* CrossHairsCursorFile = "Resources/CrossHairs.png";
inline constexpr const char* HexInfoCursorFile = "Resources/HexInfo.png";
inline constexpr const char* TipsFile = "TIPOFDAY.TXT";
inline constexpr const char* BackgroundsFolder = "Backgrounds";
inline constexpr const char* AddOnsFolder = "Add-Ons";

inline constexpr int LargeLogoWidth = 353, LargeLogoHeight = 51;
inline constexpr int SmallLogoWidth = 177, SmallLogoHeight = 26;

} // namespace tavelin

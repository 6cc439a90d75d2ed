#pragma once

#include "hexgrid.h"

#include <array>
#include <string>

namespace tavelin {

inline constexpr int GroupCountMax = 9;
inline constexpr int MaxGraphicsPerGroup = 150;
inline constexpr int MaxPathTypes = 20;
inline constexpr int SegmentFileCount = 25;

// Field widths of the fixed-width texts of palette records.
inline constexpr int DescriptionWidth = 30;
inline constexpr int FileNameWidth = 30;
inline constexpr int HexTextWidth = 20;
inline constexpr int GameRulesWidth = 100;

// The game data of one graphic of a graphic group. Height is the level of a Levels graphic, the
// depth of a Water graphic and the height in levels otherwise.
struct PaletteGraphic {
    std::string Description;
    std::string FileName;
    Integer Height = 0;
    Integer MoveMod = 0;
    Integer ToHitMod = 0;
    Integer AllowedFlips = 0;  // 0 none, 1 mirror, 2 flip, 3 both
    std::string HexText;
    std::string GameRules;
    Integer CF = 0;

    bool operator==(const PaletteGraphic&) const = default;
};

// One path type of a path group: 24 segment graphics (entry 24 is stored but unused).
struct PathGraphic {
    std::string Description;
    std::array<std::string, SegmentFileCount> SegmentFiles;
    Integer Height = 0;
    Integer MoveMod = 0;
    Integer ToHitMod = 0;
    Integer PathSpare = 0;
    std::string HexText;
    std::string GameRules;
    Integer CF = 0;

    bool operator==(const PathGraphic&) const = default;
};

// Folder of each group inside a palette folder; group 5 has none.
extern const std::array<const char*, GroupCountMax> GroupFolders;

// Groups 2, 4 and 5 hold path types; the others graphics.
inline constexpr bool isPathGroup(int group) { return group == 2 || group == 4 || group == 5; }

namespace PaletteKind {
inline constexpr int Standalone = 0;
inline constexpr int BuildsOnBasic = 1;
inline constexpr int BuildsOnIntermediate = 2;
} // namespace PaletteKind

// The tables of the loaded palette.
struct PaletteTables {
    using GroupArray = std::array<int, GroupCountMax>;

    // PaletteGraphics(group, 0..150); PathGraphics(group, 0..20) for the path groups.
    std::array<OffsetArray<PaletteGraphic, 0, MaxGraphicsPerGroup>, GroupCountMax> PaletteGraphics;
    std::array<OffsetArray<PathGraphic, 0, MaxPathTypes>, GroupCountMax> PathGraphics;

    GroupArray GroupCount{};
    GroupArray BaseCount{};
    GroupArray BasicCount{};
    GroupArray IntermediateCount{};
    GroupArray LayerLimit{};
    int UseSpan = 0;
    int PaletteType = PaletteKind::Standalone;
    int StandardBase = 0;  // 0 none, 1 contains Basic, 2 contains Intermediate
    int PaletteTotal = 0;  // pictures the palette adds itself (progress maximum)
    std::string CurrentPalette;

    // Graphic n of a graphic group; an empty record outside the tables.
    const PaletteGraphic& graphic(int group, int n) const;
    // Path type t of a path group (layer 5 reads group 4).
    const PathGraphic& path(int group, int type) const;

    // LayerLimit from GroupCount (x24 for path groups) and UseSpan = largest limit + 10.
    void computeLayerLimits();
};

// The palette group a layer draws from: layer 5 uses the Paths group 4.
inline constexpr int groupOfLayer(int layer) { return layer == 5 ? 4 : layer; }

} // namespace tavelin

/*
 * Resets a map model for the "Clear Map" choices. clearMap first drops the add-ons, then, by kind,
 * wipes every cell, wipes only the sheet hexes, or moves the borders across before wiping the
 * sheet. Clearing sheet hexes lowers the use counts of what they held, so the counts stay in step
 * with the grid. After any known kind, the level value is reset from the palette and the dirty,
 * beyond-level and undo flags are cleared.
 */
#include "clearing.h"

#include "filesystem.h"
#include "mapmodel.h"
#include "numbers.h"
#include "palettetables.h"
#include "settings.h"

namespace tavelin {

void clearSheetHexes(MapModel& map)
{
    // The loops cover columns 0..14 and rows 0..16, and isSheetHex drops row 16 of odd columns, so
    // for example (1, 16) keeps its border content while (2, 16) is cleared.
    for (int col = 0; col <= 14; ++col) {
        for (int row = 0; row <= 16; ++row) {
            if (!isSheetHex(col, row))
                continue;
            HexCell& cell = map.Grid(col, row);
            // The count must drop before clearCell, while the cell still holds the values being
            // counted off.
            countCell(map.UseCount, cell, -1);
            clearCell(cell);
        }
    }
}

void invertBorders(MapGrid& grid)
{
    // Assigns whole cells, note and reserved fields included, so a border hex moves with
    // everything it holds.
    auto copy = [&grid](int fromCol, int fromRow, int toCol, int toRow) {
        grid(toCol, toRow) = grid(fromCol, fromRow);
    };
    // Order matters: old rows 16 and 17 are parked in rows 7 and 8 before rows -1 and 0 overwrite
    // them. Row 7 then carries old row 16 up to the new top row -1, while the new row 17 is the
    // old row 0.
    for (int c = 0; c <= 14; ++c) {
        copy(c, 16, c, 7);
        copy(c, 17, c, 8);
        copy(c, -1, c, 16);
        copy(c, 0, c, 17);
        copy(c, 7, c, -1);
    }
    // For rows -1..16, border columns -1 and 15 trade places, and then the outer columns -2 and 16
    // take copies of sheet columns 14 and 0.
    for (int r = -1; r <= 16; ++r) {
        std::swap(grid(-1, r), grid(15, r));
        copy(14, r, -2, r);
        copy(0, r, 16, r);
    }
}

namespace {

void applyNewMapSettings(MapModel& map, const NewMapSettings& defaults, const std::filesystem::path& appFolder)
{
    MapProperties& p = map.Properties;
    p.MapColor = defaults.MapColor;
    p.MapBackground = defaults.MapBackground;
    const std::string name = trimmed(p.MapBackground);
    // A background counts only when its trimmed name is non-empty and a file of that name, in any
    // case, lies in the Backgrounds folder; otherwise the stored name is emptied.
    p.UseBackground = !name.empty() && findFileNoCase(appFolder / "Backgrounds", name).has_value();
    if (!p.UseBackground)
        p.MapBackground.clear();
    p.HexLineType = defaults.HexLineType;
    p.HexLineWidth = defaults.HexLineWidth;
    p.HexLineColor = defaults.HexLineColor;
    p.TextStyles = defaults.TextStyles;
    p.LevelOrder = defaults.LevelOrder;
    p.ShowBldgText = defaults.ShowBldgText;
    p.ShowElevText = defaults.ShowElevText;
    p.ShowWaterText = defaults.ShowWaterText;
    p.MapTitle.clear();
    p.MapCredits.clear();
    p.MapDescription.clear();
}

} // namespace

void clearMap(int kind, MapModel& map, const PaletteTables& palette, const NewMapSettings& defaults,
              const std::filesystem::path& appFolder)
{
    map.AddOns.clear();
    switch (kind) {
    case ClearKind::NewMap:
    case ClearKind::StartUp:
        clearAllCells(map, palette);
        applyNewMapSettings(map, defaults, appFolder);
        break;
    case ClearKind::SameSettings:
        clearAllCells(map, palette);
        break;
    case ClearKind::KeepBorders:
        clearSheetHexes(map);
        break;
    case ClearKind::InvertBorders:
        invertBorders(map.Grid);
        clearSheetHexes(map);
        // The moved borders were copied cell by cell; count what the grid now holds.
        rebuildUseCount(map, palette);
        break;
    // An unknown kind returns here, after the add-ons are already gone, and leaves the level value
    // and the flags as they were.
    default:
        return;
    }
    resetLevelValue(map, palette);
    map.MapDirty = false;
    map.BeyondBasic = false;
    map.BeyondIntermediate = false;
    map.UndoPending = false;
}

} // namespace tavelin

/*
 * Tests mirrorMap, flipMap and rotateMap, and the cell and side-mask turns behind them. busyMap
 * fills every field of every grid cell with pseudo-random values and writes each cell's position
 * into its note, so a moved cell can be identified and any stray change shows. Expected places
 * come from mirroredPlace and flippedPlace, and expected masks from edgeMask and cliffMask, which
 * recompute walls, banks and cliffs from the cells. The tests compare whole grids, add-on lists
 * and use counts.
 */
#include "editing/transforms.h"
#include "support/testpalette.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <functional>
#include <optional>

namespace tavelin {
namespace {

// A small repeatable generator of field values.
class Scrambler {
public:
    // The same seed always gives the same sequence, so busyMap builds the same map on each call.
    explicit Scrambler(std::uint32_t seed) : m_state(seed) {}
    int next(int bound)
    {
        m_state = m_state * 1664525u + 1013904223u;
        // The low 8 bits are dropped before the reduction; bound must be positive, and the result
        // lies in 0..bound-1.
        return int((m_state >> 8) % std::uint32_t(bound));
    }

private:
    std::uint32_t m_state;
};

std::string cellName(int col, int row)
{
    return std::to_string(col) + "," + std::to_string(row);
}

// Every cell of the whole grid gets different values in every field and its position in the note,
// so that a test can tell where each cell went and whether anything else changed.
MapModel busyMap()
{
    const PaletteTables palette = test::makePalette("Basic");
    MapModel map = test::makeMap(palette);
    Scrambler s(17);
    for (int col = GridFirstColumn; col <= GridLastColumn; ++col) {
        for (int row = GridFirstRow; row <= GridLastRow; ++row) {
            HexCell& cell = map.Grid(col, row);
            for (const HexCellField& f : HexCellFields)
                cell.*f.member = Integer(s.next(64));
            cell.HexNote = cellName(col, row);
        }
    }
    // Five add-ons with anchors from column -2 to 16 and row -1 to 17, positive ScaleX, negative
    // ScaleY and alternating visible flags.
    for (int i = 0; i < 5; ++i) {
        AddOnRecord r;
        r.Title = "Add-on " + std::to_string(i);
        r.FileName = "a.gif";
        r.AnchorColumn = Integer(s.next(19) - 2);
        r.AnchorRow = Integer(s.next(19) - 1);
        r.ScaleX = 0.25f * float(s.next(8) + 1);
        r.ScaleY = -0.5f * float(s.next(4) + 1);
        r.OffsetHoriz = 0.1f * float(s.next(10));
        r.OffsetVert = -0.05f * float(s.next(10));
        map.AddOns.push_back({r, i % 2 == 0});
    }
    return map;
}

using Transform = void (*)(MapModel&);

struct TransformCase {
    const char* name;
    Transform transform;
};

const TransformCase Transforms[] = {{"mirror", mirrorMap}, {"flip", flipMap}, {"rotate", rotateMap}};

// Each transform must be its own inverse: the first application has to change the grid and mark
// the map dirty and undo pending, and the second has to restore grid, add-ons and use counts.
TEST(Transforms, ApplyingTwiceRestoresTheMapExactly)
{
    const MapModel original = busyMap();
    for (const TransformCase& t : Transforms) {
        MapModel map = original;
        t.transform(map);
        EXPECT_FALSE(map.Grid == original.Grid) << t.name;
        EXPECT_TRUE(map.MapDirty) << t.name;
        EXPECT_TRUE(map.UndoPending) << t.name;
        t.transform(map);
        EXPECT_TRUE(map.Grid == original.Grid) << t.name;
        EXPECT_EQ(map.AddOns, original.AddOns) << t.name;
        EXPECT_EQ(map.UseCount, original.UseCount) << t.name;
    }
}

// Where the cell at (col, row) goes, or nothing when it is neither moved nor turned.
std::optional<HexPos> mirroredPlace(int col, int row)
{
    const bool odd = (col & 1) != 0;
    // Cells outside the moved area, columns -2..16 and rows -1..16 in odd columns or -1..17 in
    // even ones, stay where they are.
    if (col < -2 || col > 16 || row < -1 || row > (odd ? 16 : 17))
        return std::nullopt;
    // Columns are reflected about column 7: 2 goes to 12, -1 to 15. As 14 is even, a column keeps
    // its parity, so the row needs no shift.
    return HexPos{14 - col, row};
}

std::optional<HexPos> flippedPlace(int col, int row)
{
    const bool odd = (col & 1) != 0;
    if (col < -2 || col > 16 || row < -1 || row > (odd ? 16 : 17))
        return std::nullopt;
    // Odd columns sit half a hex lower, so they turn about a different row: (2, 5) goes to (2, 11)
    // and (3, 5) to (3, 10). Row 8 of an even column stays; no odd-column hex maps to itself.
    return HexPos{col, (odd ? 15 : 16) - row};
}

TEST(Transforms, CellsMoveToTheirMirrorImageAndTurn)
{
    struct Case {
        const char* name;
        Transform transform;
        std::function<std::optional<HexPos>(int, int)> place;
        void (*turn)(HexCell&);
    };
    const Case cases[] = {{"mirror", mirrorMap, mirroredPlace, mirrorCell}, {"flip", flipMap, flippedPlace, flipCell}};
    const MapModel original = busyMap();
    for (const Case& c : cases) {
        MapModel map = original;
        c.transform(map);
        for (int col = GridFirstColumn; col <= GridLastColumn; ++col) {
            for (int row = GridFirstRow; row <= GridLastRow; ++row) {
                const HexCell& before = original.Grid(col, row);
                const std::optional<HexPos> to = c.place(col, row);
                if (!to) {
                    EXPECT_EQ(map.Grid(col, row), before) << c.name << " left alone: " << cellName(col, row);
                    continue;
                }
                HexCell expected = before;
                c.turn(expected);
                EXPECT_EQ(map.Grid(*to), expected) << c.name << " " << cellName(col, row);
            }
        }
    }
}

TEST(Transforms, TheAxisHexesStayButAreTurned)
{
    MapModel map = test::makeMap(test::makePalette("Basic"));
    // (7, 3) lies on the mirror axis and (6, 8) on the flip axis, so both stay in place and only
    // their variant and sides turn.
    map.Grid(7, 3).Feature = 4;
    map.Grid(7, 3).FeatureFlip = 2;
    map.Grid(7, 3).WallSides = 2 | 8;  // NE and S
    map.Grid(6, 8).Terrain = 5;
    map.Grid(6, 8).TerrainFlip = 1;
    map.Grid(6, 8).CliffSides = 1 | 4;  // N and SE

    mirrorMap(map);
    EXPECT_EQ(map.Grid(7, 3).Feature, 4);
    // Mirroring takes variant 2 to 3 and flipping below takes 1 to 3; NE turns to NW under the
    // mirror, and N to S under the flip.
    EXPECT_EQ(map.Grid(7, 3).FeatureFlip, 3);
    EXPECT_EQ(map.Grid(7, 3).WallSides, 32 | 8);  // NW and S

    map = test::makeMap(test::makePalette("Basic"));
    map.Grid(6, 8).Terrain = 5;
    map.Grid(6, 8).TerrainFlip = 1;
    map.Grid(6, 8).CliffSides = 1 | 4;
    flipMap(map);
    EXPECT_EQ(map.Grid(6, 8).Terrain, 5);
    EXPECT_EQ(map.Grid(6, 8).TerrainFlip, 3);
    EXPECT_EQ(map.Grid(6, 8).CliffSides, 8 | 2);  // S and NE
}

TEST(Transforms, WaterAndLevelVariantsStay)
{
    HexCell cell;
    cell.WaterFlip = 1;
    cell.LevelFlip = 2;
    cell.DetailFlip = 3;
    mirrorCell(cell);
    flipCell(cell);
    EXPECT_EQ(cell.WaterFlip, 1);
    EXPECT_EQ(cell.LevelFlip, 2);
    // Detail variant 3 ends at 0 after a mirror and a flip.
    EXPECT_EQ(cell.DetailFlip, 0);
}

// The neighbour across a side, seen in the transformed map, is the neighbour across the turned
// side: this is what keeps banks, walls, cliffs and paths pointing at the right hexes.
TEST(Transforms, TurnedSidesPointAtTheMovedNeighbours)
{
    // Each side turn is its own inverse over all 64 masks.
    for (int mask = 0; mask < 64; ++mask) {
        EXPECT_EQ(mirroredSides(mirroredSides(mask)), mask);
        EXPECT_EQ(flippedSides(flippedSides(mask)), mask);
    }
    // Columns 0..14 and rows 1..14 keep every neighbour inside the moved area, so both place
    // functions return a value for the hex and for its neighbour.
    for (int col = 0; col <= 14; ++col) {
        for (int row = 1; row <= 14; ++row) {
            for (int side = 1; side <= 6; ++side) {
                const HexPos n = neighbour({col, row}, side);
                // sideBit gives the side's single bit; counting trailing zeros of the turned bit
                // and adding 1 gives the turned side back: NE, bit 2, mirrors to bit 32 and so to
                // side 6.
                const int mirroredSide = std::countr_zero(unsigned(mirroredSides(sideBit(side)))) + 1;
                EXPECT_EQ(neighbour(*mirroredPlace(col, row), mirroredSide), *mirroredPlace(n.col, n.row))
                    << cellName(col, row) << " side " << side;
                const int flippedSide = std::countr_zero(unsigned(flippedSides(sideBit(side)))) + 1;
                EXPECT_EQ(neighbour(*flippedPlace(col, row), flippedSide), *flippedPlace(n.col, n.row))
                    << cellName(col, row) << " side " << side;
            }
        }
    }
}

// Side masks as the side-mask rules give them, computed here from the cells.
int edgeMask(const MapModel& map, int col, int row, Integer HexCell::*layer)
{
    // A hex without the layer has no edge, whatever its neighbours hold.
    if (map.Grid(col, row).*layer == 0)
        return 0;
    int mask = 0;
    for (int side = 1; side <= 6; ++side)
        if (map.Grid(neighbour({col, row}, side)).*layer == 0)
            mask |= sideBit(side);
    return mask;
}

int cliffMask(const MapModel& map, int col, int row)
{
    int mask = 0;
    // A cliff faces each strictly lower neighbour; equal levels give none, and the hex's own level
    // may be 0.
    for (int side = 1; side <= 6; ++side)
        if (map.Grid(neighbour({col, row}, side)).Level < map.Grid(col, row).Level)
            mask |= sideBit(side);
    return mask;
}

void setMasks(MapModel& map)
{
    // Masks depend only on Water, Wall and Level, never on other masks, so the order cells are
    // visited in does not matter.
    for (int col = 0; col <= 14; ++col) {
        for (int row = 0; row <= 15; ++row) {
            HexCell& cell = map.Grid(col, row);
            cell.WaterSides = Integer(edgeMask(map, col, row, &HexCell::Water));
            cell.WallSides = Integer(edgeMask(map, col, row, &HexCell::Wall));
            cell.CliffSides = Integer(cliffMask(map, col, row));
        }
    }
}

TEST(Transforms, WallsBanksAndCliffsStayOnTheOutside)
{
    MapModel map = test::makeMap(test::makePalette("Basic"));
    // A walled block, a lake and a hill with a higher top, away from the sheet's edges.
    for (int col = 2; col <= 4; ++col)
        for (int row = 2; row <= 5; ++row)
            map.Grid(col, row).Wall = 1;
    for (HexPos p : {HexPos{9, 4}, HexPos{9, 5}, HexPos{10, 4}, HexPos{11, 6}})
        map.Grid(p).Water = 2;
    for (HexPos p : {HexPos{5, 10}, HexPos{5, 11}, HexPos{6, 10}, HexPos{6, 11}, HexPos{7, 12}})
        map.Grid(p).Level = 1;
    map.Grid(6, 11).Level = 3;
    setMasks(map);
    const MapModel original = map;

    for (const TransformCase& t : Transforms) {
        map = original;
        t.transform(map);
        MapModel recomputed = map;
        // Recomputing from the moved cells must give the masks the transform produced, so every
        // wall, bank and cliff still faces the right neighbour.
        setMasks(recomputed);
        EXPECT_TRUE(map.Grid == recomputed.Grid) << t.name;
    }
}

TEST(Transforms, AddOnsFollowTheirAnchorHexes)
{
    struct Case {
        const char* name;
        Transform transform;
        int col, row;
        float offsetHoriz, offsetVert;
        int expectedCol, expectedRow;
        float scaleX, scaleY, expectedHoriz, expectedVert;
    };
    // Anchors move as cells do: mirror takes (2, 5) to (12, 5), flip to (2, 11), rotate to (12,
    // 11), and odd column 3 flips to row 10. Mirror negates ScaleX and the horizontal offset, flip
    // ScaleY and the vertical one, rotate both, from a scale of 1.
    const Case cases[] = {
        {"mirror", mirrorMap, 2, 5, 0.5f, 0.25f, 12, 5, -1.0f, 1.0f, -0.5f, 0.25f},
        {"flip", flipMap, 2, 5, 0.5f, 0.25f, 2, 11, 1.0f, -1.0f, 0.5f, -0.25f},
        {"flip odd column", flipMap, 3, 5, 0.0f, 0.0f, 3, 10, 1.0f, -1.0f, 0.0f, -0.0f},
        {"rotate", rotateMap, 2, 5, 0.5f, 0.25f, 12, 11, -1.0f, -1.0f, -0.5f, -0.25f},
        {"rotate odd column", rotateMap, 3, 5, 0.0f, 0.0f, 11, 10, -1.0f, -1.0f, -0.0f, -0.0f},
        {"mirror border", mirrorMap, -1, 16, 0.0f, 0.0f, 15, 16, -1.0f, 1.0f, -0.0f, 0.0f},
    };
    for (const Case& c : cases) {
        MapModel map = test::makeMap(test::makePalette("Basic"));
        AddOnRecord r;
        r.AnchorColumn = Integer(c.col);
        r.AnchorRow = Integer(c.row);
        r.OffsetHoriz = c.offsetHoriz;
        r.OffsetVert = c.offsetVert;
        r.QuarterTurns = 1;
        map.AddOns.push_back({r, true});
        c.transform(map);
        const AddOnRecord& after = map.AddOns[0].record;
        EXPECT_EQ(after.AnchorColumn, c.expectedCol) << c.name;
        EXPECT_EQ(after.AnchorRow, c.expectedRow) << c.name;
        EXPECT_EQ(after.ScaleX, c.scaleX) << c.name;
        EXPECT_EQ(after.ScaleY, c.scaleY) << c.name;
        EXPECT_EQ(after.OffsetHoriz, c.expectedHoriz) << c.name;
        // EXPECT_EQ on floats treats -0.0f and 0.0f as equal, so the sign of a zero offset is not
        // checked.
        EXPECT_EQ(after.OffsetVert, c.expectedVert) << c.name;
        // Mirror and flip act in the map's directions after the turn, so the turn stays.
        EXPECT_EQ(after.QuarterTurns, 1) << c.name;
    }
}

TEST(Transforms, ARoadNorthEastRunsNorthWestAfterAMirror)
{
    MapModel map = test::makeMap(test::makePalette("Basic"));
    // A road of type 2 leaving (4, 6) through its north-east side into (5, 5), as the path rule lays
    // it: mask 2 is configuration 2 as drawn, mask 16 configuration 2 mirrored and flipped.
    const Integer slot = Integer(pathSlot(2, 2));
    HexCell& start = map.Grid(4, 6);
    start.LowerPath = slot;
    start.LowerType = 2;
    start.LowerSides = 2;
    start.LowerFlip = 0;
    HexCell& end = map.Grid(5, 5);
    end.LowerPath = slot;
    end.LowerType = 2;
    end.LowerSides = 16;
    end.LowerFlip = 3;
    // Confirms side 2 of (4, 6) is (5, 5), so start and end really meet across the north-east
    // side.
    ASSERT_EQ(neighbour({4, 6}, 2), (HexPos{5, 5}));

    mirrorMap(map);
    const HexCell& movedStart = map.Grid(10, 6);
    EXPECT_EQ(movedStart.LowerPath, slot);
    EXPECT_EQ(movedStart.LowerSides, 32);  // north-west
    // Mask 2 turns to 32, and the variant goes from 0 to 1 here and from 3 to 2 at the end,
    // matching what the path rule picks for the turned masks.
    EXPECT_EQ(movedStart.LowerFlip, 1);    // configuration 2 mirrored: the path rule's choice for mask 32
    EXPECT_EQ(neighbour({10, 6}, 6), (HexPos{9, 5}));
    const HexCell& movedEnd = map.Grid(9, 5);
    EXPECT_EQ(movedEnd.LowerPath, slot);
    EXPECT_EQ(movedEnd.LowerSides, 4);  // south-east, back towards the start
    EXPECT_EQ(movedEnd.LowerFlip, 2);   // the path rule's choice for mask 4
    EXPECT_EQ(map.Grid(4, 6).LowerPath, 0);
}

}  // namespace
}  // namespace tavelin

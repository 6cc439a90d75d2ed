// Path steps: a straight run of hexes from centre to centre, each hex keeping the sides the path
// leaves through and the segment graphic that draws them.

#include "editing/editsession.h"
#include "editing/sidemasks.h"
#include "model/mapmodel.h"
#include "model/numbers.h"
#include "model/palettetables.h"
#include "model/pathconfig.h"

#include <cmath>

namespace tavelin {

namespace {

struct PathFields {
    Integer* slot;
    Integer* flip;
    Integer* sides;
    Integer* type;
    Integer* cf;
    Integer* height;
};

// Only NaturalPaths and LowerPaths have their own branches; any other layer value falls through to
// the Upper fields, so callers must check isPathLayer first.
PathFields pathFields(HexCell& cell, int layer)
{
    switch (layer) {
    case Layer::NaturalPaths:
        return {&cell.NaturalPath, &cell.NaturalFlip, &cell.NaturalSides,
                &cell.NaturalType, &cell.NaturalCF,   &cell.NaturalHeight};
    case Layer::LowerPaths:
        return {&cell.LowerPath, &cell.LowerFlip, &cell.LowerSides, &cell.LowerType, &cell.LowerCF, &cell.LowerHeight};
    default:
        return {&cell.UpperPath, &cell.UpperFlip, &cell.UpperSides, &cell.UpperType, &cell.UpperCF, &cell.UpperHeight};
    }
}

}  // namespace

void EditSession::SetGraphicPath(double startX, double endX, double startY, double endY)
{
    const int layer = m_currentTool;
    if (!isPathLayer(layer))
        return;
    // A direction outside 1..6 leaves both the exit and entry bits 0, so hexes keep only the sides
    // they already had.
    const int d = HexDirection(startY - endY, endX - startX);
    // Both end hexes are visited, so the loop covers steps + 1 hexes: a rounded distance of 3
    // visits i = 0..3.
    const long long steps = nearest(std::hypot(endX - startX, endY - startY));
    const Integer cf = Integer(temporaryCF());
    const Integer height = Integer(temporaryHeight());
    const int exitBit = d >= 1 && d <= 6 ? sideBit(d) : 0;
    const int entryBit = d >= 1 && d <= 6 ? sideBit(oppositeSide(d)) : 0;
    const MapPoint step = sideStep(d);
    const Integer type = Integer(m_selectedGraphic);

    for (long long i = 0; i <= steps; ++i) {
        const double x = startX + double(i) * step.x;
        const double y = startY + double(i) * step.y;
        const int col = int(nearest((x - ColumnStep) / ColumnStep));
        const int odd = (col & 1) != 0 ? 1 : 0;
        // Odd columns sit half a hex lower, so the row is shifted by an extra half: an odd column
        // at y = 3.0 gives nearest(3.0 - 0.5 - 0.5) = row 2.
        const int row = int(nearest(y - odd / 2.0 - 0.5));
        if (!isGridHex(col, row))
            continue;
        // Hexes cut by the sheet's bottom or top edge: a path that ends there runs on off the sheet.
        const bool bottomEdge = row + odd > 16;
        const bool topEdge = row - odd < -1;
        HexCell& cell = m_map.Grid(col, row);
        const PathFields f = pathFields(cell, layer);
        *f.cf = cf;
        *f.height = height;
        // The old slot's use is taken off here and the new slot's added at the end, so UseCount
        // stays balanced across the rewrite.
        m_map.UseCount.add(*f.slot, layer, -1);
        if (*f.type != type) {
            *f.type = type;  // another type replaces the hex's path
            *f.sides = 0;
        }
        // Sides are ORed onto what the hex already had, so a second path of the same type through
        // it keeps the first path's sides.
        int mask = *f.sides;
        auto runsOff = [&] { return (bottomEdge && (mask & 8) == 0) || (topEdge && (mask & 1) == 0); };
        // The start hex takes only its exit side and the end hex only its entry side; either also
        // takes the other side when it lies on an edge and lacks bit 8 (bottom) or bit 1 (top).
        if (i == 0) {
            mask |= exitBit;
            if (runsOff())
                mask |= entryBit;
        } else if (i == steps) {
            mask |= entryBit;
            if (runsOff())
                mask |= exitBit;
        } else {
            mask |= entryBit | exitBit;
        }
        *f.sides = Integer(mask);
        // The finished mask picks the segment graphic's configuration and its flip variant.
        const PathConfiguration config = PathSideConfig(mask);
        *f.slot = Integer(pathSlot(type, config.configuration));
        *f.flip = Integer(config.variant);
        m_map.UseCount.add(*f.slot, layer, +1);
        if (isBeyondBasic(m_palette, layer, *f.slot))
            m_map.BeyondBasic = true;
        if (isBeyondIntermediate(m_palette, layer, *f.slot))
            m_map.BeyondIntermediate = true;
        m_blankBeforeRedraw = true;
        redrawEditedHex({col, row}, false);
        editDone();
    }
    m_redrawPending = true;
}

}  // namespace tavelin

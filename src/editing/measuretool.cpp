// The Measure tool of the edit session: press on a hex and drag to another to see the range and
// the line of sight between them. It reads the map and changes nothing in it.

#include "editing/editsession.h"

#include "model/mapmodel.h"

namespace tavelin {

void EditSession::startMeasure()
{
    if (m_measure.active)
        return;
    m_measure = {};
    m_measure.active = true;
    showModeButton(Tool::Measure, m_measure.toolButton);
}

void EditSession::showModeButton(int mode, int& shownBefore)
{
    shownBefore = m_toolButton;
    m_toolButton = mode;
    m_view.setMapCursor(MapCursor::CrossHairs);
    m_view.toolPanelChanged();
}

void EditSession::endMeasure()
{
    if (!m_measure.active)
        return;
    const bool shown = m_measure.sight.has_value();
    m_toolButton = m_measure.toolButton;
    m_measure = {};
    if (shown)
        m_view.hideMeasure();
    const bool examining = m_currentTool == Tool::HexInfo && !m_hexInfo.paintMode;
    m_view.setMapCursor(examining ? MapCursor::HexInfo : MapCursor::CrossHairs);
    m_view.toolPanelChanged();
}

void EditSession::measurePress(int button, double x, double y)
{
    const HexPos hex = hexAtPoint(x, y);
    if (button != MouseButton::Left || !isSheetHex(hex.col, hex.row))
        return;
    m_measure.from = hex;
    m_measure.dragging = true;
    measureTo(hex, {x, y}, true);
}

void EditSession::measureMove(int buttons, double x, double y)
{
    if (!m_measure.dragging || (buttons & MouseButton::Left) == 0)
        return;
    // Off the sheet the line stays on the last sheet hex; the label follows the pointer.
    const HexPos hex = hexAtPoint(x, y);
    measureTo(isSheetHex(hex.col, hex.row) ? hex : m_measure.sight->to, {x, y}, false);
}

void EditSession::measureTo(HexPos to, MapPoint pointer, bool again)
{
    if (again || !m_measure.sight || m_measure.sight->to != to) {
        m_measure.sight = lineOfSight(m_map, m_palette, m_measure.from, to);
        m_measure.label = lineOfSightVerdict(*m_measure.sight, m_map.Properties);
    }
    m_measure.pointer = pointer;
    const LineOfSight& sight = *m_measure.sight;
    MeasureOverlay overlay;
    overlay.from = hexCentre(sight.from);
    overlay.to = hexCentre(sight.to);
    for (std::size_t i = 0; i < sight.places.size(); ++i) {
        const bool blocked = sight.blockingPlace >= 0 && int(i) >= sight.blockingPlace;
        overlay.hexes.push_back(sight.places[i].hex.hex);
        overlay.blocked.push_back(blocked);
        if (sight.places[i].alongside) {
            overlay.hexes.push_back(sight.places[i].alongside->hex);
            overlay.blocked.push_back(blocked);
        }
    }
    overlay.label = m_measure.label;
    overlay.pointer = pointer;
    m_view.showMeasure(overlay);
}

}  // namespace tavelin

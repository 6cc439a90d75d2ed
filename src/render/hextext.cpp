/*
 * Lays out and draws the four kinds of hex text: hex numbers, building information, water depths
 * and levels. textHexes lists hex centres in full-image pixels at a reduction, and windowHexes
 * keeps those near a render window. Each layout function turns the map's cells into TextLine
 * entries at canvas points; the per-hex strings come from buildingLines, waterDepthText and
 * levelText, which read the grid at the hex's number minus one. DrawHexInfo runs the four layouts
 * in a fixed order, so later kinds paint over earlier ones, and decides for each line whether it
 * is printed as text, as shapes or not at all. Styles come from the map's TextStyles by index: 2
 * numbers, 3 buildings, 1 water, 4 levels.
 */
#include "render/hextext.h"

#include "model/mapmodel.h"
#include "model/numbers.h"
#include "model/palettetables.h"
#include "render/textstyle.h"

#include <QPainter>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace tavelin {

namespace {

// Cap on the lines buildingLines returns; any line past the tenth is dropped.
constexpr int MaxBuildingLines = 10;

// Zero-pads to two digits and puts a minus sign in front of negatives: 7 gives "07", -3 gives
// "-03", and 123 gives "123" because %02d only pads.
std::string twoDigits(int v)
{
    char text[16];
    std::snprintf(text, sizeof text, v < 0 ? "-%02d" : "%02d", v < 0 ? -v : v);
    return text;
}

// Only these hexes have grid cells behind them, since the layouts read Grid at number - 1; outside
// this range only hex numbers are drawn.
bool isSheetNumber(const TextHex& hex)
{
    return hex.columnNumber >= 1 && hex.columnNumber <= 15 && hex.rowNumber >= 1 && hex.rowNumber <= 17;
}

// The hexes whose text can reach into the window: their centres lie within a hex of it.
std::vector<TextHex> windowHexes(const LargeWindow& window)
{
    // The margin is in the same reduced pixels as the centres, so it shrinks as the reduction
    // grows.
    const double margin = double(FullHexWidth) / window.reduction;
    const QRectF area = QRectF(window.rect()).adjusted(-margin, -margin, margin, margin);
    std::vector<TextHex> result;
    for (const TextHex& hex : textHexes(window.reduction))
        if (area.contains(hex.centre))
            result.push_back(hex);
    return result;
}

QPointF canvasPoint(const LargeWindow& window, double x, double y)
{
    return window.toCanvas(QPointF(x, y));
}

// The water style's offset of the depth line from the hex centre (negative: below the centre).
double waterOffset(const MapModel& map, int reduction)
{
    // It depends only on the water style's font and the reduction, so levelLayout can use it even
    // when depth text is switched off.
    const QFont water = hexTextStyle(map.Properties.TextStyles[1], reduction, true).font;
    return double(nearest(0.82 * textHeight(water, "LEVEL 0") - 105.0 / reduction));
}

}  // namespace

// Walks the columns left to right, three quarters of a rounded hex width apart, up to the sheet's
// twelve hex widths (column 16). It walks each column top to bottom, one hex height apart, down to
// seventeen hex heights plus a fixed extra margin. Every second column is raised by half a hex.
// Its row numbers are computed from the unraised y, so in a raised column the hex at y = 0 has its
// centre at -hh/2 and still gets row 0.
std::vector<TextHex> textHexes(int reduction)
{
    const int hw = int(nearest(double(FullHexWidth) / reduction));
    const int hh = int(nearest(double(FullHexHeight) / reduction));
    const int step = int(nearest(hw * 0.75));
    const long long right = nearest(12.0 * FullHexWidth / reduction);
    const double bottom = 17.0 * FullHexHeight / reduction + 223;
    std::vector<TextHex> hexes;
    int shift = 0;
    for (int x = 0; x <= right; x += step) {
        for (int y = 0; y <= bottom; y += hh) {
            TextHex hex;
            hex.centre = QPointF(x, y - hh / 2.0 * shift);
            // Example: in the second column x equals step, about 0.75 hw, so the quotient is about
            // 1 and rounds to column 1 after the 0.2 is taken off. The 0.2 moves the rounding
            // point, so a quotient must reach about n + 0.7 before it rounds to n + 1.
            hex.columnNumber = int(nearest(double(x) / hw / 0.75 - 0.2));
            hex.rowNumber = int(nearest((y + hh / 2.0 * shift) / hh - 0.2));
            hexes.push_back(hex);
        }
        // Columns 0, 2, 4 and so on stay in place; columns 1, 3, 5 and so on go up by half a hex.
        shift = 1 - shift;
    }
    return hexes;
}

// Example: column 3 and row 5 give "0305" with offsets of 0, and "-0105" with a column offset of
// -4.
std::string hexNumberText(int columnNumber, int rowNumber, int columnOffset, int rowOffset)
{
    return twoDigits(columnNumber + columnOffset) + twoDigits(rowNumber + rowOffset);
}

// The bounds are inclusive: up to 15 is LT, 16 to 40 MED, 41 to 90 HVY, and anything higher HD.
std::string buildingClass(int cf)
{
    if (cf <= 15)
        return "LT ";
    if (cf <= 40)
        return "MED ";
    if (cf <= 90)
        return "HVY ";
    return "HD ";
}

// The pieces join in the order class, CF, height, and a mode outside 0..3 yields an empty line.
// Example: CF 50 and height 3 give "HVY CF 50  H 3" in mode 1 and "HVY   H 3" in mode 0. In mode 2
// they give "  H 3", with its leading blanks kept. A height of 0 adds no height piece.
std::string buildingLine(int cf, int height, int showBldgText)
{
    if (cf <= 0)
        return {};
    std::string line;
    if (showBldgText == 0 || showBldgText == 1)
        line += buildingClass(cf);
    if (showBldgText == 1)
        line += "CF " + std::to_string(cf);
    if (height != 0 && showBldgText >= 0 && showBldgText <= 2)
        line += "  H " + std::to_string(height);
    return line;
}

std::vector<std::string> buildingLines(const MapModel& map, const PaletteTables& palette, int col, int row)
{
    const HexCell& cell = map.Grid(col, row);
    std::vector<std::string> lines;
    // Palette text is trimmed, and text that is only blanks is dropped. This gives at most one
    // line per non-zero layer, in the order terrain, feature, detail.
    auto addText = [&lines](const std::string& text) {
        std::string t = trimmed(text);
        if (!t.empty())
            lines.push_back(std::move(t));
    };
    if (cell.Terrain != 0)
        addText(palette.graphic(Layer::Terrain, cell.Terrain).HexText);
    if (cell.Feature != 0)
        addText(palette.graphic(Layer::Features, cell.Feature).HexText);
    if (cell.Detail != 0)
        addText(palette.graphic(Layer::Details, cell.Detail).HexText);

    // The largest CF and the largest height among the layers that have a CF.
    int largestCF = 0, largestHeight = INT_MIN;
    // The two maxima are taken separately, so the height may come from a different layer than the
    // CF. largestHeight starts at INT_MIN, but it is read only after some CF above 0 has replaced
    // it.
    auto consider = [&](int cf, int height) {
        if (cf <= 0)
            return;
        largestCF = std::max(largestCF, cf);
        largestHeight = std::max(largestHeight, height);
    };
    // The feature CF counts even when the Feature value is 0. The detail and path CFs count only
    // when their layer's value is set.
    consider(cell.FeatureCF, cell.FeatureHeight);
    if (cell.Detail != 0)
        consider(cell.DetailCF, cell.DetailHeight);
    if (cell.NaturalPath != 0)
        consider(cell.NaturalCF, cell.NaturalHeight);
    if (cell.LowerPath != 0)
        consider(cell.LowerCF, cell.LowerHeight);
    if (cell.UpperPath != 0)
        consider(cell.UpperCF, cell.UpperHeight);
    const int mode = map.Properties.ShowBldgText;
    if (largestCF > 0) {
        // This main line is not trimmed: in mode 2 it keeps its leading blanks, and in mode 3 it
        // comes back empty and is dropped.
        std::string line = buildingLine(largestCF, largestHeight, mode);
        if (!line.empty())
            lines.push_back(std::move(line));
    }

    // The first add-on anchored here adds its own line, even an empty one.
    for (const AddOn& addOn : map.AddOns) {
        const AddOnRecord& r = addOn.record;
        if (r.AnchorColumn != col || r.AnchorRow != row)
            continue;
        // Example: CF 0 with height 2 passes this test, but buildingLine returns nothing for a CF
        // not above 0. A CF and a height that sum to 0, such as 3 and -3, add no line.
        if (r.CF + r.Height != 0)
            lines.push_back(trimmed(buildingLine(r.CF, r.Height, mode)));
        break;
    }
    // The cut comes after the add-on line, so when ten lines are already there, the add-on line is
    // the one lost.
    if (lines.size() > std::size_t(MaxBuildingLines))
        lines.resize(std::size_t(MaxBuildingLines));
    return lines;
}

std::string waterDepthText(const MapModel& map, int col, int row)
{
    const int mode = map.Properties.ShowWaterText;
    // Guards the prefix table index below; ShowWaterText values outside 0..2 switch depth text
    // off.
    if (mode < 0 || mode > 2)
        return {};
    const HexCell& cell = map.Grid(col, row);
    // A path layer whose CF is 0 gives its height as a depth. The test is on the CF alone, so a
    // layer with no path still contributes. The largest of these and the water table's depth wins,
    // and a result not above 0 gives no text.
    int depth = 0;
    if (cell.NaturalCF == 0)
        depth = std::max(depth, int(cell.NaturalHeight));
    if (cell.LowerCF == 0)
        depth = std::max(depth, int(cell.LowerHeight));
    if (cell.UpperCF == 0)
        depth = std::max(depth, int(cell.UpperHeight));
    if (cell.Water != 0)
        depth = std::max(depth, int(map.WaterDepth[cell.Water]));
    if (depth == 0)
        return {};
    static const char* const prefixes[] = {"DEPTH ", "Depth ", "WL "};
    // Example: depth 2 in mode 1 reads "Depth 2".
    return prefixes[mode] + std::to_string(depth);
}

std::string levelText(const MapModel& map, int col, int row)
{
    const int mode = map.Properties.ShowElevText;
    const HexCell& cell = map.Grid(col, row);
    // Level 0 returns early, so LevelValue is read only for hexes that have an elevation graphic.
    if (mode < 0 || mode > 2 || cell.Level == 0)
        return {};
    const int value = map.LevelValue[cell.Level];
    static const char* const below[] = {"SUBLEVEL ", "Sublevel ", "SL "};
    static const char* const above[] = {"LEVEL ", "Level ", "L "};
    // Negative values take the below prefixes and print their magnitude: -1 in mode 0 reads
    // "SUBLEVEL 1", and 2 in mode 2 reads "L 2". A value of 0 reads as an above level.
    return (value < 0 ? below[mode] : above[mode]) + std::to_string(std::abs(value));
}

namespace {

// How far above a hex's centre its number's line starts, in the number font of reduction D.
double hexNumberRise(const QFont& font, int reduction)
{
    const double height = textHeight(font, "0000");
    const double hh = double(nearest(double(FullHexHeight) / reduction));
    // Half the rounded hex height, floored, plus 15% of the number's height, less 9/D, then
    // rounded. This places the number's top near the hex's top edge.
    return double(nearest(std::floor(hh / 2) + 0.15 * height - 9.0 / reduction));
}

}  // namespace

double bottomRowNumbersEnd(const MapProperties& p, int reduction)
{
    if (p.TextStyles[2].TextType == 0)
        return 0.0;
    const CanvasTextStyle style = hexTextStyle(p.TextStyles[2], reduction);
    // Uses the same vertical placement as hexNumberLayout for the hex at largeHexCentre(1, 16).
    // The result is its line top plus the height of "0000", plus the outline offset when the style
    // is outlined.
    const double top = largeHexCentre(1, 16, reduction).y() - hexNumberRise(style.font, reduction);
    return top + textHeight(style.font, "0000") + (style.outlined ? style.offset : 0);
}

std::vector<TextLine> hexNumberLayout(const MapModel& map, const LargeWindow& window, HexRenumbering renumbering)
{
    const MapProperties& p = map.Properties;
    std::vector<TextLine> lines;
    if (p.TextStyles[2].TextType == 0)
        return lines;
    const int d = window.reduction;
    const QFont font = hexTextStyle(p.TextStyles[2], d).font;
    // Every number is centred as if it were four digits wide, so a number with a minus sign or
    // with three digits is not re-centred.
    const double width = textWidth(font, "0000");
    const double left = double(nearest(width / 2));
    const double up = hexNumberRise(font, d);
    const bool continuous = renumbering == HexRenumbering::Continuous;
    for (const TextHex& hex : windowHexes(window)) {
        const int c = hex.columnNumber;
        // Under Continuous, column 0 is numbered only with a non-zero column offset and column 16
        // only with a zero one. Rows are not filtered, so the raised top hexes and the extra
        // bottom hexes get numbers too.
        const bool numbered =
            (c >= 1 && c <= 15) ||
            (continuous && ((c == 0 && p.FirstColumnOffset != 0) || (c == 16 && p.FirstColumnOffset == 0)));
        if (!numbered)
            continue;
        lines.push_back({hexNumberText(c, hex.rowNumber, p.FirstColumnOffset, p.FirstRowOffset),
                         canvasPoint(window, hex.centre.x() - left, hex.centre.y() - up)});
    }
    return lines;
}

std::vector<TextLine> buildingLayout(const MapModel& map, const PaletteTables& palette, const LargeWindow& window)
{
    const QFont font = hexTextStyle(map.Properties.TextStyles[3], window.reduction).font;
    // q is half the rounded height of a digit. Lines are placed 2q - 4 apart, so neighbouring line
    // boxes overlap by about four pixels.
    const double q = double(nearest(0.5 * textHeight(font, "0")));
    std::vector<TextLine> result;
    for (const TextHex& hex : windowHexes(window)) {
        if (!isSheetNumber(hex))
            continue;
        const std::vector<std::string> lines = buildingLines(map, palette, hex.columnNumber - 1, hex.rowNumber - 1);
        const int n = int(lines.size());
        for (int i = 1; i <= n; ++i) {
            const std::string& text = lines[std::size_t(i) - 1];
            // Centres the block on the hex: the first top is at centre - (nq - 2n + 2) and the
            // last bottom at centre + (nq - 2n + 2). Example: n = 2 puts the tops at centre - 2q +
            // 2 and centre - 2.
            const double top = hex.centre.y() - n * q + 2 * (n - 1) + (i - 1) * (2 * q - 4);
            // Each line is centred horizontally on its own width.
            result.push_back({text, canvasPoint(window, hex.centre.x() - textWidth(font, qtext(text)) / 2, top)});
        }
    }
    return result;
}

std::vector<TextLine> waterDepthLayout(const MapModel& map, const LargeWindow& window)
{
    const QFont font = hexTextStyle(map.Properties.TextStyles[1], window.reduction, true).font;
    const double w = waterOffset(map, window.reduction);
    std::vector<TextLine> result;
    for (const TextHex& hex : windowHexes(window)) {
        if (!isSheetNumber(hex))
            continue;
        const std::string text = waterDepthText(map, hex.columnNumber - 1, hex.rowNumber - 1);
        if (!text.empty())
            result.push_back(
                {text, canvasPoint(window, hex.centre.x() - textWidth(font, qtext(text)) / 2, hex.centre.y() - w)});
    }
    return result;
}

std::vector<TextLine> levelLayout(const MapModel& map, const LargeWindow& window)
{
    const int d = window.reduction;
    const QFont water = hexTextStyle(map.Properties.TextStyles[1], d, true).font;
    const QFont font = hexTextStyle(map.Properties.TextStyles[4], d).font;
    // One line above the water depth, also when the water text is switched off.
    const double w = waterOffset(map, d);
    // v is the rounded water offset, less 18% of the water font's height, plus 8/D, then plus 82%
    // of the level font's height. A larger v lifts the line, so the level text sits above where
    // the depth text stands.
    const double v = double(nearest(double(nearest(w - 0.18 * textHeight(water, "LEVEL 0") + 8.0 / d)) +
                                    0.82 * textHeight(font, "LEVEL 0")));
    std::vector<TextLine> result;
    for (const TextHex& hex : windowHexes(window)) {
        if (!isSheetNumber(hex))
            continue;
        const std::string text = levelText(map, hex.columnNumber - 1, hex.rowNumber - 1);
        if (!text.empty())
            result.push_back(
                {text, canvasPoint(window, hex.centre.x() - textWidth(font, qtext(text)) / 2, hex.centre.y() - v)});
    }
    return result;
}

void DrawHexInfo(QPainter& painter, const MapModel& map, const PaletteTables& palette, const LargeWindow& window,
                 HexRenumbering renumbering, TextPieces pieces)
{
    const auto& styles = map.Properties.TextStyles;
    const int d = window.reduction;
    // The window's canvas size, used by the containment tests when pieces is not All.
    const QSizeF area(window.width, window.height);
    // On a printer the painter's units are the canvas's pixels scaled onto the page.
    auto print = [&](const std::vector<TextLine>& lines, const CanvasTextStyle& style) {
        // The style is converted for the device once per kind. The containment test below still
        // measures with the canvas font, because the line positions are in canvas pixels.
        const CanvasTextStyle onDevice = styleOnDevice(style, painter.device());
        for (const TextLine& line : lines) {
            const QString text = qtext(line.text);
            if (pieces == TextPieces::All) {
                printStyledText(painter, line.topLeft, text, onDevice);
                continue;
            }
            // A sheet's page keeps as text what it shows whole; a text cut by its edge is drawn as
            // shapes, and one beyond it not at all.
            const QSizeF size(textWidth(style.font, text), textHeight(style.font, text));
            // Example: in a 100 x 80 window, a line at (90, 10) that is 20 wide crosses the right
            // edge. It is drawn as shapes if textReaches finds it reaching in.
            if (QRectF(QPointF(0, 0), area).contains(QRectF(line.topLeft, size)))
                printStyledText(painter, line.topLeft, text, onDevice);
            else if (textReaches(line.topLeft, size, area))
                printStyledTextShape(painter, line.topLeft, text, onDevice);
        }
    };
    // Order matters: each kind draws over the ones before it, so level text ends up on top.
    print(hexNumberLayout(map, window, renumbering), hexTextStyle(styles[2], d));
    print(buildingLayout(map, palette, window), hexTextStyle(styles[3], d));
    print(waterDepthLayout(map, window), hexTextStyle(styles[1], d, true));
    print(levelLayout(map, window), hexTextStyle(styles[4], d));
}

}  // namespace tavelin

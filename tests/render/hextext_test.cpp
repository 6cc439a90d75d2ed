/*
 * Tests the text drawn on the large map. It covers where textHexes puts hex centres, hex numbers
 * counted from the first hex number, and a hex's building, water-depth and level lines and how
 * they stack. It also covers text sizes and outline offsets, and the footer with title, credits,
 * logo and base-elevation note. The HexText fixture builds a 12-graphic test palette and a map
 * from it, and gives three graphics a hex text. The layout functions return TextLine values of
 * text and top-left point, checked against positions worked out from largeHexCentre and text
 * metrics.
 */
#include "renderfixture.h"

#include "model/numbers.h"
#include "render/footer.h"
#include "render/hextext.h"
#include "render/textstyle.h"

#include <QPainter>

#include <algorithm>

namespace tavelin::test {
namespace {

class HexText : public ::testing::Test {
protected:
    HexText() : palette(makePalette("Test", 12, 3)), map(makeMap(palette))
    {
        // The spaces around Hill stay so that buildingLines' trimming shows.
        palette.PaletteGraphics[Layer::Terrain][2].HexText = " Hill ";
        palette.PaletteGraphics[Layer::Features][3].HexText = "Woods";
        palette.PaletteGraphics[Layer::Details][4].HexText = "Bridge";
    }

    // Returns the first line whose text matches exactly, or null when none does.
    const TextLine* find(const std::vector<TextLine>& lines, const std::string& text)
    {
        auto it = std::find_if(lines.begin(), lines.end(), [&](const TextLine& l) { return l.text == text; });
        return it == lines.end() ? nullptr : &*it;
    }

    PaletteTables palette;
    MapModel map;
};

TEST_F(HexText, LoopsVisitEveryHexCentre)
{
    for (int d : {1, 2}) {
        int sheet = 0;
        for (const TextHex& hex : textHexes(d)) {
            // Only columns 0 to 16 and rows 1 to 17 are checked; the numbers run one above the
            // grid indices given to largeHexCentre.
            if (hex.columnNumber < 0 || hex.columnNumber > 16 || hex.rowNumber < 1 || hex.rowNumber > 17)
                continue;
            EXPECT_EQ(hex.centre, largeHexCentre(hex.columnNumber - 1, hex.rowNumber - 1, d))
                << d << ": " << hex.columnNumber << "," << hex.rowNumber;
            // Only columns 1 to 15 count as sheet hexes: 17 rows of 15 give 255.
            sheet += hex.columnNumber >= 1 && hex.columnNumber <= 15;
        }
        EXPECT_EQ(sheet, 15 * 17) << "every sheet hex once, the half hexes of row 17 included";
    }
}

TEST_F(HexText, HexNumbersFromFirstHex)
{
    setFirstHex(map.Properties, "1601");
    const LargeWindow window = {0, 0, HalfMapWidth, HalfMapHeight, 2};
    const std::vector<TextLine> numbers = hexNumberLayout(map, window);
    // With first hex 1601 a number is column then row, two digits each: one row down is 1602 and
    // one column right is 1701.
    const TextLine* first = find(numbers, "1601");
    const TextLine* below = find(numbers, "1602");
    const TextLine* right = find(numbers, "1701");
    ASSERT_TRUE(first && below && right);
    EXPECT_EQ(find(numbers, "1501"), nullptr) << "column 0 is not numbered";
    EXPECT_EQ(find(numbers, "3101"), nullptr) << "column 16 is not numbered";

    // Just inside the top side of its hex, centred on the width of "0000".
    const QFont font = hexTextStyle(map.Properties.TextStyles[2], 2).font;
    const QPointF centre = largeHexCentre(0, 0, 2);
    // Every number is centred on the width of "0000", whatever its own digits.
    EXPECT_EQ(first->topLeft.x(), centre.x() - double(nearest(textWidth(font, "0000") / 2)));
    // At reduction 2, floor(111 / 2.0) is 55. The top of the number stands that far above the
    // centre plus 15% of the text height, less 4.5, rounded.
    const double up = double(nearest(std::floor(111 / 2.0) + 0.15 * textHeight(font, "0000") - 4.5));
    EXPECT_EQ(first->topLeft.y(), centre.y() - up);
    // At reduction 2 rows are 111 pixels apart and columns 96.
    EXPECT_EQ(below->topLeft.y() - first->topLeft.y(), 111);
    EXPECT_EQ(right->topLeft.x() - first->topLeft.x(), 96);

    // A quarter window shifts the same numbers by its start.
    const LargeWindow quarter = {QuarterSplitX, QuarterSplitY, HalfMapWidth, HalfMapHeight, 1};
    const std::vector<TextLine> full = hexNumberLayout(map, {0, 0, FullMapWidth, FullMapHeight, 1});
    // Every number in the quarter window also appears in the full-size layout, offset by the
    // quarter's start.
    for (const TextLine& line : hexNumberLayout(map, quarter)) {
        const TextLine* same = find(full, line.text);
        ASSERT_TRUE(same) << line.text;
        EXPECT_EQ(same->topLeft - QPointF(QuarterSplitX, QuarterSplitY), line.topLeft) << line.text;
    }

    // TextType 0 turns hex numbers off.
    map.Properties.TextStyles[2].TextType = 0;
    EXPECT_TRUE(hexNumberLayout(map, window).empty());
}

TEST_F(HexText, ContinuousNumbersForTheSharedHalfHexes)
{
    const LargeWindow window = {0, 0, HalfMapWidth, HalfMapHeight, 2};
    setFirstHex(map.Properties, "1601");
    // With Continuous and first hex 1601, column 0 takes 15 (1505) and column 16 gets no number.
    // With 0101, column 16 takes 16 (1605) and column 0 gets none. Without Continuous, column 16
    // stays blank.
    EXPECT_NE(find(hexNumberLayout(map, window, HexRenumbering::Continuous), "1505"), nullptr);
    EXPECT_EQ(find(hexNumberLayout(map, window, HexRenumbering::Continuous), "3105"), nullptr);
    setFirstHex(map.Properties, "0101");
    EXPECT_NE(find(hexNumberLayout(map, window, HexRenumbering::Continuous), "1605"), nullptr);
    EXPECT_EQ(find(hexNumberLayout(map, window, HexRenumbering::Continuous), "0005"), nullptr);
    EXPECT_EQ(find(hexNumberLayout(map, window), "1605"), nullptr);
}

TEST_F(HexText, BuildingLines)
{
    using Lines = std::vector<std::string>;
    // The arguments are CF, height and a mode: mode 0 gives the class and H, mode 1 adds the CF,
    // mode 2 keeps only H, and mode 3 gives nothing.
    EXPECT_EQ(buildingLine(90, 3, 0), "HVY   H 3");
    EXPECT_EQ(buildingLine(90, 3, 1), "HVY CF 90  H 3");
    EXPECT_EQ(buildingLine(90, 3, 2), "  H 3");
    EXPECT_EQ(buildingLine(90, 3, 3), "");
    // By CF, 15 gives LT, 16 MED, 41 and 90 HVY, and 91 HD; height 0 drops the H part and CF 0
    // empties the line.
    EXPECT_EQ(buildingLine(15, 0, 0), "LT ");
    EXPECT_EQ(buildingLine(16, 0, 1), "MED CF 16");
    EXPECT_EQ(buildingLine(41, 1, 0), "HVY   H 1");
    EXPECT_EQ(buildingLine(91, 0, 0), "HD ");
    EXPECT_EQ(buildingLine(0, 5, 0), "");

    // A feature of CF 45 and height 2 with a lower path of CF 0 and height 1.
    HexCell& c = map.Grid(4, 4);
    c.Feature = 1;
    c.FeatureCF = 45;
    c.FeatureHeight = 2;
    c.LowerPath = 3;
    c.LowerHeight = 1;
    // The lower path adds nothing to the building line, but its height of 1 shows as the water
    // depth.
    EXPECT_EQ(buildingLines(map, palette, 4, 4), (Lines{"HVY   H 2"}));
    EXPECT_EQ(waterDepthText(map, 4, 4), "DEPTH 1");

    // Graphic texts first (trimmed), then the largest CF with the largest height among the layers
    // that have a CF; the detail counts only when present.
    HexCell& d = map.Grid(6, 2);
    d.Terrain = 2;
    d.Feature = 3;
    d.FeatureCF = 20;
    d.FeatureHeight = 1;
    d.Detail = 4;
    d.DetailCF = 100;
    d.DetailHeight = 0;
    d.UpperPath = 2;
    d.UpperCF = 0;
    d.UpperHeight = 9;
    map.Properties.ShowBldgText = 1;
    // Detail CF 100 is the largest. The upper path's height 9 does not count because its CF is 0,
    // so the feature's height 1 beats the detail's 0.
    EXPECT_EQ(buildingLines(map, palette, 6, 2), (Lines{"Hill", "Woods", "Bridge", "HD CF 100  H 1"}));

    // The first add-on anchored at the hex adds its own trimmed line, even an empty one.
    AddOn addOn;
    addOn.record.AnchorColumn = 6;
    addOn.record.AnchorRow = 2;
    addOn.record.CF = 0;
    addOn.record.Height = 2;
    map.AddOns.push_back(addOn);
    addOn.record.CF = 60;
    map.AddOns.push_back(addOn);
    // The first add-on has CF 0, so its line is empty; the second, with CF 60, is not used while
    // the first is there.
    EXPECT_EQ(buildingLines(map, palette, 6, 2), (Lines{"Hill", "Woods", "Bridge", "HD CF 100  H 1", ""}));
    map.AddOns.erase(map.AddOns.begin());
    map.Properties.ShowBldgText = 2;
    // Once the first is erased, the second gives H 2 at mode 2, trimmed of its leading spaces.
    EXPECT_EQ(buildingLines(map, palette, 6, 2).back(), "H 2");
}

TEST_F(HexText, WaterAndLevelTexts)
{
    HexCell& c = map.Grid(3, 3);
    c.Water = 4;  // depth 3 in the test palette
    map.WaterDepth.set(4, 3);
    c.NaturalPath = 1;
    c.NaturalHeight = 2;
    c.NaturalCF = 0;
    // Water graphic 4 has depth 3, and the natural path of height 2 does not replace it.
    // ShowWaterText 0 gives capitals, 1 mixed case, 2 the short form and 3 nothing.
    EXPECT_EQ(waterDepthText(map, 3, 3), "DEPTH 3");
    map.Properties.ShowWaterText = 1;
    EXPECT_EQ(waterDepthText(map, 3, 3), "Depth 3");
    map.Properties.ShowWaterText = 2;
    EXPECT_EQ(waterDepthText(map, 3, 3), "WL 3");
    map.Properties.ShowWaterText = 3;
    EXPECT_EQ(waterDepthText(map, 3, 3), "");

    map.LevelValue.set(7, -1);
    map.LevelValue.set(2, 4);
    map.LevelValue.set(3, 0);
    c.Level = 7;
    // Level value -1 reads as sublevel 1, with the same three wordings under ShowElevText.
    EXPECT_EQ(levelText(map, 3, 3), "SUBLEVEL 1");
    map.Properties.ShowElevText = 1;
    EXPECT_EQ(levelText(map, 3, 3), "Sublevel 1");
    map.Properties.ShowElevText = 2;
    EXPECT_EQ(levelText(map, 3, 3), "SL 1");
    c.Level = 2;
    EXPECT_EQ(levelText(map, 3, 3), "L 4");
    map.Properties.ShowElevText = 0;
    c.Level = 3;
    // Level graphic 3 has value 0 and still prints LEVEL 0; only Level 0 gives no text.
    EXPECT_EQ(levelText(map, 3, 3), "LEVEL 0");
    c.Level = 0;
    EXPECT_EQ(levelText(map, 3, 3), "");
}

TEST_F(HexText, LinesStackAroundTheHexCentre)
{
    HexCell& c = map.Grid(6, 2);
    c.Terrain = 2;
    c.Feature = 3;
    c.FeatureCF = 20;
    c.FeatureHeight = 1;
    c.Water = 4;
    map.WaterDepth.set(4, 3);
    c.Level = 2;
    map.LevelValue.set(2, 4);
    for (int d : {1, 2}) {
        // The window spans the whole map: twice the half size at reduction 1, the half size at 2.
        const LargeWindow window = {0, 0, HalfMapWidth * (3 - d), HalfMapHeight * (3 - d), d};
        const QPointF centre = largeHexCentre(6, 2, d);
        const std::vector<TextLine> lines = buildingLayout(map, palette, window);
        // The three lines are Hill, Woods and the feature's class line; water and level are laid
        // out separately.
        ASSERT_EQ(lines.size(), 3u);
        const QFont font = hexTextStyle(map.Properties.TextStyles[3], d).font;
        const double q = double(nearest(0.5 * textHeight(font, "0")));
        for (int i = 0; i < 3; ++i) {
            EXPECT_NEAR(lines[std::size_t(i)].topLeft.x() + textWidth(font, qtext(lines[std::size_t(i)].text)) / 2,
                        centre.x(), 1e-9);
            // With q the rounded half height of "0", line i's top is centre - 3q + 4 + i(2q - 4);
            // for q = 8 the tops fall 20 and 8 above the centre and 4 below.
            EXPECT_EQ(lines[std::size_t(i)].topLeft.y(), centre.y() - 3 * q + 4 + i * (2 * q - 4));
        }

        const std::vector<TextLine> water = waterDepthLayout(map, window);
        const std::vector<TextLine> level = levelLayout(map, window);
        ASSERT_EQ(water.size(), 1u);
        ASSERT_EQ(level.size(), 1u);
        EXPECT_EQ(water[0].text, "DEPTH 3");
        EXPECT_EQ(level[0].text, "LEVEL 4");
        EXPECT_GT(water[0].topLeft.y(), centre.y()) << "the depth stands near the bottom of the hex";
        EXPECT_LT(water[0].topLeft.y(), centre.y() + 111.0 / d);
        EXPECT_LT(level[0].topLeft.y(), water[0].topLeft.y()) << "the level one line above the depth";
        // The level keeps its place when the water text is switched off.
        map.Properties.ShowWaterText = 3;
        EXPECT_TRUE(waterDepthLayout(map, window).empty());
        // The level's place does not depend on whether the water text is shown.
        EXPECT_EQ(levelLayout(map, window), level);
        map.Properties.ShowWaterText = 0;
    }
}

TEST(TextStyles, SizesAndOutlineOffsets)
{
    struct Case {
        int points, reduction, offset;
    };
    // Offsets grow with size and shrink with reduction: 10 points gives 1 at both, 11 points 2 at
    // reduction 1 but 1 at 2, and 24 points 3 and 2.
    const Case cases[] = {{5, 1, 1},  {10, 1, 1}, {10, 2, 1}, {11, 1, 2}, {11, 2, 1},
                          {18, 1, 2}, {18, 2, 1}, {24, 1, 3}, {24, 2, 2}, {30, 2, 2}};
    for (const Case& c : cases)
        EXPECT_EQ(outlineOffset(c.points, c.reduction), c.offset) << c.points << "pt at D=" << c.reduction;
    EXPECT_EQ(hexTextPoints(0), 5);
    EXPECT_EQ(hexTextPoints(-4), 10);
    EXPECT_EQ(hexTextPoints(10), 18) << "hex text stops at 18 points";
    EXPECT_EQ(titlePoints(10), 30);
    // The points are divided by the reduction, scaled by 20.25/12 and raised by 0.3: 10 points at
    // reduction 1 gives 17.175.
    EXPECT_DOUBLE_EQ(canvasPointSize(10, 1), 10 * 20.25 / 12 + 0.3);
    EXPECT_DOUBLE_EQ(canvasPointSize(10, 2), 5 * 20.25 / 12 + 0.3);
    EXPECT_FALSE(hexTextStyle({0, 1, 0}, 1).font.bold()) << "the smallest size is never bold";
    // Style fields are size code, text type and colour; code 4 is bold and -4 is not.
    EXPECT_TRUE(hexTextStyle({4, 1, 0}, 1).font.bold());
    EXPECT_FALSE(hexTextStyle({-4, 1, 0}, 1).font.bold());
    EXPECT_EQ(hexTextStyle({5, 2, 0}, 1).text, QColor(Qt::white));
    // The colour is stored blue-green-red, so 0x0000FF comes out red; type 2 draws white text.
    EXPECT_EQ(hexTextStyle({5, 3, 0x0000FF}, 1).text, QColor(255, 0, 0));
    EXPECT_FALSE(hexTextStyle({5, 1, 0x0000FF}, 1, true).outlined) << "water text is always solid";
}

TEST(Footer, TitleLineAndNotes)
{
    MapProperties p;
    p.MapTitle = "Ridge";
    p.MapCredits = "J. Smith";
    // Title and credits are joined by four spaces, an em dash and four spaces. A title of only
    // spaces counts as none, leaving the credits behind two spaces.
    EXPECT_EQ(titleLineText(p), "Ridge    \u2014    J. Smith");
    p.MapTitle = "  ";
    EXPECT_EQ(titleLineText(p), "  J. Smith") << "credits alone, without the dash";
    p.MapTitle = "Ridge";
    p.MapCredits = "";
    EXPECT_EQ(titleLineText(p), "Ridge");
    // Negative elevations read as sublevels of the same size.
    EXPECT_EQ(baseElevationText(-2), "Base Map Elevation = Sublevel 2, unless otherwise noted");
    EXPECT_EQ(baseElevationText(3), "Base Map Elevation = Level 3, unless otherwise noted");
}

TEST(Footer, LayoutBesideTheLogo)
{
    MapProperties p;
    p.MapTitle = "Ridge";
    for (int d : {1, 2}) {
        const LargeWindow whole = {0, 0, 3074 / d, 3776 / d, d};
        const FooterLayout layout = footerLayout(p, whole, false, 0);
        // The logo stands at (38.4, 3691.86) divided by the reduction and rounded: (38, 3692) at 1
        // and (19, 1846) at 2. Its width goes from 353 to 177.
        EXPECT_EQ(layout.logoAt, QPoint(int(nearest(38.4 / d)), int(nearest(3691.86 / d))));
        EXPECT_EQ(layout.logo->width(), d == 1 ? 353 : 177);
        // Without the footer the title still stands right of the logo's room.
        const FooterLayout titled = footerLayout(p, whole, true, -2);
        EXPECT_TRUE(titled.printTitle);
        // The title starts past the logo's right edge by 5% of the logo's width.
        EXPECT_DOUBLE_EQ(titled.titleAt.x(), layout.logoAt.x() + 1.05 * layout.logo->width());
        EXPECT_LT(titled.titleAt.y(), titled.creditAt.y()) << "the credit line goes below the title";
        EXPECT_GT(titled.noteAt.x(), 1500.0 / d) << "the note ends near the sheet's right edge";
        // A quarter window moves everything by its start.
        const FooterLayout lower = footerLayout(p, {0, QuarterSplitY / d, 1537, 1888, d}, true, -2);
        // The window starting QuarterSplitY / d down moves the logo and the note up by that
        // amount.
        EXPECT_EQ(lower.logoAt, titled.logoAt - QPoint(0, QuarterSplitY / d));
        EXPECT_EQ(lower.noteAt, titled.noteAt - QPointF(0, QuarterSplitY / d));
    }
}

// The title and the credit line stand below the hex numbers of the bottom row's half hexes (0217,
// 0417, ...) and on the sheet, at every title size; a title that fits keeps its size.
TEST(Footer, TitleAndCreditStayBelowTheBottomRowNumbers)
{
    for (int d : {1, 2}) {
        const LargeWindow whole = {0, 0, d == 1 ? FullMapWidth : HalfMapWidth, d == 1 ? FullMapHeight : HalfMapHeight,
                                   d};
        // The credit line uses 14 points divided by the reduction.
        const double creditHeight = textHeight(canvasFont(14.0 / d, false), "X");
        for (const TextStyle numbers : {TextStyle{5, 1, 0}, TextStyle{8, 2, 0}, TextStyle{-3, 3, 0}}) {
            for (int code : {4, 8, 9, 10, -10}) {
                MapProperties p;
                p.MapTitle = "Ridge";
                p.MapCredits = "J. Smith";
                p.TextStyles[0] = {Integer(code), 2, 0};
                p.TextStyles[2] = numbers;
                const FooterLayout layout = footerLayout(p, whole, true, 0);
                const double end = bottomRowNumbersEnd(p, d);
                SCOPED_TRACE(testing::Message() << "d " << d << ", numbers " << numbers.SizeCode << ", title " << code);
                EXPECT_GT(end, 3500.0 / d);
                // The title's top may not rise above the end of the bottom row's numbers; the
                // credit must stay below the title and end inside the window.
                EXPECT_GE(layout.titleAt.y(), end - 1e-9);
                EXPECT_GT(layout.creditAt.y(), layout.titleAt.y());
                EXPECT_LE(layout.creditAt.y() + creditHeight, whole.height + 1e-9);
                if (std::abs(code) <= 8 && numbers.SizeCode == 5) {
                    // Only for title codes up to 8 with number code 5 is the title's size sure to
                    // stay unchanged; other combinations only have to fit.
                    EXPECT_DOUBLE_EQ(layout.titleFont.pointSizeF(), canvasPointSize(titlePoints(code), d));
                }
            }
        }
        // Without hex numbers nothing moves: the credit line alone sits where it always did.
        MapProperties bare;
        bare.TextStyles[2].TextType = 0;
        EXPECT_EQ(bottomRowNumbersEnd(bare, d), 0.0);
        // With the numbers off the end is 0, and the credit line is centred on the logo's rounded
        // y plus 26/d: at reduction 1, 3692 + 26 = 3718, less half the credit height.
        EXPECT_DOUBLE_EQ(footerLayout(bare, whole, false, 0).creditAt.y(),
                         double(nearest(nearest(3691.86 / d) + 26.0 / d)) - creditHeight / 2);
    }
}

// With an outlined title style the credit line is outlined the same way: readable on a pale map.
TEST(Footer, TheCreditLineTakesTheTitlesOutline)
{
    const QColor pale(179, 255, 179);
    for (int d : {1, 2}) {
        for (int type : {1, 2}) {
            const LargeWindow whole = {0, 0, d == 1 ? FullMapWidth : HalfMapWidth,
                                       d == 1 ? FullMapHeight : HalfMapHeight, d};
            MapProperties p;
            p.MapTitle = "R";
            p.TextStyles[0] = {4, Integer(type), 0};
            QImage canvas = makeCanvas(QSize(whole.width, whole.height), pale);
            {
                QPainter painter(&canvas);
                drawFooter(painter, p, whole, true, true, 0);
            }
            // The credit line right of the short title: its letters and their outline.
            const FooterLayout layout = footerLayout(p, whole, true, 0);
            // The sampled box starts 10 pixels past where an "R" in the title font would end from
            // the credit's x, is 200/d wide and one credit line tall.
            const int left = int(layout.creditAt.x() + textWidth(layout.titleFont, "R")) + 10;
            const QRect credit(left, int(layout.creditAt.y()), 200 / d,
                               int(textHeight(canvasFont(14.0 / d, false), "X")));
            int light = 0, dark = 0;
            for (int y = credit.top(); y <= credit.bottom(); ++y)
                for (int x = credit.left(); x <= credit.right(); ++x) {
                    const QColor c = canvas.pixelColor(x, y);
                    light += c.red() > 235 && c.green() > 235 && c.blue() > 235;
                    dark += c.red() < 40 && c.green() < 40 && c.blue() < 40;
                }
            // Both near-white and near-black pixels must appear in the box, so the letters and
            // their outline contrast on the pale map.
            EXPECT_GT(light, 10) << "d " << d << ", type " << type;
            EXPECT_GT(dark, 10) << "d " << d << ", type " << type;
        }
    }
}

}  // namespace
}  // namespace tavelin::test

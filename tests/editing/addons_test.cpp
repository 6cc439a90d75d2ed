/*
 * Checks the add-on list functions on a map built with the Basic palette: adding from dialog
 * values, editing, deleting, relocating, cloning, the four-digit hex text, and what a press on the
 * map does. Add-ons are numbered from 1 in list order, and each function that adds returns the new
 * number or 0 when it refuses. Only a change marks the map dirty, and a refused call leaves
 * `MapDirty` as it was, so tests clear it before each step they check.
 */
#include "editing/addons.h"
#include "support/testpalette.h"

#include <gtest/gtest.h>

namespace tavelin {
namespace {

struct AddOnsTest : ::testing::Test {
    MapModel map = test::makeMap(test::makePalette("Basic"));

    // Adds the file at `at` with a 444x222 picture and returns the add-on's number, or 0 if
    // refused.
    int add(const std::string& file, HexPos at = {0, 0})
    {
        return addAddOn(map, addOnValuesForFile(file, 444, 222), at);
    }
};

TEST_F(AddOnsTest, AddingStartsAtTheFirstHexTickedAndMarksTheMapChanged)
{
    // An empty list still shows one line.
    EXPECT_EQ(addOnListLines(map), std::vector<std::string>{"(None)"});
    // The title is the file name without its last extension, so "Tower.big.gif" gives "Tower.big".
    EXPECT_EQ(add("Tower.big.gif"), 1);
    EXPECT_TRUE(map.MapDirty);
    EXPECT_FALSE(map.UndoPending);  // add-ons are not part of undo
    const AddOn& a = map.AddOns[0];
    EXPECT_EQ(a.record.Title, "Tower.big");
    EXPECT_EQ(a.record.FileName, "Tower.big.gif");
    EXPECT_EQ(a.record.ImageWidth, 444);
    EXPECT_EQ(a.record.ScaleX, 1.0f);
    EXPECT_EQ(a.record.LockAspect, 1);
    EXPECT_TRUE(a.AddOnEnabled);
    // Column and row are shown one higher, two digits each: hex {0, 0} reads "0101" and {4, 9}
    // reads "0510".
    EXPECT_EQ(addOnHexText(a.record), "0101");

    EXPECT_EQ(add("crater.jpg", {4, 9}), 2);
    EXPECT_EQ(addOnListLines(map), (std::vector<std::string>{"Tower.big  (0101)", "crater  (0510)"}));
}

TEST_F(AddOnsTest, AddingIsRefusedWhenFullOrWithoutAPicture)
{
    EXPECT_EQ(addAddOn(map, AddOnValues{}), 0);  // no file chosen
    // A file name of only spaces counts as no file, just as an empty one does.
    EXPECT_EQ(addAddOn(map, addOnValuesForFile("  ", 1, 1)), 0);
    EXPECT_FALSE(map.MapDirty);
    // Filling to MaxAddOns hands out numbers 1, 2, 3 and so on in order.
    for (int i = 1; i <= MaxAddOns; ++i)
        ASSERT_EQ(add("a.gif"), i);
    map.MapDirty = false;
    EXPECT_EQ(add("b.gif"), 0);
    EXPECT_EQ(map.addOnCount(), MaxAddOns);
    EXPECT_FALSE(map.MapDirty);
}

TEST_F(AddOnsTest, TheDialogValuesBecomeTheRecord)
{
    AddOnValues v = addOnValuesForFile("house.bmp", 300, 200);
    v.Title = "Manor House   ";
    v.ScaleX = 1.5;
    v.ScaleY = 0.75;
    v.Mirror = true;
    v.Flip = true;
    v.QuarterTurns = 3;
    v.OffsetHoriz = 0.5;
    v.OffsetVert = 0.25;
    v.LockAspect = false;
    v.MoveModClass = 3;
    v.ToHitModClass = 6;
    v.Height = 2;
    v.CF = 40;
    v.GameRules = "Stone";
    ASSERT_EQ(addAddOn(map, v, {3, 3}), 1);
    const AddOnRecord& r = map.AddOns[0].record;
    EXPECT_EQ(r.Title, "Manor House");
    // Mirror negates the horizontal scale and Flip the vertical one, so 1.5 is stored as -1.5 and
    // 0.75 as -0.75; trailing spaces are cut from the title.
    EXPECT_EQ(r.ScaleX, -1.5f);
    EXPECT_EQ(r.ScaleY, -0.75f);
    EXPECT_EQ(r.QuarterTurns, 3);
    EXPECT_EQ(r.OffsetHoriz, 0.5f);
    EXPECT_EQ(r.OffsetVert, 0.25f);
    EXPECT_EQ(r.LockAspect, 0);
    EXPECT_EQ(r.MoveModClass, 3);
    EXPECT_EQ(r.ToHitModClass, 6);
    EXPECT_EQ(r.Height, 2);
    EXPECT_EQ(r.CF, 40);
    EXPECT_EQ(r.GameRules, "Stone");

    // Editing keeps the anchor, and the picture unless another file was chosen for it.
    map.MapDirty = false;
    // An empty file name here keeps the stored picture name, while every other value, including
    // the 10x10 size, the default scale and turns, replaces the old ones.
    AddOnValues edit = addOnValuesForFile("", 10, 10);
    edit.Title = "Ruin";
    EXPECT_TRUE(editAddOn(map, 1, edit));
    EXPECT_TRUE(map.MapDirty);
    EXPECT_EQ(r.Title, "Ruin");
    EXPECT_EQ(r.FileName, "house.bmp");
    EXPECT_EQ(r.ImageWidth, 10);
    EXPECT_EQ(r.ScaleX, 1.0f);
    EXPECT_EQ(r.QuarterTurns, 0);
    EXPECT_EQ(r.AnchorColumn, 3);
    // Only add-on numbers that exist can be edited.
    EXPECT_FALSE(editAddOn(map, 2, edit));
    // Turns count round: a quarter turn back is three forward; nothing beyond 0..3 is stored.
    for (const auto& [given, stored] : {std::pair{-1, 3}, std::pair{4, 0}, std::pair{6, 2}}) {
        edit.QuarterTurns = given;
        EXPECT_TRUE(editAddOn(map, 1, edit));
        EXPECT_EQ(r.QuarterTurns, stored) << given;
    }
    edit.QuarterTurns = 0;

    // The add-on's own picture was missing and the user chose another file in the dialog.
    edit.FileName = "other.gif";
    EXPECT_TRUE(editAddOn(map, 1, edit));
    EXPECT_EQ(r.FileName, "other.gif");
    EXPECT_EQ(r.AnchorColumn, 3);
}

TEST_F(AddOnsTest, DeletingMovesTheLaterAddOnsDown)
{
    add("a.gif");
    add("b.gif");
    add("c.gif");
    setAddOnEnabled(map, 3, false);
    map.MapDirty = false;
    // Numbers 0 and 4 lie outside 1..3 and are refused without marking the map changed.
    EXPECT_FALSE(deleteAddOn(map, 0));
    EXPECT_FALSE(deleteAddOn(map, 4));
    EXPECT_FALSE(map.MapDirty);

    // Deleting number 2 of three moves "c.gif" from number 3 to number 2.
    EXPECT_TRUE(deleteAddOn(map, 2));
    EXPECT_TRUE(map.MapDirty);
    ASSERT_EQ(map.addOnCount(), 2);
    EXPECT_EQ(map.AddOns[1].record.FileName, "c.gif");
    EXPECT_FALSE(map.AddOns[1].AddOnEnabled);  // the tick moves with its add-on

    EXPECT_TRUE(deleteAddOn(map, 1));
    // After the first of these deletes the remaining add-on becomes number 1, so deleting 1 twice
    // empties the list.
    EXPECT_TRUE(deleteAddOn(map, 1));
    EXPECT_EQ(addOnListLines(map), std::vector<std::string>{"(None)"});
}

TEST_F(AddOnsTest, RelocatingAndCloningTieTheAddOnToTheHex)
{
    add("a.gif");
    setAddOnEnabled(map, 1, false);
    map.MapDirty = false;
    EXPECT_TRUE(relocateAddOn(map, 1, {6, 7}));
    EXPECT_TRUE(map.MapDirty);
    EXPECT_EQ(addOnHexText(map.AddOns[0].record), "0708");
    EXPECT_FALSE(relocateAddOn(map, 2, {1, 1}));

    map.MapDirty = false;
    // The clone is appended as number 2 at column -1, row 16, which the list shows as "0017".
    EXPECT_EQ(cloneAddOn(map, 1, {-1, 16}), 2);
    EXPECT_TRUE(map.MapDirty);
    AddOn expected = map.AddOns[0];
    expected.record.AnchorColumn = -1;
    expected.record.AnchorRow = 16;
    EXPECT_EQ(map.AddOns[1], expected);  // a copy with its tick, at the new hex
    EXPECT_EQ(addOnListLines(map)[1], "a  (0017)");
}

TEST_F(AddOnsTest, OnlyTheFirstHundredAddOnsCanBeCloned)
{
    for (int i = 1; i <= CloneLimit; ++i)
        add("a.gif");
    // Cloning works for numbers below CloneLimit, so cloning CloneLimit - 1 appends number
    // CloneLimit + 1, while CloneLimit itself and 0 are refused.
    EXPECT_EQ(cloneAddOn(map, CloneLimit - 1, {2, 2}), CloneLimit + 1);
    EXPECT_EQ(cloneAddOn(map, CloneLimit, {2, 2}), 0);
    EXPECT_EQ(cloneAddOn(map, 0, {2, 2}), 0);

    while (map.addOnCount() < MaxAddOns)
        add("a.gif");
    // Once MaxAddOns is reached any clone is refused, even of number 1.
    EXPECT_EQ(cloneAddOn(map, 1, {2, 2}), 0);  // the list is full
    EXPECT_EQ(map.addOnCount(), MaxAddOns);
}

TEST(AddOnHexText, OnlyFourDigitsAreAHex)
{
    struct Case {
        const char* text;
        bool ok;
        HexPos hex;
    };
    // Exactly four digits are accepted, each pair being one more than the stored index, so "0000"
    // gives {-1, -1}; spaces, signs, letters and other lengths are refused.
    const Case cases[] = {
        {"0101", true, {0, 0}}, {"0312", true, {2, 11}}, {"1517", true, {14, 16}}, {"0000", true, {-1, -1}},
        {"312", false, {}},     {"03122", false, {}},    {" 0312", false, {}},     {"03a2", false, {}},
        {"-312", false, {}},    {"", false, {}},
    };
    for (const Case& c : cases) {
        HexPos hex{99, 99};
        EXPECT_EQ(parseAddOnHexText(c.text, hex), c.ok) << c.text;
        if (c.ok) {
            EXPECT_EQ(hex, c.hex) << c.text;
        }
    }
    AddOnRecord r;
    r.AnchorColumn = -2;
    r.AnchorRow = 16;
    // The formatter can write a sign and five characters for column -2, a form the parser above
    // refuses.
    EXPECT_EQ(addOnHexText(r), "-0117");  // as the list line writes it
}

TEST_F(AddOnsTest, APressRelocatesClonesOrSelects)
{
    add("a.gif", {5, 5});
    add("b.gif", {5, 5});
    add("c.gif", {8, 2});
    struct Case {
        const char* name;
        int selected;
        HexPos hex;
        bool armed, shift, ctrl;
        AddOnPressAction action;
        int selectedAfter;
    };
    // Three add-ons are set up: numbers 1 and 2 at {5, 5}, number 3 at {8, 2}. Armed or with
    // Shift, a press relocates the selected add-on; Ctrl clones it as a new number; a plain press,
    // or Shift with nothing selected, selects the first add-on anchored at the hex, and an empty
    // hex leaves the selection unchanged.
    const Case cases[] = {
        {"plain press selects the first anchored there", 3, {5, 5}, false, false, false, AddOnPressAction::Selected, 1},
        {"plain press on an empty hex", 3, {0, 0}, false, false, false, AddOnPressAction::None, 3},
        {"armed relocation", 3, {1, 2}, true, false, false, AddOnPressAction::Relocated, 3},
        {"shift relocates", 2, {9, 9}, false, true, false, AddOnPressAction::Relocated, 2},
        {"ctrl clones", 3, {4, 4}, false, false, true, AddOnPressAction::Cloned, 4},
        {"shift without a selection selects", 0, {8, 2}, false, true, false, AddOnPressAction::Selected, 3},
    };
    for (const Case& c : cases) {
        MapModel before = map;
        const AddOnPressResult r = addOnMapPress(map, c.selected, c.hex, c.armed, c.shift, c.ctrl);
        EXPECT_EQ(r.action, c.action) << c.name;
        EXPECT_EQ(r.selected, c.selectedAfter) << c.name;
        // For a move or clone the add-on now selected must sit at the pressed hex; every other
        // action must leave the list untouched.
        if (c.action == AddOnPressAction::Relocated || c.action == AddOnPressAction::Cloned) {
            const AddOnRecord& moved = map.AddOns[std::size_t(c.selectedAfter - 1)].record;
            EXPECT_EQ(moved.AnchorColumn, c.hex.col) << c.name;
            EXPECT_EQ(moved.AnchorRow, c.hex.row) << c.name;
        } else {
            EXPECT_EQ(map.AddOns, before.AddOns) << c.name;
        }
        // Each case starts from the same three add-ons, whatever the previous case did.
        map = before;
    }
}

}  // namespace
}  // namespace tavelin

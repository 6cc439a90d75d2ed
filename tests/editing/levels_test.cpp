/*
 * Checks right-presses on the graphic buttons of the Levels and Water tools. Each press opens a
 * prompt that rewrites the value the button stands for, after validating the answer. A message
 * reports what happened: bad input, no change, zero not allowed, or how many hexes now show the
 * new value. The stored cells are left unchanged, and right-presses on other tools do nothing at
 * all.
 */
#include "sessionfixture.h"

namespace tavelin {
namespace {

using test::SessionTest;

using ButtonValues = SessionTest;

// Each case feeds one answer to the prompt for button 5, then checks the message shown and the
// value left behind.
struct LevelCase {
    const char* answer;
    const char* title;  // the message shown, "" for none
    int value;          // LevelValue(5) afterwards
};

TEST_F(ButtonValues, ElevationButtonAcceptsOneToThreeDigitsWithAMinus)
{
    ASSERT_EQ(map.LevelValue[5], 5);
    const LevelCase cases[] = {
        {"", "", 5},  // Cancel
        {"5", "No Changes Made", 5},
        {"+5", "Incorrect Input", 5},
        {" 5", "Incorrect Input", 5},
        {"1000", "Incorrect Input", 5},
        {"-", "Incorrect Input", 5},
        {"abc", "Incorrect Input", 5},
        {"-0", "Elevation Cannot be Zero", 5},
        {"0", "Elevation Cannot be Zero", 5},
        {"-12", "", -12},  // no hex uses button 5: nothing to report
        {"999", "", 999},
    };
    session.toolClick(Layer::Levels);
    for (const LevelCase& c : cases) {
        // Each case starts with button 5 at 5. The "999" case starts at -12 instead, so the
        // prompt's default, checked after the loop, reads "-12".
        map.LevelValue.set(5, c.value == 999 ? -12 : 5);
        // Exactly one answer is queued per press, and old messages are cleared so that only this
        // press's message is counted.
        messages.messages.clear();
        input.answers = {c.answer};
        session.graphicRightPress(5);
        EXPECT_EQ(map.LevelValue[5], c.value) << c.answer;
        // An empty title means the case expects no message at all.
        if (*c.title) {
            ASSERT_EQ(messages.messages.size(), 1u) << c.answer;
            EXPECT_EQ(messages.messages[0].title, c.title);
            EXPECT_EQ(messages.messages[0].icon, MessageIcon::Information);
        } else {
            EXPECT_TRUE(messages.messages.empty()) << c.answer;
        }
    }
    EXPECT_EQ(input.lastTitle, "Change Elevation");
    EXPECT_EQ(input.lastPrompt, "Enter new Elevation Level for this button, plus or minus:");
    EXPECT_EQ(input.lastDefault, "-12");
}

TEST_F(ButtonValues, ChangingAnElevationReportsTheHexesItChanges)
{
    choose(Layer::Levels, 2);
    // This drag paints three hexes with button 2, and they are the ones the report counts.
    drag({{3, 3}, {4, 3}, {5, 3}});
    const HexCell before = cell(4, 3);
    map.MapDirty = false;
    input.answers = {"-3"};
    session.graphicRightPress(2);
    EXPECT_EQ(map.LevelValue[2], -3);
    ASSERT_EQ(messages.messages.size(), 1u);
    EXPECT_EQ(messages.messages[0].title, "Elevation Changed");
    EXPECT_EQ(messages.messages[0].text, "3 hexes with 2 elevation have been changed to -3 elevation.");
    EXPECT_EQ(cell(4, 3), before);  // cliffs compare buttons: nothing to recompute
    EXPECT_FALSE(map.MapDirty);
    EXPECT_EQ(session.SelectedGraphic(), 2);
    EXPECT_EQ(session.graphicData()->description, "Level -3");
}

TEST_F(ButtonValues, TheClearButtonCanBeChangedTooAndCountsEveryBaseHex)
{
    session.toolClick(Layer::Levels);
    input.answers = {"1"};
    session.graphicRightPress(0);
    EXPECT_EQ(map.LevelValue[0], 1);
    ASSERT_EQ(messages.messages.size(), 1u);
    // The editable grid has 19 columns (-2 to 16) and 20 rows (-2 to 17), and 19 × 20 = 380. So
    // every hex of the grid still on button 0 is counted.
    EXPECT_EQ(messages.messages[0].text, "380 hexes with 0 elevation have been changed to 1 elevation.");
}

TEST_F(ButtonValues, WaterDepthsAcceptZeroAndNoMinus)
{
    choose(Layer::Water, 3);
    press(2, 2);
    press(2, 3);
    const int old = map.WaterDepth[3];
    ASSERT_EQ(old, 2);

    // Depths refuse a leading minus, unlike elevations.
    input.answers = {"-4"};
    session.graphicRightPress(3);
    EXPECT_EQ(messages.messages.back().title, "Incorrect Input");
    EXPECT_EQ(messages.messages.back().text, "You must enter an integer positive number for a valid Depth value");

    input.answers = {"2"};
    session.graphicRightPress(3);
    EXPECT_EQ(messages.messages.back().title, "No Changes Made");
    EXPECT_EQ(messages.messages.back().text, "You entered the same Depth value, so no changes have been made.");

    // Unlike an elevation, a depth of zero is accepted.
    input.answers = {"0"};
    session.graphicRightPress(3);
    EXPECT_EQ(map.WaterDepth[3], 0);
    EXPECT_EQ(messages.messages.back().title, "Depths Changed");
    EXPECT_EQ(messages.messages.back().text, "2 hexes with 2 Depth have been changed to 0 depth.");
    EXPECT_EQ(input.lastTitle, "Change Depth");
    EXPECT_EQ(input.lastPrompt, "Enter new Water Depth for this button:");
}

TEST_F(ButtonValues, RightPressesOfOtherToolsDoNothing)
{
    choose(Layer::Terrain, 1);
    input.answers = {"7"};
    session.graphicRightPress(2);
    EXPECT_EQ(session.SelectedGraphic(), 1);
    // The queued answer is still there, so no prompt was shown and the selection stayed on 1.
    EXPECT_EQ(input.answers.size(), 1u);
}

}  // namespace
}  // namespace tavelin

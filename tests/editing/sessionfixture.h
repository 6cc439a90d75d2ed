/*
 * Lets a test drive an EditSession through mouse, tool and graphic calls and then inspect the map
 * cells, the undo store and what the view was asked to do. SessionTest holds every collaborator as
 * a member and hands them all to the session. Its constructor resets the undo store to the fresh
 * map, starts the session and then empties the view's log, so a test's expectations see only calls
 * made after set-up. The mouse helpers turn hex positions into the map points of hex centres
 * before calling the session.
 */
#pragma once

// An edit session on an in-memory map and palette, with a view, messages and input boxes that
// record what the session asked of them, and helpers that press and drag at hex centres.

#include "editing/editsession.h"
#include "editing/randomsource.h"
#include "editing/region.h"
#include "model/mapmodel.h"
#include "model/undostore.h"
#include "support/recordingmessages.h"
#include "support/tempfolder.h"
#include "support/testpalette.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace tavelin::test {

// Every call of the session on its view, as one text each ("UpdateHex 3 4 blank").
class RecordingView : public RedrawSink {
public:
    void UpdateHex(int col, int row, bool blankFirst) override
    {
        // The suffix makes the blanked and unblanked redraws of one hex different entries, so
        // has("UpdateHex 3 4") does not match "UpdateHex 3 4 blank".
        add("UpdateHex " + hex(col, row) + (blankFirst ? " blank" : ""));
    }
    void UpdateClearHex(int col, int row) override { add("UpdateClearHex " + hex(col, row)); }
    void Update7hexes(int col, int row) override { add("Update7hexes " + hex(col, row)); }
    void DrawSurroundHexes(int col, int row) override { add("DrawSurroundHexes " + hex(col, row)); }
    void UpdateMapSeq(bool rebuildBackground) override
    {
        add(rebuildBackground ? "UpdateMapSeq background" : "UpdateMapSeq");
    }
    void restartRefreshTimer(int milliseconds) override { add("restartRefreshTimer " + std::to_string(milliseconds)); }
    void stopRefreshTimer() override { add("stopRefreshTimer"); }
    void showGuideLine(MapPoint from, MapPoint to) override
    {
        // Endpoints arrive as map points and are logged as the hexes that contain them, so tests
        // compare hex positions rather than coordinates.
        add("showGuideLine " + hex(hexAtPoint(from)) + " " + hex(hexAtPoint(to)));
    }
    void eraseGuideLine(MapPoint from, MapPoint to) override
    {
        add("eraseGuideLine " + hex(hexAtPoint(from)) + " " + hex(hexAtPoint(to)));
    }
    void showHexStatus(std::string_view statusText, std::string_view tooltip) override
    {
        // Status texts are not added to calls: only the last pair is kept, and statusWrites counts
        // every write so a test can tell when the session skipped one.
        status = statusText;
        this->tooltip = tooltip;
        ++statusWrites;
    }
    void DrawHexOutline(double x, double y, bool show) override
    {
        add(show ? "DrawHexOutline " + hex(hexAtPoint(x, y)) : "DrawHexOutline off");
    }
    void setupToolPanel(int tool) override { add("setupToolPanel " + std::to_string(tool)); }
    void showMeasure(const MeasureOverlay& shown) override
    {
        add("showMeasure " + shown.label);
        overlay = shown;
    }
    void hideMeasure() override { add("hideMeasure"); }
    void setMapCursor(MapCursor shown) override { cursor = shown; }
    void runBackgroundDialog() override { add("runBackgroundDialog"); }
    void toolPanelChanged() override { ++panelChanges; }
    void showSelection(const HexSelection& shown) override { selectionShown = shown.hexes(); }
    void offerSelectSame(HexPos at) override { add("offerSelectSame " + hex(at)); }
    void showPasteGhost(HexPos target, const std::vector<HexPos>& landing) override
    {
        add("showPasteGhost " + hex(target));
        ghost = landing;
    }
    void hidePasteGhost() override { add("hidePasteGhost"); }

    bool has(const std::string& call) const { return std::find(calls.begin(), calls.end(), call) != calls.end(); }
    int count(const std::string& prefix) const
    {
        // rfind with start 0 can only match at position 0, so this counts calls that begin with
        // prefix: "Update" counts UpdateHex, UpdateClearHex, Update7hexes and UpdateMapSeq entries
        // alike.
        return int(std::count_if(calls.begin(), calls.end(),
                                 [&prefix](const std::string& c) { return c.rfind(prefix, 0) == 0; }));
    }
    // Only the call log is emptied; status, statusWrites, overlay, cursor, panelChanges,
    // selectionShown and ghost keep their values.
    void clear() { calls.clear(); }

    std::vector<std::string> calls;
    std::string status, tooltip;
    int statusWrites = 0;
    MeasureOverlay overlay;  // the last one shown
    MapCursor cursor = MapCursor::CrossHairs;
    int panelChanges = 0;
    std::vector<HexPos> selectionShown;  // the selection (or a drag's preview of it) shown last
    std::vector<HexPos> ghost;           // where the stamp's hexes landed when it was shown last

private:
    static std::string hex(int col, int row) { return std::to_string(col) + " " + std::to_string(row); }
    static std::string hex(HexPos p) { return hex(p.col, p.row); }
    void add(std::string call) { calls.push_back(std::move(call)); }
};

// Input boxes answered from a queue; an empty queue answers as Cancel.
class ScriptedInput : public InputSink {
public:
    std::string InputBox(std::string_view prompt, std::string_view title, std::string_view defaultText) override
    {
        lastPrompt = prompt;
        lastTitle = title;
        lastDefault = defaultText;
        // Prompt, title and default are recorded before the queue is checked, so a cancelled box
        // can still be inspected.
        if (answers.empty())
            return {};
        std::string a = answers.front();
        answers.erase(answers.begin());
        return a;
    }
    std::vector<std::string> answers;
    std::string lastPrompt, lastTitle, lastDefault;
};

class SessionTest : public ::testing::Test {
protected:
    SessionTest() : SessionTest(makePalette("Basic", 12, 3)) {}
    // Members are initialised in declaration order, not list order: makeMap reads the member
    // palette, which is already filled because palette is declared before map, whereas p has been
    // moved from by then.
    explicit SessionTest(PaletteTables p)
        : palette(std::move(p)), map(makeMap(palette)), undo(folder.path(), messages),
          session(map, palette, undo, random, view, messages, input)
    {
        // Clearing the log after start() keeps whatever start-up asked of the view out of each
        // test's checks.
        undo.reset(map, palette);
        session.start();
        view.clear();
    }

    static MapPoint centre(int col, int row) { return hexCentre(col, row); }
    void press(int col, int row, int button = MouseButton::Left, int shift = 0)
    {
        session.mousePress(button, shift, centre(col, row).x, centre(col, row).y);
    }
    void move(int col, int row, int buttons = 0, int shift = 0)
    {
        session.mouseMove(buttons, shift, centre(col, row).x, centre(col, row).y);
    }
    void release(int col, int row)
    {
        session.mouseRelease(MouseButton::Left, 0, centre(col, row).x, centre(col, row).y);
    }
    // A left press at the first hex, moves through the others, a release at the last.
    void drag(std::vector<HexPos> hexes, int shift = 0)
    {
        // hexes must not be empty, since hexes[0] and back() are read unchecked; a single hex
        // gives a press and a release there with no move.
        press(hexes[0].col, hexes[0].row, MouseButton::Left, shift);
        for (std::size_t i = 1; i < hexes.size(); ++i)
            move(hexes[i].col, hexes[i].row, MouseButton::Left, shift);
        release(hexes.back().col, hexes.back().row);
    }
    void choose(int tool, int graphic)
    {
        // The tool goes first because toolClick reselects that tool's remembered graphic, which
        // would replace a graphic chosen before it.
        session.toolClick(tool);
        session.graphicClick(graphic);
    }
    // One path step from the start hex to the end hex, chained from whatever went before.
    void pathStep(HexPos from, HexPos to)
    {
        press(from.col, from.row);
        move(to.col, to.row);
        press(to.col, to.row);
    }
    HexCell& cell(int col, int row) { return map.Grid(col, row); }

    // Declaration order is construction order: folder and messages exist before undo, which is
    // given both, and session is declared last so everything it is given is already built.
    TempFolder folder;
    PaletteTables palette;
    MapModel map;
    RecordingMessages messages;
    UndoStore undo;
    RandomSource random{42};
    RecordingView view;
    ScriptedInput input;
    EditSession session;
};

}  // namespace tavelin::test

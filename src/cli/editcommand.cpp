// `tavelin-cli edit IN -o OUT --script FILE`: an edit script run through the designer's edit session.

#include "cli/commands.h"
#include "cli/editcommands.h"
#include "cli/mapcommands.h"
#include "cli/mapthumbnail.h"
#include "editing/addons.h"
#include "editing/editscript.h"
#include "editing/editsession.h"
#include "editing/hexclipboard.h"
#include "editing/randommap.h"
#include "editing/randomsource.h"
#include "editing/transforms.h"
#include "model/binaryio.h"
#include "model/clearing.h"
#include "model/filesystem.h"
#include "model/palettetables.h"
#include "model/scratchfolder.h"
#include "model/settings.h"
#include "model/undostore.h"
#include "palette/paletteindex.h"
#include "platform/imagefiles.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <limits>
#include <optional>
#include <system_error>
#include <unistd.h>

namespace tavelin {

namespace fs = std::filesystem;

namespace {

// The answers a script gives to the input boxes of a right-click on a level or depth button.
class ScriptInput final : public InputSink {
public:
    // runOne sets the answer just before each right-click. It is returned for every input box,
    // whatever the box asks.
    std::string answer;
    std::string InputBox(std::string_view, std::string_view, std::string_view) override { return answer; }
};

// The designer's messages, passed on to stderr; a script remembers whether its answer was refused.
class ScriptMessages final : public MessageSink {
public:
    explicit ScriptMessages(MessageSink& out) : m_out(out) {}
    // A message titled "Incorrect Input" marks a refused answer. Its text is kept for runOne's
    // error, and the message is still passed on to stderr.
    void showMessage(MessageIcon icon, std::string_view title, std::string_view text) override
    {
        if (title == "Incorrect Input")
            refused = std::string(text);
        m_out.showMessage(icon, title, text);
    }
    void beep() override { m_out.beep(); }
    // Cleared by runOne before each right-click, so that only a refusal from that click is seen.
    std::string refused;

private:
    MessageSink& m_out;
};

struct EditArgs {
    std::string in, out, script, palette;
};

// -o, --script and --palette each take the next argument, and a repeated option keeps its last
// value. The first other argument becomes IN, and any further one is an error.
bool parseEditArgs(const std::vector<std::string>& args, EditArgs& parsed, std::string& reason)
{
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "-o" || a == "--script" || a == "--palette") {
            if (i + 1 >= args.size()) {
                reason = a + (a == "--palette" ? " needs a palette name" : " needs a file");
                return false;
            }
            (a == "-o" ? parsed.out : a == "--script" ? parsed.script : parsed.palette) = args[++i];
        } else if (parsed.in.empty()) {
            parsed.in = a;
        } else {
            reason = "unexpected argument " + a;
            return false;
        }
    }
    if (parsed.in.empty() || parsed.out.empty() || parsed.script.empty()) {
        reason = "edit needs IN, -o OUT and --script FILE";
        return false;
    }
    // A map that is read keeps its own palette, so --palette is accepted only when IN is "new".
    if (!parsed.palette.empty() && parsed.in != "new") {
        reason = "--palette chooses the palette of a new map only";
        return false;
    }
    return true;
}

// A new map as start-up makes it: the start-up palette (Basic when it is not installed), cleared
// cells and the new-map properties of the settings file. A palette named on the command line is
// used instead of the start-up palette, and must be installed.
int newMapForCli(CliContext& context, const std::string& palette)
{
    std::string name = palette.empty() ? context.startupPalette() : palette;
    // The fallback to Basic applies only to the start-up palette whose index file is missing. A
    // palette named on the command line that fails to load ends with ExitFile.
    if (palette.empty() && !findPathNoCase(context.palettesFolder, name + "/" + PaletteIndexFileName))
        name = "Basic";
    if (!context.loadPalette(name, 0))
        return ExitFile;
    clearMap(ClearKind::StartUp, context.map, context.palette, readNewMapSettings(settingsFile(context.appFolder)),
             context.appFolder);
    return ExitOk;
}

// Reads keys "0Value" to "10Value" of section RandomMap. A missing key is read as -1 and handed to
// randomValuesFromSettings with the others.
RandomValues randomValuesOfSettings(const fs::path& appFolder)
{
    const IniText ini = settingsFile(appFolder).load();
    std::array<std::int16_t, 11> stored{};
    for (int i = 0; i < 11; ++i)
        stored[std::size_t(i)] = std::int16_t(ini.readInt("RandomMap", std::to_string(i) + "Value", -1));
    return randomValuesFromSettings(stored);
}

// Members are declared so that the view, input and message sinks are built before m_session, which
// is given references to them. Keep that order if fields are added.
class ScriptRunner {
public:
    ScriptRunner(CliContext& context, UndoStore& undo, RandomSource& random)
        : m_context(context), m_undo(undo),
          m_messages(context.messages),
          m_session(context.map, context.palette, undo, random, m_view, m_messages, m_input)
    {
    }

    // Runs the script's commands in order as they are read; false (with the reason and its line) at
    // the first line that cannot be parsed and the first command that cannot be done.
    bool run(ScriptStream& script, std::string& error, int& errorLine)
    {
        // The session is started once, before the first command.
        m_session.start();
        ScriptCommand cmd;
        for (;;) {
            // An Empty line means the script has ended, and every command so far has succeeded.
            const ScriptLine kind = script.next(cmd, error);
            if (kind == ScriptLine::Empty)
                return true;
            if (kind == ScriptLine::Error || !runOne(cmd, error)) {
                // Both parse errors and failed commands report the stream's current line.
                errorLine = script.line();
                return false;
            }
        }
    }

private:
    // Mouse commands act at the centre of the i-th hex the command names.
    static MapPoint at(const ScriptCommand& cmd, std::size_t i = 0) { return hexCentre(cmd.hexes[i]); }

    bool runOne(const ScriptCommand& cmd, std::string& error)
    {
        MapModel& map = m_context.map;
        const PaletteTables& palette = m_context.palette;
        switch (cmd.op) {
        case ScriptOp::Tool:
            m_session.toolClick(cmd.number);
            break;
        case ScriptOp::Graphic:
            // Only the buttons the tool's panel shows can be clicked.
            if (const int tool = m_session.CurrentTool(); tool <= Layer::Levels && !hasButton(tool, cmd.number, error))
                return false;
            m_session.graphicClick(cmd.number);
            break;
        case ScriptOp::Variant:
            m_session.variantClick(cmd.number);
            break;
        case ScriptOp::Policy:
            m_session.policyClick(cmd.number);
            break;
        case ScriptOp::CF:
            m_session.cfChosen(cmd.number);
            break;
        case ScriptOp::Height:
            // The height is passed as text, as if it were typed into the box.
            m_session.heightEntered(std::to_string(cmd.number));
            break;
        case ScriptOp::Move:
            m_session.mouseMove(cmd.button, cmd.modifiers, at(cmd).x, at(cmd).y);
            break;
        case ScriptOp::Press:
            m_session.mousePress(cmd.button, cmd.modifiers, at(cmd).x, at(cmd).y);
            break;
        case ScriptOp::Release:
            // A release always uses the left button with no modifiers, whatever the command
            // carried.
            m_session.mouseRelease(MouseButton::Left, 0, at(cmd).x, at(cmd).y);
            break;
        // A drag presses at the first hex, moves through each later hex in order and releases at
        // the last. A single hex gives a press and a release on the same hex.
        case ScriptOp::Drag: {
            m_session.mousePress(MouseButton::Left, cmd.modifiers, at(cmd).x, at(cmd).y);
            for (std::size_t i = 1; i < cmd.hexes.size(); ++i)
                m_session.mouseMove(MouseButton::Left, cmd.modifiers, at(cmd, i).x, at(cmd, i).y);
            const MapPoint last = at(cmd, cmd.hexes.size() - 1);
            m_session.mouseRelease(MouseButton::Left, cmd.modifiers, last.x, last.y);
            break;
        }
        case ScriptOp::FocusLost:
            m_session.mapFocusLost();
            break;
        case ScriptOp::Undo:
            m_session.undo();
            break;
        case ScriptOp::Redo:
            m_session.redo();
            break;
        case ScriptOp::Checkpoint:
            m_session.checkpoint();
            break;
        case ScriptOp::Mirror:
        case ScriptOp::Flip:
        case ScriptOp::Rotate:
            if (cmd.op == ScriptOp::Mirror)
                mirrorMap(map);
            else if (cmd.op == ScriptOp::Flip)
                flipMap(map);
            else
                rotateMap(map);
            // After any of the three transforms, the session is told to redraw the whole map.
            m_session.wholeMapRedrawn();
            break;
        case ScriptOp::Clear:
            // The clear kind comes from the command's number. The session is then told the map was
            // replaced, and the undo store is reset with the cleared map.
            clearMap(cmd.number, map, palette, readNewMapSettings(settingsFile(m_context.appFolder)),
                     m_context.appFolder);
            m_session.mapReplaced();
            m_undo.reset(map, palette);
            break;
        case ScriptOp::LevelValue:
        case ScriptOp::WaterDepth: {
            // The buttons are right-clicked in their own tool's panel.
            const int tool = cmd.op == ScriptOp::LevelValue ? Layer::Levels : Layer::Water;
            if (!hasButton(tool, cmd.number, error))
                return false;
            // The tool is switched only when it differs, so a second value for the same tool adds
            // no tool click.
            if (m_session.CurrentTool() != tool)
                m_session.toolClick(tool);
            m_input.answer = cmd.text;
            m_messages.refused.clear();
            m_session.graphicRightPress(cmd.number);
            // A value the designer refuses stops the script like any other error.
            if (!m_messages.refused.empty()) {
                error = "\"" + cmd.text + "\" is not a valid value: " + m_messages.refused;
                return false;
            }
            break;
        }
        case ScriptOp::Random: {
            // Values come from the command, or else from the settings file's RandomMap section.
            const RandomValues values =
                cmd.randomValues ? *cmd.randomValues : randomValuesOfSettings(m_context.appFolder);
            // The designer's sliders keep every value within its range; a script must too.
            for (int i = 0; i < int(values.size()); ++i) {
                const RandomValueRange range = randomValueRange(i);
                if (values[std::size_t(i)] < range.min || values[std::size_t(i)] > range.max) {
                    error = "random value " + std::to_string(i) + " must be from " + std::to_string(range.min) +
                            " to " + std::to_string(range.max);
                    return false;
                }
            }
            // Values that are each in range can still add up to more than the sheet. That case is
            // refused here, as the designer disables Create for it.
            if (!randomDesignerTotals(values).createEnabled) {
                error = "the random values cover more than the whole sheet (the designer's Create is disabled)";
                return false;
            }
            // A seed given with the command builds a source of its own. Otherwise a default source
            // is made, separate from the runner's.
            RandomSource random = cmd.seed ? RandomSource(*cmd.seed) : RandomSource();
            m_session.mapFocusLost();
            // Unlike the random command, this passes the undo store to createRandomMap.
            createRandomMap(map, palette, values, random, &m_undo);
            m_session.mapReplaced();
            m_session.resetHexInfoPanel();
            break;
        }
        case ScriptOp::AddOnAdd:
            return addAddOnFile(cmd, error);
        case ScriptOp::AddOnRelocate:
            if (!relocateAddOn(map, cmd.number, cmd.hexes[0]))
                return noSuchAddOn(cmd, error);
            m_session.wholeMapRedrawn();
            break;
        case ScriptOp::AddOnClone:
            // cloneAddOn reports failure as 0.
            if (cloneAddOn(map, cmd.number, cmd.hexes[0]) == 0) {
                error = "add-on " + std::to_string(cmd.number) +
                        " cannot be cloned (it does not exist, its number is not below " + std::to_string(CloneLimit) +
                        ", or the list is full)";
                return false;
            }
            m_session.wholeMapRedrawn();
            break;
        case ScriptOp::AddOnDelete:
            if (!deleteAddOn(map, cmd.number))
                return noSuchAddOn(cmd, error);
            m_session.wholeMapRedrawn();
            break;
        case ScriptOp::MapProperty:
            // The program-wide properties are read from the settings file once, on the first
            // map-property command, and kept in m_wide for the rest of the script.
            if (!m_wide) {
                const AppSettings settings =
                    readAppSettings(settingsFile(m_context.appFolder), ScreenInfo{}, m_context.appFolder, "");
                m_wide = ProgramWideProperties{settings.HexLOSType, settings.HexLOSSize, settings.WhiteLOSSize,
                                               settings.BaseElevNum};
            }
            applyMapPropertyCommand(cmd, map.Properties, *m_wide);
            // Only "los" and "baseelevation" mark the properties for storing. Other properties
            // change the map alone.
            m_wideChanged = m_wideChanged || cmd.property == "los" || cmd.property == "baseelevation";
            break;
        case ScriptOp::Select:
        case ScriptOp::SelectAll:
        case ScriptOp::SelectSame:
        case ScriptOp::SelectNone:
        case ScriptOp::Copy:
        case ScriptOp::Cut:
        case ScriptOp::Paste:
        case ScriptOp::Fill:
            return runRegionCommand(cmd, error);
        }
        return true;
    }

    bool runRegionCommand(const ScriptCommand& cmd, std::string& error)
    {
        // Used in the error texts for hexes outside the map.
        const char* const mapHexes = "columns 0..15, rows 0..16";
        switch (cmd.op) {
        case ScriptOp::Select:
            // A number of 1 adds to the selection and 2 removes from it. Any other number replaces
            // it.
            m_session.selectRectangle(cmd.hexes[0], cmd.hexes[1],
                                      cmd.number == 1   ? SelectMode::Add
                                      : cmd.number == 2 ? SelectMode::Remove
                                                        : SelectMode::Replace);
            return true;
        case ScriptOp::SelectAll:
            m_session.selectAll();
            return true;
        case ScriptOp::SelectNone:
            m_session.selectNone();
            return true;
        case ScriptOp::SelectSame:
            if (m_session.selectSame(cmd.hexes[0]))
                return true;
            error = std::string("selectsame needs a painting tool (0..8) and a hex of the map (") + mapHexes + ")";
            return false;
        case ScriptOp::Copy:
        case ScriptOp::Cut: {
            if (m_session.selection().empty()) {
                error = "nothing is selected";
                return false;
            }
            // The copy goes through the bytes the designer puts on the clipboard.
            m_clipboard = encodeCopiedHexes(cmd.op == ScriptOp::Copy ? m_session.copySelection(cmd.number)
                                                                     : m_session.cutSelection(cmd.number));
            return true;
        }
        case ScriptOp::Paste: {
            CopiedHexes copied;
            if (m_clipboard.empty()) {
                error = "nothing has been copied";
                return false;
            }
            // Paste decodes the same bytes, so it fails with the decoder's reason if they do not
            // decode.
            if (const std::string problem = decodeCopiedHexes(m_clipboard, copied); !problem.empty()) {
                error = problem;
                return false;
            }
            m_session.paste(copied, cmd.hexes[0]);
            return true;
        }
        case ScriptOp::Fill:
            if (!isFillLayer(m_session.CurrentTool())) {
                error = "fill works with tools 0, 1, 3, 6 and 8 (terrain, water, features, details, levels), not " +
                        std::to_string(m_session.CurrentTool());
                return false;
            }
            // fill returns a negative count when the hex lies outside the map.
            if (m_session.fill(cmd.hexes[0]) < 0) {
                error = std::string("fill needs a hex of the map (") + mapHexes + ")";
                return false;
            }
            return true;
        default:
            return true;
        }
    }

public:
    // The line-of-sight marker and base elevation are not stored with maps: a script that sets them
    // stores them in the settings file, where the designer and `render` read them. Empty on success.
    std::string storeProgramWideProperties() const
    {
        // Nothing is written unless a los or baseelevation property was set during the script.
        if (!m_wideChanged || !m_wide)
            return {};
        const std::vector<IniEntry> entries{
            {"MapProperties", "HexLOSType", std::to_string(m_wide->HexLOSType)},
            {"MapProperties", "HexLOSSize", std::to_string(m_wide->HexLOSSize)},
            {"MapProperties", "WhiteLOSSize", std::to_string(m_wide->WhiteLOSSize)},
            {"MapProperties", "BaseElevNum", std::to_string(m_wide->BaseElevNum)},
        };
        // writeTexts returns an empty text on success and the reason otherwise.
        return settingsFile(m_context.appFolder).writeTexts(entries);
    }

private:

    bool hasButton(int tool, int n, std::string& error) const
    {
        // A button number is accepted up to the tool group's count. With a count of 12, button 12
        // passes and 13 is refused. Lower numbers are not checked here.
        const int count = m_context.palette.GroupCount[std::size_t(groupOfLayer(tool))];
        if (n <= count)
            return true;
        error = "tool " + std::to_string(tool) + " has no graphic " + std::to_string(n) + " in palette " +
                m_context.palette.CurrentPalette + " (it has " + std::to_string(count) + ")";
        return false;
    }

    static bool noSuchAddOn(const ScriptCommand& cmd, std::string& error)
    {
        error = "the map has no add-on " + std::to_string(cmd.number);
        return false;
    }

    bool addAddOnFile(const ScriptCommand& cmd, std::string& error)
    {
        // Add-on pictures are read from the program folder's Add-Ons folder, by name only.
        const fs::path name = fs::path(cmd.text).filename();
        // The text must equal its own file name, so "sub/x.png" and "../x.png" are refused, as is
        // an empty name.
        if (name.empty() || name.string() != cmd.text) {
            error = "an add-on is named by its file in the Add-Ons folder, not by a path: " + cmd.text;
            return false;
        }
        // The file is found without regard to case. The error path shows the name as the script
        // gave it.
        const auto file = findFileNoCase(m_context.appFolder / "Add-Ons", cmd.text);
        if (!file) {
            error = "The file " + (m_context.appFolder / "Add-Ons" / cmd.text).string() + " does not exist.";
            return false;
        }
        // The add-on records its picture's pixel size, as the designer's add-on dialog does; a
        // picture that does not decode records 0 x 0 and is not drawn.
        const QSize size = readPicture(*file).image.size();
        // The add-on records the matched file's own name. Negative sizes are clamped to 0.
        AddOnValues values = addOnValuesForFile(file->filename().string(), std::max(size.width(), 0),
                                                std::max(size.height(), 0));
        if (cmd.scale) {
            values.ScaleX = *cmd.scale;
            values.ScaleY = *cmd.scale;
        }
        // Without a hex, the add-on is anchored at hex 0,0.
        const HexPos anchor = cmd.hexes.empty() ? HexPos{0, 0} : cmd.hexes[0];
        // addAddOn returns 0 when the map has no room for another add-on.
        if (addAddOn(m_context.map, values, anchor) == 0) {
            error = "no room for another add-on";
            return false;
        }
        m_session.wholeMapRedrawn();
        return true;
    }

    CliContext& m_context;
    UndoStore& m_undo;
    NoRedraw m_view;
    ScriptInput m_input;
    ScriptMessages m_messages;
    EditSession m_session;
    // Empty until the first map-property command.
    std::optional<ProgramWideProperties> m_wide;
    // Set once by a los or baseelevation property and never cleared.
    bool m_wideChanged = false;
    Bytes m_clipboard;  // the last copy or cut
};

}  // namespace

// The steps run in this order: arguments, script, map, snapshot folder, script run, map write,
// settings. Settings are stored only after the map was written.
int runEdit(CliContext& context, const std::vector<std::string>& args)
{
    EditArgs parsed;
    std::string reason;
    if (!parseEditArgs(args, parsed, reason))
        return usageError(reason);

    // The script is read as it runs: its length costs no memory.
    std::ifstream scriptFile;
    // A script may come through a pipe (a shell's <(...)): it is read as it arrives.
    std::error_code ec;
    // A pipe skips the file check, which would not suit a stream, and is opened directly.
    const FileReadProblem problem = std::filesystem::is_fifo(parsed.script, ec)
                                        ? FileReadProblem{}
                                        : fileReadProblem(parsed.script, std::numeric_limits<std::uintmax_t>::max());
    if (problem.ok())
        scriptFile.open(parsed.script, std::ios::binary);
    if (!scriptFile.is_open()) {
        std::cerr << "tavelin-cli: The file " << parsed.script << " "
                  << (problem.ok() || problem.missing ? "does not exist." : problem.problem) << "\n";
        return ExitFile;
    }
    ScriptStream script(scriptFile);

    MapReadResult read;
    // The word "new" as IN makes a fresh map instead of reading a file.
    const int opened = parsed.in == "new" ? newMapForCli(context, parsed.palette) : openMapForCli(context, parsed.in, read);
    if (opened != ExitOk)
        return opened;

    // Undo snapshots of a script live in a private folder of their own, never in the program folder
    // where a running designer keeps its snapshots.
    ScratchFolder snapshots("korvane-edit-");
    // An empty path means the scratch folder could not be made.
    if (snapshots.path().empty()) {
        std::cerr << "tavelin-cli: no temporary folder for the undo snapshots\n";
        return ExitFile;
    }
    UndoStore undo(snapshots.path(), context.messages);
    // Undo starts from the map as opened or made.
    undo.reset(context.map, context.palette);
    RandomSource random;
    ScriptRunner runner(context, undo, random);
    std::string error;
    int errorLine = 0;
    if (!runner.run(script, error, errorLine)) {
        std::cerr << "tavelin-cli: " << parsed.script << ":" << errorLine << ": " << error << "\n";
        // A script error reports the script's name and line and exits with ExitUsage (1), not
        // ExitFile.
        return ExitUsage;
    }
    // Snapshot write failures only warn. The edited map is still written.
    if (!undo.lastWriteError().empty())
        std::cerr << "tavelin-cli: undo snapshots could not be stored: " << undo.lastWriteError() << "\n";

    // The picture the input carried no longer shows the edited map: a new one is drawn.
    const std::string writeError = writeMap(parsed.out, context.map, context.palette, mapThumbnailForCli(context));
    if (!writeError.empty()) {
        std::cerr << "tavelin-cli: " << writeError << "\n";
        return ExitFile;
    }
    if (const std::string settingsError = runner.storeProgramWideProperties(); !settingsError.empty()) {
        std::cerr << "tavelin-cli: the line-of-sight marker and base elevation were not stored: " << settingsError
                  << "\n";
        return ExitFile;
    }
    return ExitOk;
}

}  // namespace tavelin

#pragma once

#include "model/hexgrid.h"

#include <array>
#include <cstdint>
#include <istream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tavelin {

// The commands of an edit script (tavelin-cli edit --script): one a line, driving the edit session
// as the designer's buttons and mouse do.
enum class ScriptOp {
    Tool,
    Graphic,
    Variant,
    Policy,
    CF,
    Height,
    Move,
    Press,
    Release,
    Drag,
    FocusLost,
    Undo,
    Redo,
    Checkpoint,
    Mirror,
    Flip,
    Rotate,
    Clear,
    LevelValue,
    WaterDepth,
    Random,
    AddOnAdd,
    AddOnRelocate,
    AddOnClone,
    AddOnDelete,
    MapProperty,  // title, credits, description, firsthex, linetype, ... (see applyMapPropertyCommand)
    Select,       // a rectangle of hexes; number: 0 replaces the selection, 1 adds to it, 2 takes out of it
    SelectAll,
    SelectSame,
    SelectNone,
    Copy,  // number: the layer, or -1 for every layer
    Cut,
    Paste,
    Fill,
};

struct ScriptCommand {
    ScriptOp op = ScriptOp::Checkpoint;
    int line = 0;               // 1-based line of the script
    int number = 0;             // tool, graphic, variant, policy, CF, height, clear kind, button, add-on, layer
    std::string text;           // the answer of levelvalue / waterdepth, the file of addon add
    std::vector<HexPos> hexes;  // pointer events, drag path, add-on anchor
    int button = 0;             // press: 1 left, 2 right; move and drag: 1 with the left button held
    int modifiers = 0;          // 1 Shift, 2 Ctrl, 4 Alt
    std::optional<std::array<int, 11>> randomValues;
    std::optional<std::uint64_t> seed;
    std::optional<double> scale;
    std::string property;     // the map property command's word
    std::vector<int> values;  // its numbers
};

struct ScriptParseResult {
    std::vector<ScriptCommand> commands;
    int errorLine = 0;  // the first line that could not be parsed, 0 when all could
    std::string error;
    bool ok() const { return errorLine == 0; }
};

struct MapProperties;
struct ProgramWideProperties;

// The map property commands, as the Map Properties dialog sets them (their ranges are checked when
// the script is parsed):
//   title TEXT | credits TEXT | description TEXT | firsthex XXYY
//   linetype 0..5 | linewidth 1..6 | linecolour 0..16777215 (&H00BBGGRR&) | levelorder 0..2
//   textstyle STYLE 0..4 SIZECODE -10..10 (positive: bold) TYPE 0..3 COLOUR
//   showtext building|water|level 0..3
// and the program-wide ones, which maps do not store:
//   los none|dot|cross [size 3..15] [whitedot 3..15] | baseelevation -999..9999
void applyMapPropertyCommand(const ScriptCommand& command, MapProperties& properties, ProgramWideProperties& wide);

enum class ScriptLine { Command, Empty, Error };

// Parses one line (1-based number; a UTF-8 byte-order mark at the start of line 1 is passed over):
// a command, an empty or comment line, or an error with its reason.
ScriptLine parseEditScriptLine(std::string_view line, int lineNumber, ScriptCommand& command, std::string& error);

// The longest line a script may have.
inline constexpr std::size_t MaxScriptLineBytes = 64 * 1024;

// Reads a script line by line, so that a script of any length takes the memory of one line.
class ScriptStream {
public:
    explicit ScriptStream(std::istream& in);
    // The next command (Command), the end of the script (Empty), or a line that cannot be parsed
    // (Error, with the reason; line() is its number).
    ScriptLine next(ScriptCommand& command, std::string& error);
    int line() const { return m_line; }

private:
    std::istream& m_in;
    int m_line = 0;
};

// Parses a whole script; stops at the first line that cannot be parsed. `#` starts a comment; a
// token may be written in double quotes to hold blanks ("" is an empty answer, as Cancel).
ScriptParseResult parseEditScript(std::string_view script);

}  // namespace tavelin

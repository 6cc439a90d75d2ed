#pragma once

#include "model/hexgrid.h"

#include <array>
#include <cstdint>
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
};

struct ScriptCommand {
    ScriptOp op = ScriptOp::Checkpoint;
    int line = 0;               // 1-based line of the script
    int number = 0;             // tool, graphic, variant, policy, CF, height, clear kind, button, add-on
    std::string text;           // the answer of levelvalue / waterdepth, the file of addon add
    std::vector<HexPos> hexes;  // pointer events, drag path, add-on anchor
    int button = 0;             // press: 1 left, 2 right; move and drag: 1 with the left button held
    int modifiers = 0;          // 1 Shift, 2 Ctrl, 4 Alt
    std::optional<std::array<int, 11>> randomValues;
    std::optional<std::uint64_t> seed;
    std::optional<double> scale;
};

struct ScriptParseResult {
    std::vector<ScriptCommand> commands;
    int errorLine = 0;  // the first line that could not be parsed, 0 when all could
    std::string error;
    bool ok() const { return errorLine == 0; }
};

// Parses a whole script; stops at the first line that cannot be parsed. `#` starts a comment; a
// token may be written in double quotes to hold blanks ("" is an empty answer, as Cancel).
ScriptParseResult parseEditScript(std::string_view script);

}  // namespace tavelin

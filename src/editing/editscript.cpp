/*
 * Parses the text edit script into ScriptCommand records and writes map-property commands into the
 * map's settings. tokenize splits a line into words and quoted texts, then parseLine dispatches on
 * the first word and uses LineParser to consume the rest with range checks, keeping only the first
 * error message. parseEditScript walks a whole string line by line and stops at the first bad
 * line, while ScriptStream pulls one command at a time from a stream with a per-line length limit;
 * both go through parseEditScriptLine. applyMapPropertyCommand later copies a parsed MapProperty
 * command's values into MapProperties and ProgramWideProperties.
 */
#include "editing/editscript.h"

#include "editing/region.h"
#include "model/mapmodel.h"
#include "model/settings.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>

namespace tavelin {

namespace {

// Pointer positions are grid columns and rows; anything far off the map is a typing error.
constexpr int PositionLimit = 1000;

// One line split into words; unterminatedQuote marks a quote opened but never closed.
struct Tokens {
    std::vector<std::string> items;
    bool unterminatedQuote = false;
};

// Blanks separate words and '#' starts a comment; quoted text becomes one token without its quotes
// and may hold blanks and '#', and "" gives an empty token. A bare word ends at a blank or '#', so
// "move 3 4#note" yields "move", "3", "4".
Tokens tokenize(std::string_view line)
{
    Tokens t;
    std::size_t i = 0;
    while (i < line.size()) {
        const char c = line[i];
        if (c == ' ' || c == '\t' || c == '\r') {
            ++i;
        } else if (c == '#') {
            break;
        } else if (c == '"') {
            const std::size_t end = line.find('"', i + 1);
            if (end == std::string_view::npos) {
                t.unterminatedQuote = true;
                break;
            }
            t.items.emplace_back(line.substr(i + 1, end - i - 1));
            i = end + 1;
        } else {
            std::size_t end = i;
            while (end < line.size() && line[end] != ' ' && line[end] != '\t' && line[end] != '\r' && line[end] != '#')
                ++end;
            t.items.emplace_back(line.substr(i, end - i));
            i = end;
        }
    }
    return t;
}

// The whole text must parse: "12x" fails because parsing stops at the x, and from_chars takes no
// leading '+', so "+5" fails too.
bool toInt(const std::string& text, long long low, long long high, int& out)
{
    long long v = 0;
    const char* begin = text.data();
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(begin, end, v);
    if (ec != std::errc() || ptr != end || text.empty() || v < low || v > high)
        return false;
    out = int(v);
    return true;
}

// A cursor over one line's tokens that writes into the command being built; error keeps only the
// first failure reported.
class LineParser {
public:
    LineParser(std::vector<std::string> tokens, ScriptCommand& command) : m_tokens(std::move(tokens)), m_cmd(command) {}

    std::string error;

    bool atEnd() const { return m_at >= m_tokens.size(); }
    const std::string& peek() const { return m_tokens[m_at]; }
    // Callers check atEnd() first; there is no bounds check.
    std::string take() { return m_tokens[m_at++]; }

    // E.g. "tool 13" fails with "tool must be a whole number from 0 to 12, not "13"".
    bool number(const char* what, long long low, long long high, int& out)
    {
        if (atEnd())
            return fail(std::string("missing ") + what);
        const std::string token = take();
        if (!toInt(token, low, high, out))
            return fail(std::string(what) + " must be a whole number from " + std::to_string(low) + " to " +
                        std::to_string(high) + ", not \"" + token + "\"");
        return true;
    }

    bool hex()
    {
        // Column then row, each within -1000..1000, appended to hexes; drag calls this repeatedly
        // for its path.
        HexPos p;
        if (!number("column", -PositionLimit, PositionLimit, p.col) ||
            !number("row", -PositionLimit, PositionLimit, p.row))
            return false;
        m_cmd.hexes.push_back(p);
        return true;
    }

    // Button and modifier words after a pointer position, in any order.
    bool flags(bool leftAllowed, bool rightAllowed, bool modifiersAllowed)
    {
        // Consumes every remaining token; modifiers are bits shift 1, ctrl 2, alt 4, so "shift
        // alt" gives 5, and if both button words are allowed the last one wins.
        while (!atEnd()) {
            const std::string word = take();
            if (word == "left" && leftAllowed)
                m_cmd.button = 1;
            else if (word == "right" && rightAllowed)
                m_cmd.button = 2;
            else if (word == "shift" && modifiersAllowed)
                m_cmd.modifiers |= 1;
            else if (word == "ctrl" && modifiersAllowed)
                m_cmd.modifiers |= 2;
            else if (word == "alt" && modifiersAllowed)
                m_cmd.modifiers |= 4;
            else
                return fail("unexpected \"" + word + "\"");
        }
        return true;
    }

    bool end()
    {
        if (!atEnd())
            return fail("unexpected \"" + peek() + "\"");
        return true;
    }

    // Always returns false, so callers can write `ok = cond || p.fail(...)`; later messages never
    // replace the first, more specific one.
    bool fail(std::string reason)
    {
        if (error.empty())
            error = std::move(reason);
        return false;
    }

private:
    std::vector<std::string> m_tokens;
    // Starts at 1 because token 0 is the command word, already read by parseLine.
    std::size_t m_at = 1;
    ScriptCommand& m_cmd;
};

// Needs exactly eleven numbers 0..100 and exactly ten commas: a missing part, an extra comma or a
// trailing comma fails.
bool parseRandomValues(const std::string& text, std::array<int, 11>& values)
{
    std::size_t at = 0;
    for (std::size_t i = 0; i < values.size(); ++i) {
        const std::size_t comma = text.find(',', at);
        const bool last = i + 1 == values.size();
        if (last != (comma == std::string::npos))
            return false;
        const std::string part = text.substr(at, last ? std::string::npos : comma - at);
        if (!toInt(part, 0, 100, values[i]))
            return false;
        at = comma + 1;
    }
    return true;
}

bool isFourDigits(const std::string& text)
{
    return text.size() == 4 && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// The map property commands; false when `word` is not one of them.
bool parseMapProperty(const std::string& word, LineParser& p, ScriptCommand& cmd, bool& ok)
{
    // Set before the word is known to match; a non-match returns false and parseLine reports an
    // unknown command instead.
    cmd.op = ScriptOp::MapProperty;
    cmd.property = word;
    // Reads one number per range, in order, then requires the end of the line.
    auto numbers = [&](std::initializer_list<std::pair<long long, long long>> ranges, const char* what) {
        for (const auto& [low, high] : ranges) {
            int v = 0;
            if (!p.number(what, low, high, v))
                return false;
            cmd.values.push_back(v);
        }
        return p.end();
    };
    // The text is a single token, so text with blanks must be quoted.
    if (word == "title" || word == "credits" || word == "description") {
        ok = !p.atEnd() || p.fail("missing text");
        if (ok) {
            cmd.text = p.take();
            ok = p.end();
        }
    } else if (word == "firsthex") {
        ok = !p.atEnd() || p.fail("missing hex number");
        if (ok) {
            cmd.text = p.take();
            // Kept as text; setFirstHex interprets it when the command is applied.
            ok = isFourDigits(cmd.text) || p.fail("the first hex number must be four digits, XXYY, not \"" +
                                                  cmd.text + "\"");
            ok = ok && p.end();
        }
    } else if (word == "linetype") {
        ok = numbers({{0, 5}}, "line type");
    } else if (word == "linewidth") {
        ok = numbers({{1, 6}}, "line width");
    } else if (word == "linecolour") {
        ok = numbers({{0, 0xFFFFFF}}, "colour");
    } else if (word == "levelorder") {
        ok = numbers({{0, 2}}, "level order");
    } else if (word == "baseelevation") {
        ok = numbers({{-999, 9999}}, "base elevation");
    } else if (word == "textstyle") {
        // Style index 0..4, size code -10..10, text type 0..3, then a 24-bit colour.
        ok = numbers({{0, 4}, {-10, 10}, {0, 3}, {0, 0xFFFFFF}}, "text style value");
    } else if (word == "showtext") {
        const std::string what = p.atEnd() ? std::string() : p.take();
        const int which = what == "building" ? 0 : what == "water" ? 1 : what == "level" ? 2 : -1;
        ok = which >= 0 || p.fail("showtext needs building, water or level");
        // Pushed even when -1, but ok is then false and the command is discarded.
        cmd.values.push_back(which);
        ok = ok && numbers({{0, 3}}, "text choice");
    } else if (word == "los") {
        const std::string type = p.atEnd() ? std::string() : p.take();
        const int marker = type == "none" ? 0 : type == "dot" ? 1 : type == "cross" ? 2 : -1;
        ok = marker >= 0 || p.fail("los needs none, dot or cross");
        // Defaults before the options; whitedot is stored negated, and a repeated option
        // overwrites the earlier value.
        cmd.values = {marker, 5, 9};  // type, black size, white dot size (negative: shown)
        while (ok && !p.atEnd()) {
            const std::string option = p.take();
            int size = 0;
            // If the number after size or whitedot fails, the chain falls through to the last
            // else, which makes ok false while the number's message stays the error.
            if (option == "size" && p.number("marker size", 3, 15, size))
                cmd.values[1] = size;
            else if (option == "whitedot" && p.number("white dot size", 3, 15, size))
                cmd.values[2] = -size;
            else
                ok = p.fail("unexpected \"" + option + "\"");
        }
        ok = ok && p.error.empty();
    } else {
        return false;
    }
    return true;
}

bool parseLine(const std::vector<std::string>& tokens, ScriptCommand& cmd, std::string& error)
{
    LineParser p(tokens, cmd);
    // tokenize left at least one item, so token 0 exists.
    const std::string& word = tokens[0];
    bool ok = false;
    auto simple = [&](ScriptOp op) {
        cmd.op = op;
        return p.end();
    };
    auto oneNumber = [&](ScriptOp op, const char* what, long long low, long long high) {
        cmd.op = op;
        return p.number(what, low, high, cmd.number) && p.end();
    };
    if (word == "tool") {
        ok = oneNumber(ScriptOp::Tool, "tool", 0, 12);
    } else if (word == "graphic") {
        ok = oneNumber(ScriptOp::Graphic, "graphic", 0, 150);
    } else if (word == "variant") {
        ok = oneNumber(ScriptOp::Variant, "variant", 0, 3);
    } else if (word == "policy") {
        cmd.op = ScriptOp::Policy;
        const std::string name = p.atEnd() ? std::string() : p.take();
        if (name == "manual")
            cmd.number = 0;
        else if (name == "random")
            cmd.number = 1;
        else if (name == "sequential")
            cmd.number = 2;
        else
            p.fail("policy must be manual, random or sequential");
        // The fail result is ignored in the chain above, so success is read from the error text
        // instead.
        ok = p.error.empty() && p.end();
    } else if (word == "cf") {
        ok = oneNumber(ScriptOp::CF, "cf", 0, 150);
    } else if (word == "height") {
        ok = oneNumber(ScriptOp::Height, "height", -32768, 32767);
    } else if (word == "move") {
        cmd.op = ScriptOp::Move;
        ok = p.hex() && p.flags(true, false, true);
    } else if (word == "press") {
        cmd.op = ScriptOp::Press;
        // press defaults to the left button; "right" after the position overrides it.
        cmd.button = 1;
        ok = p.hex() && p.flags(true, true, true);
    } else if (word == "release") {
        cmd.op = ScriptOp::Release;
        ok = p.hex() && p.end();
    } else if (word == "drag") {
        cmd.op = ScriptOp::Drag;
        cmd.button = 1;
        ok = p.hex();
        // Further positions are read while the next token starts with a digit or '-', so the first
        // modifier word ends the path; a lone column with no row fails as a missing row.
        while (ok && !p.atEnd() && (std::isdigit(static_cast<unsigned char>(p.peek()[0])) || p.peek()[0] == '-'))
            ok = p.hex();
        ok = ok && p.flags(false, false, true);
    } else if (word == "focuslost") {
        ok = simple(ScriptOp::FocusLost);
    } else if (word == "undo") {
        ok = simple(ScriptOp::Undo);
    } else if (word == "redo") {
        ok = simple(ScriptOp::Redo);
    } else if (word == "checkpoint") {
        ok = simple(ScriptOp::Checkpoint);
    } else if (word == "mirror") {
        ok = simple(ScriptOp::Mirror);
    } else if (word == "flip") {
        ok = simple(ScriptOp::Flip);
    } else if (word == "rotate") {
        ok = simple(ScriptOp::Rotate);
    } else if (word == "clear") {
        ok = oneNumber(ScriptOp::Clear, "clear variant", 0, 4);
    } else if (word == "levelvalue" || word == "waterdepth") {
        cmd.op = word == "levelvalue" ? ScriptOp::LevelValue : ScriptOp::WaterDepth;
        // Button 0..160, then one value kept as text for the command's consumer.
        ok = p.number("button", 0, 160, cmd.number);
        if (ok && p.atEnd())
            ok = p.fail("missing value");
        if (ok) {
            cmd.text = p.take();
            ok = p.end();
        }
    } else if (word == "random") {
        cmd.op = ScriptOp::Random;
        ok = true;
        while (ok && !p.atEnd()) {
            const std::string item = p.take();
            // The seed may appear once; the value list once and only before the seed, so "random
            // 1,...,11 seed 7" parses but "random seed 7 1,...,11" fails as unexpected; "random"
            // alone is valid.
            if (item == "seed" && !cmd.seed) {
                if (p.atEnd()) {
                    ok = p.fail("missing seed");
                    break;
                }
                const std::string s = p.take();
                std::uint64_t seed = 0;
                const auto [ptr, ec] = std::from_chars(s.data(), s.data() + s.size(), seed);
                ok = ec == std::errc() && ptr == s.data() + s.size() && !s.empty();
                if (!ok)
                    p.fail("seed must be a whole number, not \"" + s + "\"");
                // Stored even when parsing failed, but ok is false then and the loop ends.
                cmd.seed = seed;
            } else if (!cmd.randomValues && !cmd.seed) {
                std::array<int, 11> values{};
                ok = parseRandomValues(item, values);
                if (!ok)
                    p.fail("random values must be eleven whole numbers 0..100 separated by commas");
                cmd.randomValues = values;
            } else {
                ok = p.fail("unexpected \"" + item + "\"");
            }
        }
    } else if (word == "addon") {
        const std::string what = p.atEnd() ? std::string() : p.take();
        if (what == "add") {
            cmd.op = ScriptOp::AddOnAdd;
            ok = !p.atEnd() || p.fail("missing add-on file");
            if (ok)
                cmd.text = p.take();
            while (ok && !p.atEnd()) {
                const std::string option = p.take();
                // "scale" takes the next token as a finite number in (0, 100]; it may appear once,
                // and a scale with nothing after it is reported as unexpected.
                if (option == "scale" && !cmd.scale && !p.atEnd()) {
                    const std::string s = p.take();
                    double v = 0;
                    const auto [ptr, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
                    ok = ec == std::errc() && ptr == s.data() + s.size() && std::isfinite(v) && v > 0 && v <= 100;
                    if (!ok)
                        p.fail("scale must be a number above 0 and at most 100, not \"" + s + "\"");
                    cmd.scale = v;
                } else if (option == "at" && cmd.hexes.empty()) {
                    ok = p.hex();
                } else {
                    ok = p.fail("unexpected \"" + option + "\"");
                }
            }
        } else if (what == "relocate" || what == "clone") {
            cmd.op = what == "relocate" ? ScriptOp::AddOnRelocate : ScriptOp::AddOnClone;
            // Add-on number 1..500, then the target position, then nothing more.
            ok = p.number("add-on", 1, 500, cmd.number) && p.hex() && p.end();
        } else if (what == "delete") {
            ok = oneNumber(ScriptOp::AddOnDelete, "add-on", 1, 500);
        } else {
            ok = p.fail("addon needs add, relocate, clone or delete");
        }
    } else if (word == "select") {
        cmd.op = ScriptOp::Select;
        ok = p.hex() && p.hex();
        if (ok && !p.atEnd()) {
            const std::string mode = p.take();
            // add gives 1, remove gives 2; with no mode word the default from ScriptCommand{}
            // stays.
            cmd.number = mode == "add" ? 1 : mode == "remove" ? 2 : -1;
            ok = cmd.number > 0 || p.fail("select takes add or remove after its corners, not \"" + mode + "\"");
        }
        ok = ok && p.end();
    } else if (word == "selectall") {
        ok = simple(ScriptOp::SelectAll);
    } else if (word == "selectsame" || word == "paste" || word == "fill") {
        cmd.op = word == "selectsame" ? ScriptOp::SelectSame : word == "paste" ? ScriptOp::Paste : ScriptOp::Fill;
        ok = p.hex() && p.end();
    } else if (word == "selectnone") {
        ok = simple(ScriptOp::SelectNone);
    } else if (word == "copy" || word == "cut") {
        cmd.op = word == "copy" ? ScriptOp::Copy : ScriptOp::Cut;
        // With no layer argument the command applies to all layers.
        cmd.number = AllLayers;
        ok = p.atEnd() || (p.number("layer", 0, Layer::Count - 1, cmd.number) && p.end());
    } else if (!parseMapProperty(word, p, cmd, ok)) {
        p.fail("unknown command \"" + word + "\"");
    }
    if (!ok)
        error = p.error.empty() ? "cannot parse the line" : p.error;
    return ok;
}

}  // namespace

ScriptLine parseEditScriptLine(std::string_view line, int lineNumber, ScriptCommand& command, std::string& error)
{
    // A script saved by an editor that marks UTF-8 begins with the byte-order mark.
    if (lineNumber == 1 && line.substr(0, 3) == "\xEF\xBB\xBF")
        line.remove_prefix(3);
    const Tokens tokens = tokenize(line);
    if (tokens.unterminatedQuote) {
        error = "a quoted text is not closed";
        return ScriptLine::Error;
    }
    if (tokens.items.empty())
        return ScriptLine::Empty;
    // Reset only for a line with words, so nothing from an earlier command carries over; empty
    // lines and quote errors leave the command untouched.
    command = ScriptCommand{};
    command.line = lineNumber;
    return parseLine(tokens.items, command, error) ? ScriptLine::Command : ScriptLine::Error;
}

ScriptParseResult parseEditScript(std::string_view script)
{
    ScriptParseResult result;
    int lineNumber = 0;
    std::size_t at = 0;
    // The second condition gives an empty script one pass; a trailing newline adds no extra line,
    // so "a\nb\n" is two lines.
    while (at < script.size() || (at == 0 && script.empty())) {
        // When no newline remains, find returns npos and min turns it into the script's end.
        const std::size_t end = std::min(script.find('\n', at), script.size());
        ++lineNumber;
        ScriptCommand cmd;
        const ScriptLine kind = parseEditScriptLine(script.substr(at, end - at), lineNumber, cmd, result.error);
        if (kind == ScriptLine::Error) {
            // Parsing stops at the first bad line; commands parsed before it stay in result.
            result.errorLine = lineNumber;
            return result;
        }
        if (kind == ScriptLine::Command)
            result.commands.push_back(std::move(cmd));
        at = end + 1;
    }
    return result;
}

void applyMapPropertyCommand(const ScriptCommand& cmd, MapProperties& p, ProgramWideProperties& wide)
{
    const std::string& word = cmd.property;
    // Missing indexes read as 0, so a short values vector cannot be overrun.
    const auto value = [&cmd](std::size_t i) { return i < cmd.values.size() ? Integer(cmd.values[i]) : Integer(0); };
    if (word == "title")
        p.MapTitle = cmd.text;
    else if (word == "credits")
        p.MapCredits = cmd.text;
    else if (word == "description")
        p.MapDescription = cmd.text;
    else if (word == "firsthex")
        setFirstHex(p, cmd.text);
    else if (word == "linetype")
        p.HexLineType = value(0);
    else if (word == "linewidth")
        p.HexLineWidth = value(0);
    else if (word == "linecolour")
        p.HexLineColor = cmd.values.empty() ? 0 : cmd.values[0];
    else if (word == "levelorder")
        p.LevelOrder = value(0);
    else if (word == "baseelevation")
        wide.BaseElevNum = value(0);
    else if (word == "textstyle" && cmd.values.size() == 4) {
        // The parser keeps values[0] within 0..4 and the size check guards shorter vectors, so the
        // index stays within TextStyles.
        TextStyle& style = p.TextStyles[std::size_t(cmd.values[0])];
        style.SizeCode = value(1);
        // Water depths are always drawn solid.
        style.TextType = cmd.values[0] == 1 ? Integer(3) : value(2);
        // Assigned directly rather than through value(), so the 24-bit colour is not passed
        // through Integer.
        style.Color = cmd.values[3];
    } else if (word == "showtext" && cmd.values.size() == 2) {
        // Picks the field by reference: 0 building, 1 water, anything else level.
        Integer& choice = cmd.values[0] == 0 ? p.ShowBldgText : cmd.values[0] == 1 ? p.ShowWaterText : p.ShowElevText;
        choice = value(1);
    } else if (word == "los") {
        wide.HexLOSType = value(0);
        wide.HexLOSSize = value(1);
        // Holds the white dot size as the parser stored it, negative when the option was given.
        wide.WhiteLOSSize = value(2);
    }
}

ScriptStream::ScriptStream(std::istream& in) : m_in(in) {}

// Loops over blank and comment-only lines and returns at the first command or error; Empty comes
// back only when the stream is exhausted.
ScriptLine ScriptStream::next(ScriptCommand& command, std::string& error)
{
    for (;;) {
        std::string line;
        bool sawEnd = true;
        for (int c; (c = m_in.get()) != std::char_traits<char>::eof();) {
            // sawEnd stays true only when no character was read, so a last line without a newline
            // is still parsed.
            sawEnd = false;
            if (c == '\n')
                break;
            // Checked before appending; the count is advanced so the error refers to this line,
            // and the rest of the line stays unread in the stream.
            if (line.size() >= MaxScriptLineBytes) {
                ++m_line;
                error = "the line is longer than " + std::to_string(MaxScriptLineBytes) + " characters";
                return ScriptLine::Error;
            }
            line.push_back(char(c));
        }
        if (sawEnd)
            return ScriptLine::Empty;  // the end of the script
        ++m_line;
        const ScriptLine kind = parseEditScriptLine(line, m_line, command, error);
        if (kind != ScriptLine::Empty)
            return kind;
    }
}

}  // namespace tavelin

// `los MAP FROM TO [--json]`: the range and line of sight between two hexes of a map, as the
// designer's Measure tool shows them.

#include "cli/commands.h"
#include "cli/editcommands.h"
#include "cli/json.h"
#include "cli/mapcommands.h"
#include "editing/lineofsight.h"

#include <cstdio>
#include <iostream>

namespace tavelin {

namespace {

// "Grassland; Dense Woods, height 3", "-" for an empty hex.
std::string holdsText(const HexObstacle& o)
{
    // The description and height are added only when there is a description, and the "; "
    // separator is dropped when the terrain is empty, so an obstacle-only hex starts with its
    // description; both empty gives "-".
    std::string text = o.terrain;
    if (!o.description.empty())
        text += (text.empty() ? "" : "; ") + o.description + ", height " + std::to_string(o.height);
    return text.empty() ? "-" : text;
}

void printHex(const SightHex& h, const MapProperties& properties, const std::string& note)
{
    char heights[32];
    // Pads ground to seven columns and top to four so they line up under the "ground  top" header,
    // e.g. ground 2, top 5 gives "      2    5  ".
    std::snprintf(heights, sizeof heights, "%7d %4d  ", h.obstacle.heights.ground, h.obstacle.heights.top);
    std::cout << hexNumber(h.hex.col, h.hex.row, properties) << heights << holdsText(h.obstacle) << note << '\n';
}

// When the place is a hexside, `alongside` is the hex on its other side, so each hex of the pair
// names its partner under "hexside".
void writeHex(JsonWriter& w, const SightHex& h, const MapProperties& properties, const SightHex* alongside)
{
    w.beginObject();
    w.field("hex", hexNumber(h.hex.col, h.hex.row, properties));
    w.field("ground", h.obstacle.heights.ground);
    w.field("top", h.obstacle.heights.top);
    if (alongside)
        w.field("hexside", hexNumber(alongside->hex.col, alongside->hex.row, properties));
    w.endObject();
}

}  // namespace

int runLineOfSight(CliContext& context, const std::vector<std::string>& args)
{
    std::vector<std::string> positional;
    bool json = false;
    for (const std::string& a : args) {
        // Any other argument starting with "-" is a usage error, so hex numbers and the map name
        // must not begin with a dash.
        if (a == "--json")
            json = true;
        else if (a.rfind("-", 0) != 0)
            positional.push_back(a);
        else
            return usageError("unexpected " + a);
    }
    // Exactly three positionals; with more, the first surplus one is named in the message.
    if (positional.size() != 3)
        return usageError(positional.size() < 3 ? "los needs MAP FROM TO" : "unexpected " + positional[3]);

    MapReadResult read;
    // A failing open is passed through with its own status code, before any hex is read.
    if (const int status = openMapForCli(context, positional[0], read); status != ExitOk)
        return status;
    const MapProperties& properties = context.map.Properties;
    const std::optional<HexPos> from = sheetHexNumbered(positional[1], properties);
    const std::optional<HexPos> to = sheetHexNumbered(positional[2], properties);
    // Each hex is checked in order so the first one off the map is reported; the quoted bounds are
    // column 0 row 0 and column 14 row 16, numbered through the map's properties.
    for (const auto& [number, hex] : {std::pair{positional[1], from}, std::pair{positional[2], to}})
        if (!hex)
            return usageError("hex " + number + " is not on the map (its hexes run from " + hexNumber(0, 0, properties) +
                              " to " + hexNumber(14, 16, properties) + ")");

    // Computed once and shared by the JSON and the table output.
    const LineOfSight sight = lineOfSight(context.map, context.palette, *from, *to);
    if (json) {
        JsonWriter w;
        w.beginObject();
        w.field("from", hexNumber(from->col, from->row, properties));
        w.field("to", hexNumber(to->col, to->row, properties));
        w.field("range", sight.range);
        w.field("clear", sight.clear());
        // "blockedBy" is always written, as a hex number or null, so readers can rely on the key.
        if (sight.blockedBy)
            w.field("blockedBy", hexNumber(sight.blockedBy->hex.col, sight.blockedBy->hex.row, properties));
        else
            w.field("blockedBy", nullptr);
        w.key("hexes");
        w.beginArray();
        // A hexside place gives two array entries, each pointing at the other through "hexside".
        for (const SightLinePlace& p : sight.places) {
            writeHex(w, p.hex, properties, p.alongside ? &*p.alongside : nullptr);
            if (p.alongside)
                writeHex(w, *p.alongside, properties, &p.hex);
        }
        w.endArray();
        w.endObject();
        std::cout << w.text();
        return ExitOk;
    }

    // The passed hexes in order, the two hexes of a hexside one after the other, then the verdict.
    std::cout << "hex  ground  top  holds\n";
    for (std::size_t i = 0; i < sight.places.size(); ++i) {
        const SightLinePlace& p = sight.places[i];
        // blockingPlace is an index into places; for a hexside the marker goes on both of its
        // hexes.
        const std::string blocks = int(i) == sight.blockingPlace ? "  <- blocks" : "";
        if (!p.alongside) {
            printHex(p.hex, properties, blocks);
            continue;
        }
        const std::string first = hexNumber(p.hex.hex.col, p.hex.hex.row, properties);
        const std::string second = hexNumber(p.alongside->hex.col, p.alongside->hex.row, properties);
        printHex(p.hex, properties, "  (hexside with " + second + ")" + blocks);
        printHex(*p.alongside, properties, "  (hexside with " + first + ")" + blocks);
    }
    std::cout << lineOfSightVerdict(sight, properties) << '\n';
    return ExitOk;
}

}  // namespace tavelin

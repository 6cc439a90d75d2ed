/*
 * Loads the palette catalogue and the support-picture list from tab-separated tables, checking
 * each row before storing it. readTable turns a file into a header plus numbered rows, and
 * Table::field looks up values by column name. readCatalogue walks the three standards in a fixed
 * order, then pictures.tsv. The first failure stops the whole read and is returned as text
 * prefixed with the file name and line; entries read before it stay in the catalogue.
 */
#include "catalogue.h"

#include "model/palettetables.h"

#include <array>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

namespace tavelin::palettegen {

namespace {

std::vector<std::string> splitTabs(const std::string& line)
{
    std::vector<std::string> fields;
    std::size_t start = 0;
    while (true) {
        // Consecutive tabs give empty fields, and a trailing tab gives an empty last field, so
        // positions stay aligned with the header columns.
        const auto tab = line.find('\t', start);
        fields.push_back(line.substr(start, tab == std::string::npos ? std::string::npos : tab - start));
        if (tab == std::string::npos)
            break;
        start = tab + 1;
    }
    // Trims spaces at both ends and a trailing carriage return, so files saved with CRLF line ends
    // parse the same.
    for (std::string& f : fields) {
        while (!f.empty() && (f.back() == ' ' || f.back() == '\r'))
            f.pop_back();
        while (!f.empty() && f.front() == ' ')
            f.erase(f.begin());
    }
    return fields;
}

int groupOfName(const std::string& name)
{
    // Matches the exact folder name; index 5 is never returned even if its name matches, and an
    // unknown name gives -1.
    for (int g = 0; g < GroupCountMax; ++g)
        if (name == GroupFolders[std::size_t(g)] && g != 5)
            return g;
    return -1;
}

bool toInt(const std::string& text, int& value)
{
    try {
        std::size_t used = 0;
        // std::stoi skips leading whitespace and throws on empty text or overflow; requiring every
        // character to be used rejects trailing text such as "12a".
        value = std::stoi(text, &used);
        return used == text.size();
    } catch (...) {
        return false;
    }
}

// A table with a header line naming its columns; '#' lines and blank lines are comments.
struct Table {
    std::vector<std::string> columns;
    std::vector<std::pair<int, std::vector<std::string>>> rows; // line number, fields

    std::string field(const std::vector<std::string>& row, const std::string& column) const
    {
        // A missing column, or a row shorter than the header, gives an empty string; with
        // duplicate header names the first one wins.
        for (std::size_t i = 0; i < columns.size(); ++i)
            if (columns[i] == column)
                return i < row.size() ? row[i] : std::string();
        return {};
    }
};

std::string readTable(const std::filesystem::path& file, Table& table)
{
    std::ifstream in(file);
    if (!in)
        return "cannot read " + file.string();
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        // Counts every physical line, comments included, so stored row numbers match the line
        // numbers in the file.
        ++number;
        // Only a '#' in the first column marks a comment; lines holding nothing but whitespace are
        // skipped as well.
        if (line.empty() || line[0] == '#' || line.find_first_not_of(" \t\r") == std::string::npos)
            continue;
        // The first line that is not a comment becomes the header, and every later one becomes a
        // row.
        if (table.columns.empty())
            table.columns = splitTabs(line);
        else
            table.rows.emplace_back(number, splitTabs(line));
    }
    // A header with no rows is not an error; only an unreadable file or a missing header is.
    return table.columns.empty() ? file.string() + ": no header line" : std::string();
}

std::string where(const std::filesystem::path& file, int line)
{
    // Messages are prefixed with the file's name only, not its folder, such as "Basic.tsv:12: ".
    return file.filename().string() + ":" + std::to_string(line) + ": ";
}

} // namespace

std::string segmentFileName(const std::string& stem, int configuration)
{
    // Pads to two digits: 3 becomes "03", while 12 stays "12".
    const std::string k = (configuration < 10 ? "0" : "") + std::to_string(configuration);
    return stem + k + ".gif";
}

std::string readCatalogue(const std::filesystem::path& dataFolder, Catalogue& catalogue)
{
    // Cleared first, so after an early return the catalogue holds only what was read before the
    // failure.
    catalogue = {};
    struct Standard {
        const char* name;
        int kind;
    };
    const Standard standards[] = {{"Basic", PaletteKind::Standalone},
                                  {"Intermediate", PaletteKind::BuildsOnBasic},
                                  {"Advanced", PaletteKind::BuildsOnIntermediate}};
    // Shared by all three standards and never reset, so numbering continues across palettes: if
    // Basic has three group-0 entries, the first group-0 entry in Intermediate must be number 4.
    std::array<int, GroupCountMax> counts{};
    for (const Standard& standard : standards) {
        CataloguePalette palette{standard.name, standard.kind, {}};
        const auto file = dataFolder / "palettes" / (std::string(standard.name) + ".tsv");
        Table table;
        if (std::string error = readTable(file, table); !error.empty())
            return error;
        // Declared per palette, so the same group and file name may appear in two palettes but not
        // twice in one.
        std::set<std::string> files;
        for (const auto& [line, row] : table.rows) {
            CatalogueEntry e;
            e.group = groupOfName(table.field(row, "group"));
            if (e.group < 0)
                return where(file, line) + "unknown group \"" + table.field(row, "group") + "\"";
            // Pairs each numeric column with the field it fills, so a single loop parses them all.
            const std::pair<const char*, int*> numbers[] = {
                {"number", &e.number}, {"height", &e.height}, {"move", &e.moveMod},
                {"tohit", &e.toHitMod}, {"flips", &e.allowedFlips}, {"cf", &e.cf}};
            for (const auto& [column, value] : numbers) {
                const std::string text = table.field(row, column);
                // An empty cell counts as 0; anything else must be a whole integer.
                if (!toInt(text.empty() ? "0" : text, *value))
                    return where(file, line) + "column " + column + " is not a number: \"" + text + "\"";
            }
            e.description = table.field(row, "description");
            e.file = table.field(row, "file");
            e.hexText = table.field(row, "hextext");
            e.rules = table.field(row, "rules");
            e.recipe = table.field(row, "recipe");
            std::string error;
            e.params = Params::parse(table.field(row, "params"), error);
            if (!error.empty())
                return where(file, line) + error;
            // Checked in file order, so the rows of one group must appear in ascending number with
            // no gaps, though rows of different groups may interleave.
            const int expected = counts[std::size_t(e.group)] + 1;
            if (e.number != expected)
                return where(file, line) + "graphic number " + std::to_string(e.number) + " where " +
                       std::to_string(expected) + " comes next in " + GroupFolders[std::size_t(e.group)];
            counts[std::size_t(e.group)] = expected;
            const bool path = isPathGroup(e.group);
            // Path groups store a stem, and segmentFileName appends two digits and ".gif", so six
            // characters of the width are kept free.
            const std::size_t fileWidth = path ? FileNameWidth - 6 : FileNameWidth; // "NN.gif"
            if (e.description.empty() || e.description.size() > DescriptionWidth)
                return where(file, line) + "description must be 1.." + std::to_string(DescriptionWidth) + " characters";
            if (e.file.empty() || e.file.size() > fileWidth)
                return where(file, line) + "file name must be 1.." + std::to_string(fileWidth) + " characters";
            if (e.hexText.size() > HexTextWidth || e.rules.size() > GameRulesWidth)
                return where(file, line) + "hex text or rules too long";
            if (e.recipe.empty())
                return where(file, line) + "no recipe";
            if (e.allowedFlips < 0 || e.allowedFlips > 3)
                return where(file, line) + "flips must be 0..3";
            // The key joins group and file name, so one name may be reused in different groups.
            if (!files.insert(std::to_string(e.group) + "/" + e.file).second)
                return where(file, line) + "file name used twice: " + e.file;
            // Path groups have their own limit; because numbers run 1, 2, ..., the number equals
            // the count so far.
            const int room = path ? MaxPathTypes : MaxGraphicsPerGroup;
            if (e.number > room)
                return where(file, line) + "more than " + std::to_string(room) + " in the group";
            palette.entries.push_back(std::move(e));
        }
        catalogue.palettes.push_back(std::move(palette));
    }

    const auto file = dataFolder / "pictures.tsv";
    Table table;
    if (std::string error = readTable(file, table); !error.empty())
        return error;
    for (const auto& [line, row] : table.rows) {
        SupportPicture p;
        p.folder = table.field(row, "folder");
        p.file = table.field(row, "file");
        p.recipe = table.field(row, "recipe");
        // Unlike the palette numbers, an empty width or height is an error here rather than 0.
        if (!toInt(table.field(row, "width"), p.width) || !toInt(table.field(row, "height"), p.height) ||
            p.width < 8 || p.height < 8 || p.width > 4000 || p.height > 4000)
            return where(file, line) + "width and height must be 8..4000";
        std::string error;
        p.params = Params::parse(table.field(row, "params"), error);
        if (!error.empty())
            return where(file, line) + error;
        if (p.folder.empty() || p.file.empty() || p.recipe.empty())
            return where(file, line) + "folder, file and recipe are needed";
        catalogue.pictures.push_back(std::move(p));
    }
    return {};
}

} // namespace tavelin::palettegen

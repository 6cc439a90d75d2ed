#include "palette/paletteprune.h"

#include "model/mapmodel.h"
#include "model/numbers.h"
#include "palette/palettefolders.h"
#include "palette/paletteindex.h"

#include <algorithm>
#include <array>
#include <memory>
#include <optional>
#include <set>

namespace tavelin {

namespace fs = std::filesystem;

namespace {

using NameSet = std::set<std::string>;

// The file names, in lower case, that the own graphics of each group name. The upper paths (group 5)
// have no folder of their own: their names count for the Paths folder.
void collectOwnNames(const PaletteTables& tables, std::array<NameSet, GroupCountMax>& names)
{
    for (int g = 0; g < GroupCountMax; ++g) {
        const auto i = std::size_t(g);
        NameSet& into = names[std::size_t(g == 5 ? 4 : g)];
        const int last = std::min(tables.GroupCount[i], isPathGroup(g) ? MaxPathTypes : MaxGraphicsPerGroup);
        for (int n = std::max(tables.BaseCount[i], 0) + 1; n <= last; ++n) {
            if (isPathGroup(g)) {
                // Entry 24 is stored though never drawn: it is a name the palette holds all the same.
                for (const std::string& file : tables.PathGraphics[i][n].SegmentFiles)
                    if (const std::string name = trimmed(file); !name.empty())
                        into.insert(lowerAscii(name));
            } else if (const std::string name = trimmed(tables.PaletteGraphics[i][n].FileName); !name.empty()) {
                into.insert(lowerAscii(name));
            }
        }
    }
}

bool isSidePictureName(const std::string& name)
{
    const std::string lower = lowerAscii(name);
    return lower.size() == 5 && lower[0] >= '1' && lower[0] <= '6' && lower.substr(1) == ".gif";
}

// The sub-folder at `relative` ("Sides/Cliffs") found ignoring case, the exact spelling first. Links
// are not followed: a folder reached through one is not found.
std::optional<fs::path> findFolderNoCase(const fs::path& folder, std::string_view relative)
{
    fs::path current = folder;
    std::size_t start = 0;
    while (start <= relative.size()) {
        const std::size_t slash = std::min(relative.find('/', start), relative.size());
        const std::string_view part = relative.substr(start, slash - start);
        std::optional<fs::path> found;
        std::error_code ec;
        for (fs::directory_iterator it(current, ec), end; !ec && it != end; it.increment(ec)) {
            const std::string entry = it->path().filename().string();
            if (!equalsNoCase(entry, part))
                continue;
            std::error_code typeError;
            if (!fs::is_directory(it->symlink_status(typeError)))
                continue;
            if (!found || entry == part)
                found = it->path();
        }
        if (!found)
            return std::nullopt;
        current = *found;
        start = slash + 1;
    }
    return current;
}

struct FolderRule {
    std::string relative;  // inside the palette folder
    const NameSet* keep;   // nullptr: the side pictures 1.gif .. 6.gif
};

// The files of one folder that the rule does not keep, sorted by name. A folder that is missing or
// is a link is left alone.
std::vector<std::string> unusedFilesIn(const fs::path& paletteFolder, const FolderRule& rule)
{
    std::vector<std::string> unused;
    const std::optional<fs::path> folder = findFolderNoCase(paletteFolder, rule.relative);
    if (!folder)
        return unused;
    std::error_code ec;
    for (fs::directory_iterator it(*folder, ec), end; !ec && it != end; it.increment(ec)) {
        std::error_code typeError;
        const fs::file_status status = it->symlink_status(typeError);
        if (typeError || fs::is_directory(status))
            continue;
        const std::string name = it->path().filename().string();
        const bool kept = rule.keep ? rule.keep->count(lowerAscii(name)) > 0 : isSidePictureName(name);
        if (!kept)
            unused.push_back(folder->lexically_relative(paletteFolder).generic_string() + "/" + name);
    }
    std::sort(unused.begin(), unused.end());
    return unused;
}

}  // namespace

UnusedGraphicsReport removeUnusedGraphics(const fs::path& palettesFolder, const std::string& name,
                                          const PaletteTables* unsaved, bool dryRun)
{
    UnusedGraphicsReport report;
    if (equalsNoCase(name, BasicPaletteName)) {
        report.error = PaletteFolderError::BadName;
        report.message = "You cannot remove unused graphics of the Default (Basic) palette.";
        return report;
    }
    fs::path paletteFolder;
    if (const PaletteFolderResult found = findPaletteFolder(palettesFolder, name, paletteFolder); !found.ok()) {
        report.error = found.error;
        report.message = found.message;
        return report;
    }

    // What the palette names as saved: without a readable index nothing can be told unused.
    auto saved = std::make_unique<PaletteTables>();
    auto scratchMap = std::make_unique<MapModel>();
    SilentMessages silent;
    PaletteReadOptions options;
    options.IndexOnly = true;
    options.messages = &silent;
    if (readPalette(palettesFolder, name, *saved, *scratchMap, options) != PaletteReadStatus::Ok) {
        report.error = PaletteFolderError::NotFound;
        report.message = "The palette " + name + " has no readable " + PaletteIndexFileName + ".";
        return report;
    }
    std::array<NameSet, GroupCountMax> keep;
    collectOwnNames(*saved, keep);
    if (unsaved)
        collectOwnNames(*unsaved, keep);

    std::vector<FolderRule> rules;
    for (const int g : {0, 1, 2, 3, 4, 6, 7, 8})
        rules.push_back({GroupFolders[std::size_t(g)], &keep[std::size_t(g)]});
    for (const char* side : {"Sides/Cliffs", "Sides/Banks", "Sides/Walls"})
        rules.push_back({side, nullptr});

    for (const FolderRule& rule : rules) {
        for (const std::string& file : unusedFilesIn(paletteFolder, rule)) {
            std::error_code ec;
            if (!dryRun)
                fs::remove(paletteFolder / file, ec);
            if (ec) {
                report.error = PaletteFolderError::Failed;
                report.message += "Cannot remove " + (paletteFolder / file).string() + ": " + ec.message() + "\n";
                continue;
            }
            report.removed.push_back(file);
        }
    }
    if (!report.message.empty())
        report.message.pop_back();
    return report;
}

}  // namespace tavelin

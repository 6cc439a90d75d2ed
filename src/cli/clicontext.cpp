/*
 * Sets up the state each tavelin-cli command works with, and routes the designer's message boxes
 * to stderr. StderrMessages flattens a message into one line and counts the messages shown.
 * CliContext::start must succeed first: it sets appFolder and palettesFolder, which
 * startupPalette, loadPalette and paletteForMap all read from.
 */
#include "cli/clicontext.h"

#include "model/filesystem.h"
#include "model/mapfile.h"
#include "model/programfolder.h"
#include "model/programinfo.h"
#include "model/settings.h"
#include "palette/paletteindex.h"

#include <iostream>

namespace tavelin {

void StderrMessages::showMessage(MessageIcon, std::string_view title, std::string_view text)
{
    std::string line(text);
    // Each paragraph break is folded into one space before single line breaks are replaced, so
    // "A\n\nB" prints as "A B", not "A  B".
    for (std::size_t at = line.find("\n\n"); at != std::string::npos; at = line.find("\n\n"))
        line.replace(at, 2, " ");
    for (char& c : line)
        if (c == '\n' || c == '\r')
            c = ' ';
    std::cerr << title << ": " << line << "\n";
    // Every message counts, whatever its icon.
    ++m_count;
}

bool CliContext::start(const std::string& homeOption)
{
    const ProgramFolder found = findProgramFolder(homeOption);
    // Notices are printed even when an error follows.
    for (const std::string& notice : found.notices)
        std::cerr << "tavelin-cli: " << notice << "\n";
    if (!found.error.empty()) {
        std::cerr << "tavelin-cli: " << found.error << "\n";
        return false;
    }
    appFolder = found.folder;
    palettesFolder = appFolder / "Palettes";
    // The standard palettes' counts fill palette and map; failing to read them means the
    // installation is broken, reported through the message sink.
    const StandardCountsResult standard = readStandardPaletteCounts(palettesFolder, palette, map, messages);
    if (!standard.ok()) {
        messages.showMessage(MessageIcon::Error, "Error",
                             std::string(ProgramTitle) + " is not installed properly." + TwoLineBreaks +
                                 "Please re-install and contact Korvane Software if you continue to have problems.");
        return false;
    }
    return true;
}

std::string CliContext::startupPalette() const
{
    // The start-up palette named in the settings file, with "Basic" passed as the default.
    return settingsFile(appFolder).readText("MapProperties", "StartupPalette", "Basic");
}

bool CliContext::loadPalette(const std::string& name, int previousBase)
{
    PaletteReadOptions options;
    // Only the palette's index is read; the CLI does not load pictures here.
    options.IndexOnly = true;
    options.PreviousBase = previousBase;
    options.messages = &messages;
    return readPalette(palettesFolder, name, palette, map, options) == PaletteReadStatus::Ok;
}

std::string CliContext::paletteForMap(const std::filesystem::path& mapFile) const
{
    std::string name = readMapPaletteName(mapFile);
    if (name.empty())
        name = startupPalette();
    // The index file is looked up with case ignored; a name whose folder lacks it, whether from
    // the map header or the start-up setting, falls back to Basic.
    if (!findPathNoCase(palettesFolder, name + "/" + PaletteIndexFileName))
        name = "Basic";
    return name;
}

} // namespace tavelin

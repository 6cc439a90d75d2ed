/*
 * Builds a whole program folder from the data folder. It reads the catalogue, then for each
 * palette clears its folder, writes its index tables and draws every graphic and side picture.
 * After that it writes the shared GIFs, the two PNG pointers and the support pictures, and copies
 * the tips file. Every step returns an error string that is empty on success, and the first
 * non-empty one ends the run. The group counts pass from palette to palette through writeIndex, so
 * each palette's base counts are the maxima reached by the palettes before it.
 */
#include "generator.h"

#include "extras.h"
#include "paths.h"
#include "recipes.h"
#include "sides.h"

#include "model/binaryio.h"
#include "model/palettetables.h"
#include "palette/paletteindex.h"
#include "platform/giffile.h"
#include "platform/imagefiles.h"
#include "platform/programpictures.h"

#include <array>
#include <memory>

namespace tavelin::palettegen {

namespace fs = std::filesystem;

namespace {

// Creates the folder and any parents. An existing folder is not an error. Returns an empty string
// on success, otherwise a message naming the folder.
std::string ensureFolder(const fs::path& folder)
{
    std::error_code ec;
    fs::create_directories(folder, ec);
    return ec ? "cannot create " + folder.string() + ": " + ec.message() : std::string();
}

std::string writeIndex(const fs::path& palettesFolder, const CataloguePalette& palette,
                       std::array<int, GroupCountMax>& counts)
{
    // BaseCount takes the counts reached so far, and GroupCount starts there and rises to the
    // largest entry number in each group. With counts[g] = 12 and entries 3 and 15, GroupCount
    // becomes 15.
    auto tables = std::make_unique<PaletteTables>();
    tables->PaletteType = palette.kind;
    for (int g = 0; g < GroupCountMax; ++g)
        tables->BaseCount[std::size_t(g)] = counts[std::size_t(g)];
    tables->GroupCount = tables->BaseCount;
    for (const CatalogueEntry& e : palette.entries) {
        const auto g = std::size_t(e.group);
        const int n = e.number;
        tables->GroupCount[g] = std::max(tables->GroupCount[g], n);
        // Path entries get one segment file name per configuration; other entries get a single
        // file and their allowed flips.
        if (isPathGroup(e.group)) {
            PathGraphic& p = tables->PathGraphics[g][n];
            p.Description = e.description;
            for (int k = 0; k < PathConfigurations; ++k)
                p.SegmentFiles[std::size_t(k)] = segmentFileName(e.file, k);
            p.Height = Integer(e.height);
            p.MoveMod = Integer(e.moveMod);
            p.ToHitMod = Integer(e.toHitMod);
            p.HexText = e.hexText;
            p.GameRules = e.rules;
            p.CF = Integer(e.cf);
        } else {
            PaletteGraphic& p = tables->PaletteGraphics[g][n];
            p.Description = e.description;
            p.FileName = e.file;
            p.Height = Integer(e.height);
            p.MoveMod = Integer(e.moveMod);
            p.ToHitMod = Integer(e.toHitMod);
            p.AllowedFlips = Integer(e.allowedFlips);
            p.HexText = e.hexText;
            p.GameRules = e.rules;
            p.CF = Integer(e.cf);
        }
    }
    // Hands the raised counts back so the next palette starts from them.
    counts = tables->GroupCount;
    return writePalette(palettesFolder, palette.name, *tables);
}

std::string drawPalette(const fs::path& folder, const CataloguePalette& palette)
{
    // Every group folder except index 5 is created before any picture is written.
    for (int g = 0; g < GroupCountMax; ++g)
        if (g != 5)
            if (std::string error = ensureFolder(folder / GroupFolders[std::size_t(g)]); !error.empty())
                return error;
    for (const CatalogueEntry& e : palette.entries) {
        const fs::path groupFolder = folder / GroupFolders[std::size_t(e.group)];
        if (isPathGroup(e.group)) {
            const PathStyle style = pathStyle(e.recipe, e.params);
            // An empty layer list from pathStyle is treated as an unknown path recipe.
            if (style.layers.empty())
                return palette.name + ": unknown path recipe \"" + e.recipe + "\" for " + e.description;
            for (int k = 0; k < PathConfigurations; ++k)
                if (std::string error = writeGif(groupFolder / segmentFileName(e.file, k), drawPathSegment(style, k));
                    !error.empty())
                    return error;
            continue;
        }
        // A null picture from drawGraphic is reported as an unknown recipe.
        const QImage picture = drawGraphic(e, palette.name + "/" + e.file);
        if (picture.isNull())
            return palette.name + ": unknown recipe \"" + e.recipe + "\" for " + e.description;
        if (std::string error = writeGif(groupFolder / e.file, picture); !error.empty())
            return error;
    }
    // Each palette also gets six side pictures, 1.gif to 6.gif, for each of three families under
    // Sides.
    const std::pair<const char*, SideFamily> families[] = {
        {"Cliffs", SideFamily::Cliffs}, {"Banks", SideFamily::Banks}, {"Walls", SideFamily::Walls}};
    for (const auto& [name, family] : families) {
        const fs::path sides = folder / "Sides" / name;
        if (std::string error = ensureFolder(sides); !error.empty())
            return error;
        for (int side = 1; side <= 6; ++side)
            if (std::string error = writeGif(sides / (std::to_string(side) + ".gif"), drawSide(family, side));
                !error.empty())
                return error;
    }
    return {};
}

// Reads the whole file and writes it through writeFileAtomically, returning that call's error
// string.
std::string copyText(const fs::path& from, const fs::path& to)
{
    Bytes bytes;
    if (!readWholeFile(from, bytes))
        return "cannot read " + from.string();
    return writeFileAtomically(to, bytes);
}

} // namespace

std::string generateProgramFolder(const fs::path& dataFolder, const fs::path& programFolder)
{
    Catalogue catalogue;
    if (std::string error = readCatalogue(dataFolder, catalogue); !error.empty())
        return error;
    const fs::path palettes = programFolder / "Palettes";
    for (const char* folder : {"Palettes", "Resources", BackgroundsFolder, AddOnsFolder})
        if (std::string error = ensureFolder(programFolder / folder); !error.empty())
            return error;

    std::array<int, GroupCountMax> counts{};
    for (const CataloguePalette& palette : catalogue.palettes) {
        // A fresh folder, so that no picture of an older catalogue stays behind.
        std::error_code ec;
        // remove_all on a folder that does not exist reports no error, so a first run passes.
        fs::remove_all(palettes / palette.name, ec);
        if (ec)
            return "cannot replace " + (palettes / palette.name).string() + ": " + ec.message();
        if (std::string error = writeIndex(palettes, palette, counts); !error.empty())
            return error;
        if (std::string error = drawPalette(palettes / palette.name, palette); !error.empty())
            return error;
    }

    // All four pictures are drawn before any is written.
    const std::pair<const char*, QImage> gifs[] = {
        {MissingGraphicFile, drawMissingGraphic()},
        {LargeLogoFile, drawLogo(LargeLogoWidth, LargeLogoHeight)},
        {SmallLogoFile, drawLogo(SmallLogoWidth, SmallLogoHeight)},
        {WallButtonFile, drawWallButton()},
    };
    for (const auto& [file, picture] : gifs)
        if (std::string error = writeGif(programFolder / file, picture); !error.empty())
            return error;
    // The pointers are written as PNG rather than GIF, which keeps their alpha images intact.
    if (std::string error = writePicture(programFolder / CrossHairsCursorFile, drawCrossHairsCursor(), "PNG");
        !error.empty())
        return error;
    if (std::string error = writePicture(programFolder / HexInfoCursorFile, drawHexInfoCursor(), "PNG");
        !error.empty())
        return error;

    // Each support picture names its own folder, which is created before its GIF is written.
    for (const SupportPicture& picture : catalogue.pictures) {
        const QImage image = drawSupportPicture(picture);
        if (image.isNull())
            return "pictures.tsv: unknown recipe \"" + picture.recipe + "\" for " + picture.file;
        if (std::string error = ensureFolder(programFolder / picture.folder); !error.empty())
            return error;
        if (std::string error = writeGif(programFolder / picture.folder / picture.file, image); !error.empty())
            return error;
    }
    // The tips copy comes last, and its error string is the function's result.
    return copyText(dataFolder / TipsFile, programFolder / TipsFile);
}

} // namespace tavelin::palettegen

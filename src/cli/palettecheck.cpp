/*
 * Lists every picture file a loaded palette draws from and checks each one. palettePictures walks
 * the palette's groups, picking for each graphic number the palette folder that provides it. It
 * then adds the side pictures of the palettes in the chain and the missing-graphic picture from
 * the application folder. checkPalettePicture reads one picture and returns a problem text, or an
 * empty string when there is none. checkPalettePictures loads the named palette, runs the check
 * over the list while skipping files already checked, and prints each problem and a summary.
 */
#include "cli/palettepictures.h"

#include "model/filesystem.h"
#include "model/numbers.h"
#include "palette/paletteindex.h"
#include "platform/hexpicture.h"
#include "platform/imagefiles.h"
#include "platform/keycolour.h"
#include "platform/programpictures.h"

#include <iostream>
#include <set>

namespace tavelin {

namespace fs = std::filesystem;

namespace {

// The palette whose folder holds graphic (or path type) n of a group: numbers up to the Basic
// counts come from Basic, up to the Intermediate counts from Intermediate, the rest from the
// loaded palette itself.
std::string providerOf(const PaletteTables& tables, int group, int n)
{
    const auto g = std::size_t(group);
    // The checks run in order, so Basic wins for the lowest numbers. With BasicCount 10 and
    // IntermediateCount 25 in a palette built on Intermediate, n = 7 comes from Basic, n = 18 from
    // Intermediate and n = 30 from the palette itself.
    if (tables.PaletteType >= PaletteKind::BuildsOnBasic && n <= tables.BasicCount[g])
        return BasicPaletteName;
    if (tables.PaletteType == PaletteKind::BuildsOnIntermediate && n <= tables.IntermediateCount[g])
        return IntermediatePaletteName;
    return tables.CurrentPalette;
}

// The palettes whose folders the loaded palette draws from, its base first.
std::vector<std::string> chainOf(const PaletteTables& tables)
{
    std::vector<std::string> chain;
    if (tables.PaletteType >= PaletteKind::BuildsOnBasic)
        chain.push_back(BasicPaletteName);
    if (tables.PaletteType == PaletteKind::BuildsOnIntermediate)
        chain.push_back(IntermediatePaletteName);
    chain.push_back(tables.CurrentPalette);
    return chain;
}

PalettePicture locate(const fs::path& palettesFolder, const std::string& palette, const std::string& folder,
                      const std::string& fileName)
{
    PalettePicture p;
    p.fileName = fileName;
    p.label = palette + "/" + folder + "/" + fileName;
    // An empty name keeps an empty file, which the check reports as "no file name"; a name that is
    // not found also leaves file empty, which is reported as "missing".
    if (fileName.empty())
        return p;
    if (const auto file = findPathNoCase(palettesFolder, palette + "/" + folder + "/" + fileName))
        p.file = *file;
    return p;
}

} // namespace

std::vector<PalettePicture> palettePictures(const CliContext& context)
{
    const PaletteTables& tables = context.palette;
    std::vector<PalettePicture> pictures;
    for (int g = 0; g < GroupCountMax; ++g) {
        if (g == 5)
            continue;
        for (int n = 1; n <= tables.GroupCount[std::size_t(g)]; ++n) {
            const std::string provider = providerOf(tables, g, n);
            const std::string folder = GroupFolders[std::size_t(g)];
            if (!isPathGroup(g)) {
                PalettePicture p = locate(context.palettesFolder, provider, folder, trimmedRight(tables.graphic(g, n).FileName));
                p.group = g;
                p.number = n;
                pictures.push_back(p);
                continue;
            }
            // A path type has one picture per configuration, and each is a separate entry with its
            // configuration set.
            for (int k = 0; k < PathConfigurations; ++k) {
                PalettePicture p = locate(context.palettesFolder, provider, folder,
                                          trimmedRight(tables.path(g, n).SegmentFiles[std::size_t(k)]));
                p.group = g;
                p.number = n;
                p.configuration = k;
                pictures.push_back(p);
            }
        }
    }
    // A palette that builds on another keeps its base's side graphics when it has none of its own;
    // the first palette of the chain must have them.
    const std::vector<std::string> chain = chainOf(tables);
    for (std::size_t i = 0; i < chain.size(); ++i) {
        // The first palette of the chain always gets its 18 side entries (three families, six
        // sides each); a later palette gets them only when its Sides/Cliffs/1.gif exists.
        if (i > 0 && !findPathNoCase(context.palettesFolder, chain[i] + "/Sides/Cliffs/1.gif"))
            continue;
        for (const char* family : {"Cliffs", "Banks", "Walls"})
            for (int side = 1; side <= 6; ++side) {
                PalettePicture p = locate(context.palettesFolder, chain[i], std::string("Sides/") + family,
                                          std::to_string(side) + ".gif");
                p.group = -1;
                p.number = side;
                pictures.push_back(p);
            }
    }
    PalettePicture na;
    na.group = -1;
    na.fileName = MissingGraphicFile;
    na.label = MissingGraphicFile;
    if (const auto file = findFileNoCase(context.appFolder, MissingGraphicFile))
        na.file = *file;
    pictures.push_back(na);
    return pictures;
}

std::string checkPalettePicture(const PalettePicture& picture, QImage& image)
{
    // The image is cleared first, so a caller sees an empty image on any early return, and the
    // decoded image once decoding succeeds, even if a later check fails.
    image = QImage();
    if (picture.fileName.empty())
        return "no file name";
    if (picture.file.empty())
        return "missing";
    const PictureReadResult read = readPicture(picture.file, MaxPalettePictureSide);
    if (read.status == PictureReadStatus::Missing)
        return "missing";
    if (read.status == PictureReadStatus::Undecodable)
        return "cannot be decoded";
    if (read.status == PictureReadStatus::TooLarge)
        return "declares " + std::to_string(read.declared.width()) + " x " + std::to_string(read.declared.height()) +
               " pixels, more than " + std::to_string(MaxPalettePictureSide) + " x " +
               std::to_string(MaxPalettePictureSide) + ": not decoded";
    image = read.image;
    if (image.width() != HexPictureSize || image.height() != HexPictureSize)
        return "is " + std::to_string(image.width()) + " x " + std::to_string(image.height()) + ", not 287 x 287";
    int stray = 0;
    // Every pixel that the hex shape leaves out must be the key colour; all stray pixels are
    // counted before one message is made.
    for (int y = 0; y < HexPictureSize; ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < HexPictureSize; ++x)
            if (!isInsideHexPicture(x, y) && !isKeyColour(line[x]))
                ++stray;
    }
    if (stray > 0)
        return std::to_string(stray) + " pixels outside the hex are not the key colour";
    return {};
}

int checkPalettePictures(CliContext& context, const std::string& name)
{
    // The palette is loaded into the context with base -1, and the listing then reads it from
    // there.
    if (!context.loadPalette(name, -1))
        return ExitFile;
    std::set<fs::path> seen;
    int checked = 0, problems = 0;
    for (const PalettePicture& picture : palettePictures(context)) {
        // Entries that share a resolved file are checked once; entries without a file are never
        // deduplicated, so each one is counted and reported.
        if (!picture.file.empty() && !seen.insert(picture.file).second)
            continue;
        ++checked;
        QImage image;
        const std::string problem = checkPalettePicture(picture, image);
        if (problem.empty())
            continue;
        ++problems;
        std::cout << picture.label << ": " << problem << "\n";
    }
    std::cout << context.palette.CurrentPalette << ": " << checked << " pictures checked, "
              << (problems == 0 ? std::string("no problems") : std::to_string(problems) + " problems") << "\n";
    // One problem or more gives ExitFile.
    return problems == 0 ? ExitOk : ExitFile;
}

} // namespace tavelin

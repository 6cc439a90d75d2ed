#include "palette/paletteindex.h"

#include "model/binaryio.h"
#include "model/cp1252.h"
#include "model/filesystem.h"
#include "model/mapmodel.h"
#include "model/numbers.h"
#include "model/programinfo.h"
#include "palette/palettefolders.h"

#include <algorithm>
#include <fstream>
#include <optional>
#include <string_view>
#include <vector>

namespace tavelin {

namespace fs = std::filesystem;

namespace {

// The largest index file whose every byte can matter: the longest header and nine groups of
// 32767 path records. Anything after that is never read.
constexpr std::uintmax_t MaxIndexBytes =
    2u + 32767u + 2u + GroupCountMax * (2u + 32767u * std::uintmax_t(PathGraphicRecordBytes));

// The first maxBytes bytes of a file; false when it cannot be opened.
bool readFilePrefix(const fs::path& file, std::uintmax_t maxBytes, Bytes& out)
{
    out.clear();
    std::error_code ec;
    std::uintmax_t size = fs::file_size(file, ec);
    if (ec)
        return false;
    std::ifstream in(file, std::ios::binary);
    if (!in)
        return false;
    size = std::min(size, maxBytes);
    out.resize(std::size_t(size));
    in.read(reinterpret_cast<char*>(out.data()), std::streamsize(size));
    out.resize(std::size_t(in.gcount()));
    return true;
}

int roomOfGroup(int group)
{
    return isPathGroup(group) ? MaxPathTypes : MaxGraphicsPerGroup;
}

std::size_t recordBytesOfGroup(int group)
{
    return isPathGroup(group) ? PathGraphicRecordBytes : PaletteGraphicRecordBytes;
}

PaletteGraphic readPaletteGraphic(ByteReader& in)
{
    PaletteGraphic g;
    g.Description = in.readFixedText(DescriptionWidth);
    g.FileName = in.readFixedText(FileNameWidth);
    g.Height = in.readInteger();
    g.MoveMod = in.readInteger();
    g.ToHitMod = in.readInteger();
    g.AllowedFlips = in.readInteger();
    g.HexText = in.readFixedText(HexTextWidth);
    g.GameRules = in.readFixedText(GameRulesWidth);
    g.CF = in.readInteger();
    return g;
}

PathGraphic readPathGraphic(ByteReader& in)
{
    PathGraphic p;
    p.Description = in.readFixedText(DescriptionWidth);
    for (auto& file : p.SegmentFiles)
        file = in.readFixedText(FileNameWidth);
    p.Height = in.readInteger();
    p.MoveMod = in.readInteger();
    p.ToHitMod = in.readInteger();
    p.PathSpare = in.readInteger();
    p.HexText = in.readFixedText(HexTextWidth);
    p.GameRules = in.readFixedText(GameRulesWidth);
    p.CF = in.readInteger();
    return p;
}

void writePaletteGraphic(ByteWriter& out, const PaletteGraphic& g)
{
    out.writeFixedText(g.Description, DescriptionWidth);
    out.writeFixedText(g.FileName, FileNameWidth);
    out.writeInteger(g.Height);
    out.writeInteger(g.MoveMod);
    out.writeInteger(g.ToHitMod);
    out.writeInteger(g.AllowedFlips);
    out.writeFixedText(g.HexText, HexTextWidth);
    out.writeFixedText(g.GameRules, GameRulesWidth);
    out.writeInteger(g.CF);
}

void writePathGraphic(ByteWriter& out, const PathGraphic& p)
{
    out.writeFixedText(p.Description, DescriptionWidth);
    for (const auto& file : p.SegmentFiles)
        out.writeFixedText(file, FileNameWidth);
    out.writeInteger(p.Height);
    out.writeInteger(p.MoveMod);
    out.writeInteger(p.ToHitMod);
    out.writeInteger(p.PathSpare);
    out.writeFixedText(p.HexText, HexTextWidth);
    out.writeFixedText(p.GameRules, GameRulesWidth);
    out.writeInteger(p.CF);
}

// The first n characters of a text held in UTF-8 (each character is one byte of the file).
std::string leftCharacters(const std::string& utf8, std::size_t n)
{
    std::string raw = toCp1252(utf8);
    if (raw.size() > n)
        raw.resize(n);
    return fromCp1252(raw);
}

// The records of one group: numbers BaseCount + 1 to the stored count. Records beyond the
// tables' room are passed over; the count kept is what the tables can hold.
void readGroup(ByteReader& in, PaletteTables& tables, int group)
{
    const auto g = std::size_t(group);
    const int count = in.readInteger();
    const int room = roomOfGroup(group);
    tables.GroupCount[g] = std::clamp(count, 0, room);
    for (int n = std::max(1, tables.BaseCount[g] + 1); n <= count; ++n) {
        if (n > room) {
            in.skip(std::size_t(count - n + 1) * recordBytesOfGroup(group));
            break;
        }
        if (isPathGroup(group))
            tables.PathGraphics[g][n] = readPathGraphic(in);
        else
            tables.PaletteGraphics[g][n] = readPaletteGraphic(in);
    }
}

// Whether the file holds every count and record after the header, the records of numbers up to
// `base` of each group excepted (a base palette's). `in` stands after the header text.
bool hasEveryRecord(ByteReader in, const PaletteTables::GroupArray& base)
{
    in.readInteger();  // the total
    for (int g = 0; g < GroupCountMax; ++g) {
        const int count = in.readInteger();
        const int first = std::max(1, base[std::size_t(g)] + 1);
        if (count >= first)
            in.skip(std::size_t(count - first + 1) * recordBytesOfGroup(g));
    }
    return !in.pastEnd();
}

struct ReadContext {
    const fs::path& palettesFolder;
    const PaletteReadOptions& options;
    MessageSink& messages;
    // Lower-case names of the palettes being read, outermost first: a standard palette whose header
    // says it builds on itself is not read again inside its own read.
    std::vector<std::string> active;
};

PaletteReadStatus readPaletteIn(ReadContext& context, const std::string& name, PaletteTables& tables, MapModel& map);

// Reads a standard base palette and, unless IndexOnly, loads its pictures while CurrentPalette
// names it.
PaletteReadStatus readBasePalette(ReadContext& context, const char* baseName, const char* caption,
                                  PaletteTables& tables, MapModel& map)
{
    if (std::find(context.active.begin(), context.active.end(), lowerAscii(baseName)) != context.active.end())
        return PaletteReadStatus::Ok;
    const std::string previousName = tables.CurrentPalette;
    const PaletteReadStatus status = readPaletteIn(context, baseName, tables, map);
    if (status == PaletteReadStatus::Ok && !context.options.IndexOnly && context.options.loadGraphics) {
        tables.CurrentPalette = baseName;
        context.options.loadGraphics(caption);
    }
    tables.CurrentPalette = previousName;
    return status;
}

void setBase(PaletteTables& tables, int paletteType, int standardBase, const PaletteTables::GroupArray& base)
{
    tables.PaletteType = paletteType;
    tables.StandardBase = standardBase;
    tables.BaseCount = base;
}

PaletteReadStatus readPaletteIn(ReadContext& context, const std::string& name, PaletteTables& tables, MapModel& map)
{
    const std::string pathText = paletteIndexPathText(context.palettesFolder, name);

    // A name that would lead out of the palettes folder ("..", "a/b") is refused as it stands, so
    // that nobody goes looking for a file that was never asked for.
    if (!name.empty() && !isPaletteFolderName(name)) {
        context.messages.showMessage(MessageIcon::Information, "Palette Name Refused",
                                     refusedPaletteNameMessage(name) + TwoLineBreaks + "Please check and try again.");
        tables.CurrentPalette.clear();
        return PaletteReadStatus::Missing;
    }
    std::optional<fs::path> file;
    if (!name.empty())
        file = findPathNoCase(context.palettesFolder, name + "/" + PaletteIndexFileName);
    if (!file) {
        context.messages.showMessage(MessageIcon::Information, "No Such File",
                                     "The file " + pathText + " does not exist." + TwoLineBreaks +
                                         "Please check and try again.");
        tables.CurrentPalette.clear();
        return PaletteReadStatus::Missing;
    }

    Bytes bytes;
    readFilePrefix(*file, MaxIndexBytes, bytes);
    ByteReader in(bytes);

    const std::string header = in.readShortText();
    if (std::string_view(header).substr(0, 12) != PaletteHeaderStandalone) {
        context.messages.showMessage(MessageIcon::Information, "Wrong File Type",
                                     "The file " + pathText + " is not a Korvane Tavelin palette file." +
                                         TwoLineBreaks + "Left$(a$, 13) = " + leftCharacters(header, 13) +
                                         TwoLineBreaks + "Please check and try again.");
        return PaletteReadStatus::WrongType;
    }

    // A file that ends early is found before anything is read from it, the base palette's counts
    // as they are known (a base not read yet is judged once it has been, below).
    const PaletteTables::GroupArray none{};
    const auto damaged = [&] {
        context.messages.showMessage(MessageIcon::Warning, "Damaged Palette File",
                                     damagedPaletteMessage(pathText, bytes.size()) + TwoLineBreaks +
                                         "Please check and try again.");
        return PaletteReadStatus::Damaged;
    };
    {
        const bool onIntermediate = header.find("ADDONIntermed") != std::string::npos;
        const bool onBasic = !onIntermediate && header.find("ADDON") != std::string::npos;
        const PaletteTables::GroupArray& base =
            onIntermediate ? tables.IntermediateCount : onBasic ? tables.BasicCount : none;
        if ((base != none || (!onIntermediate && !onBasic)) && !hasEveryRecord(in, base))
            return damaged();
    }

    context.active.push_back(lowerAscii(name));
    // A palette built on a standard palette whose index file is not a palette cannot be read either:
    // its tables would hold whatever was there. (A missing base is reported and the palette's own
    // records are read.)
    PaletteReadStatus base = PaletteReadStatus::Ok;
    const auto readBase = [&](const char* baseName, const char* caption) {
        if (base == PaletteReadStatus::Ok &&
            readBasePalette(context, baseName, caption, tables, map) == PaletteReadStatus::WrongType)
            base = PaletteReadStatus::WrongType;
    };
    if (header.find("ADDONIntermed") != std::string::npos) {
        if (context.options.PreviousBase < 1) {
            setBase(tables, PaletteKind::Standalone, 0, none);
            readBase(BasicPaletteName, "Loading Basic Graphics...");
        }
        setBase(tables, PaletteKind::Standalone, 1, tables.BasicCount);
        if (context.options.PreviousBase != 2)
            readBase(IntermediatePaletteName, "Loading Intermediate Graphics...");
        setBase(tables, PaletteKind::BuildsOnIntermediate, 2, tables.IntermediateCount);
    } else if (header.find("ADDON") != std::string::npos) {
        if (tables.StandardBase < 1) {
            setBase(tables, PaletteKind::Standalone, 0, none);
            readBase(BasicPaletteName, "Loading Basic Graphics...");
        }
        setBase(tables, PaletteKind::BuildsOnBasic, 1, tables.BasicCount);
    } else {
        setBase(tables, PaletteKind::Standalone, 0, none);
    }
    context.active.pop_back();
    if (base != PaletteReadStatus::Ok)
        return base;
    // The version after the header's fixed part changes nothing.

    if (!hasEveryRecord(in, tables.BaseCount))
        return damaged();
    tables.PaletteTotal = in.readInteger();
    for (int g = 0; g < GroupCountMax; ++g)
        readGroup(in, tables, g);

    if (equalsNoCase(name, BasicPaletteName)) {
        tables.BasicCount = tables.GroupCount;
        tables.PaletteType = PaletteKind::Standalone;
        tables.StandardBase = 1;
    } else if (equalsNoCase(name, IntermediatePaletteName)) {
        tables.IntermediateCount = tables.GroupCount;
        tables.PaletteType = PaletteKind::BuildsOnBasic;
        tables.StandardBase = 2;
    }

    tables.computeLayerLimits();
    recreateLevelAndDepthTables(map, tables);
    tables.CurrentPalette = name;
    return PaletteReadStatus::Ok;
}

}  // namespace

std::string palettesFolderText(const fs::path& palettesFolder)
{
    std::string text = palettesFolder.string();
    if (!text.empty() && text.back() != '/')
        text += '/';
    return text;
}

bool isPaletteInstalled(const fs::path& palettesFolder, const std::string& name)
{
    return isPaletteFolderName(name) && findPathNoCase(palettesFolder, name + "/" + PaletteIndexFileName);
}

std::string missingPaletteNotice(const std::string& name, const std::string& drawnWith)
{
    return "palette " + printablePaletteName(name) + " is not installed; drawn with " + drawnWith;
}

std::string damagedPaletteMessage(const std::string& pathText, std::size_t size)
{
    return "The palette file " + pathText + " is damaged: it ends after " + std::to_string(size) + " bytes.";
}

std::string refusedPaletteNameMessage(std::string_view name)
{
    return "The palette name \"" + printablePaletteName(name) +
           "\" is refused: a palette is a folder directly in the Palettes folder, named without \"/\" or "
           "\"\\\", control characters or bytes that are not UTF-8, and other than \".\" or \"..\".";
}

std::string paletteIndexPathText(const fs::path& palettesFolder, std::string_view name)
{
    return palettesFolderText(palettesFolder) + std::string(name) + "/" + PaletteIndexFileName;
}

PaletteReadStatus readPalette(const fs::path& palettesFolder, const std::string& name, PaletteTables& tables,
                              MapModel& map, const PaletteReadOptions& options)
{
    SilentMessages silent;
    ReadContext context{palettesFolder, options, options.messages ? *options.messages : silent, {}};
    return readPaletteIn(context, name, tables, map);
}

Bytes encodePaletteIndex(const PaletteTables& tables)
{
    ByteWriter out;
    const char* header = PaletteHeaderStandalone;
    if (tables.PaletteType == PaletteKind::BuildsOnBasic)
        header = PaletteHeaderOnBasic;
    else if (tables.PaletteType == PaletteKind::BuildsOnIntermediate)
        header = PaletteHeaderOnIntermediate;
    out.writeShortText(std::string(header) + VersionTag());

    long long total = 0;
    for (int g = 0; g < GroupCountMax; ++g) {
        const auto i = std::size_t(g);
        total += (long long)(tables.GroupCount[i] - tables.BaseCount[i]) * (isPathGroup(g) ? PathConfigurations : 1);
    }
    out.writeInteger(toInteger(total));

    for (int g = 0; g < GroupCountMax; ++g) {
        const auto i = std::size_t(g);
        out.writeInteger(toInteger(tables.GroupCount[i]));
        for (int n = std::max(1, tables.BaseCount[i] + 1); n <= tables.GroupCount[i]; ++n) {
            if (isPathGroup(g))
                writePathGraphic(out, tables.PathGraphics[i][n]);
            else
                writePaletteGraphic(out, tables.PaletteGraphics[i][n]);
        }
    }
    return out.take();
}

std::string writePalette(const fs::path& palettesFolder, const std::string& name, const PaletteTables& tables)
{
    if (!isPaletteFolderName(name))
        return refusedPaletteNameMessage(name);

    // The palette folder is found ignoring case, so that a palette never ends up with two index
    // files of different spellings. A folder that is a link must lead to a palette of its own: never
    // out of the palettes folder, never to a standard palette under another name.
    fs::path folder;
    const PaletteFolderResult found = findPaletteFolder(palettesFolder, name, folder);
    std::error_code ec;
    if (found.error == PaletteFolderError::NotFound) {
        folder = palettesFolder / name;
        fs::create_directories(folder, ec);
        if (ec)
            return "cannot create the folder " + folder.string() + ": " + ec.message();
    } else if (!found.ok()) {
        return found.message;
    }
    const fs::path file = findFileNoCase(folder, PaletteIndexFileName).value_or(folder / PaletteIndexFileName);
    // An index file that is a link is written through only while it stays in the palette's folder.
    if (fs::is_symlink(fs::symlink_status(file, ec))) {
        const fs::path target = fs::weakly_canonical(file, ec);
        if (ec || target.parent_path() != fs::weakly_canonical(folder, ec))
            return "The file " + file.string() + " is a link out of the palette's folder.";
    }
    const Bytes bytes = encodePaletteIndex(tables);
    return writeFileAtomically(file, bytes);
}

StandardCountsResult readStandardPaletteCounts(const fs::path& palettesFolder, PaletteTables& tables, MapModel& map,
                                               MessageSink& messages)
{
    StandardCountsResult result;
    PaletteReadOptions options;
    options.IndexOnly = true;
    options.PreviousBase = 0;
    options.messages = &messages;

    struct Standard {
        const char* name;
        const char* title;
        bool* missing;
    };
    const Standard standards[] = {
        {BasicPaletteName, "Missing Basic Palette", &result.BasicMissing},
        {IntermediatePaletteName, "Missing Intermediate Palette", &result.IntermediateMissing},
    };
    for (const Standard& standard : standards) {
        if (!findPathNoCase(palettesFolder, std::string(standard.name) + "/" + PaletteIndexFileName)) {
            messages.showMessage(MessageIcon::Error, standard.title,
                                 "Palette " + paletteIndexPathText(palettesFolder, standard.name) + " not found");
            *standard.missing = true;
            continue;
        }
        // A standard palette whose index file is not a palette leaves the program without its counts.
        if (readPalette(palettesFolder, standard.name, tables, map, options) == PaletteReadStatus::WrongType)
            *standard.missing = true;
    }
    tables.PaletteType = PaletteKind::Standalone;
    tables.StandardBase = 0;
    return result;
}

}  // namespace tavelin

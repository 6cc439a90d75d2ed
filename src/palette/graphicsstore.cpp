/*
 * Holds the pictures a palette needs and fills them from the palette folder. LoadNewGraphics
 * resolves each graphic number above BaseCount to a file through one FolderCache, and holders of
 * the same file share one Decode. Holders whose file is not found get the missing-graphic picture.
 * Each holder with a file keeps its previous picture as a fallback in case the new file fails. In
 * lazy mode decoding waits for first use; otherwise every file is decoded during the load and
 * cache writing starts afterwards. Side edge lists, add-on pictures, program logos and the
 * background are read by their own methods.
 */
#include "palette/graphicsstore.h"

#include "palette/picturedecode.h"

#include "model/filesystem.h"
#include "model/mapmodel.h"
#include "model/numbers.h"
#include "platform/hexpicture.h"
#include "platform/imagefiles.h"
#include "platform/keycolour.h"
#include "platform/programpictures.h"

#include <algorithm>
#include <cstdlib>
#include <map>
#include <optional>
#include <tuple>

namespace tavelin {

namespace fs = std::filesystem;

namespace {

// Indexed by SideFamily's values (Cliff 0, Bank 1, Wall 2): the side loading loop stores into
// m_sides[f] with the same f.
constexpr std::array<const char*, 3> SideFolders = {"Sides/Cliffs", "Sides/Banks", "Sides/Walls"};

// Graphic groups and path groups in the order the pictures are loaded: Terrain, Water, Natural,
// Features, Paths, Details, Walls, Levels. Group 5 shares the Paths pictures and is never loaded.
constexpr std::array<int, 8> LoadOrder = {0, 1, 2, 3, 4, 6, 7, 8};

// Folder listings of one load, each read once: names are looked up ignoring case, an exact
// spelling winning over others and otherwise the first in name order, as everywhere else.
class FolderCache {
public:
    // The entry `name` of `folder`, or nothing.
    std::optional<fs::path> entry(const fs::path& folder, const std::string& name)
    {
        // Names that are not plain are refused before any folder listing is read.
        if (!isPlainName(name))
            return std::nullopt;
        // A folder is listed on its first request and reused for the rest of this cache's life,
        // which is one load.
        auto it = m_listings.find(folder);
        if (it == m_listings.end())
            it = m_listings.emplace(folder, list(folder)).first;
        const auto& names = it->second;
        // std::map order is byte order, so among other spellings uppercase sorts first. Example:
        // asking for "tree.gif" when only "Tree.gif" and "TREE.gif" exist returns "TREE.gif".
        if (const auto exact = names.find(name); exact != names.end())
            return folder / exact->first;
        for (const auto& [entryName, unused] : names)  // in name order
            if (equalsNoCase(entryName, name))
                return folder / entryName;
        return std::nullopt;
    }

    // A folder reached by '/'-separated plain names from `base`.
    std::optional<fs::path> folder(const fs::path& base, const std::string& relative)
    {
        // Walks one '/'-separated segment at a time, and each segment must name a directory.
        // Example: for "Sides/Cliffs" the first pass takes "Sides" (slash at 5) and the second
        // takes "Cliffs" (slash clamped to the size, 12). The start then becomes 13, which ends
        // the loop.
        fs::path current = base;
        std::size_t start = 0;
        while (start <= relative.size()) {
            // find returns npos for the last segment, and min turns that into the string's end.
            const std::size_t slash = std::min(relative.find('/', start), relative.size());
            const auto next = entry(current, relative.substr(start, slash - start));
            std::error_code ec;
            if (!next || !fs::is_directory(*next, ec))
                return std::nullopt;
            current = *next;
            start = slash + 1;
        }
        return current;
    }

    // A picture file `name` inside `relative` under `base`.
    std::optional<fs::path> file(const fs::path& base, const std::string& relative, const std::string& name)
    {
        const auto dir = folder(base, relative);
        if (!dir)
            return std::nullopt;
        const auto found = entry(*dir, name);
        // The entry must also pass fileExists, so a folder with the picture's name is not
        // returned.
        return found && fileExists(*found) ? found : std::nullopt;
    }

private:
    static std::map<std::string, bool> list(const fs::path& folder)
    {
        std::map<std::string, bool> names;
        std::error_code ec;
        // A listing error ends the iteration quietly, keeping whatever names were read so far. An
        // unreadable folder lists as empty.
        for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
            names.emplace(it->path().filename().string(), true);
        return names;
    }

    // Keyed by full folder path. The bool values only make the inner map a sorted set of names.
    std::map<fs::path, std::map<std::string, bool>> m_listings;
};

}  // namespace

QImage storePicture(QImage decoded)
{
    return keyColourToAlpha(std::move(decoded));
}

QImage builtInMissingPicture()
{
    QImage picture(HexPictureSize, HexPictureSize, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < HexPictureSize; ++y) {
        auto* line = reinterpret_cast<QRgb*>(picture.scanLine(y));
        for (int x = 0; x < HexPictureSize; ++x) {
            if (!isInsideHexPicture(x, y)) {
                // Zero is fully transparent in premultiplied form.
                line[x] = 0;
                continue;
            }
            // A cross of two diagonals through the centre, 9 pixels wide, symmetric under mirroring.
            const int dx = std::abs(x - HexPictureCentre), dy = std::abs(y - HexPictureCentre);
            // |dx - dy| <= 4 covers nine diagonal offsets, and dx <= 80 limits each arm. Example:
            // offset (10, 14) is red, while (10, 15) is grey.
            const bool cross = std::abs(dx - dy) <= 4 && dx <= 80;
            line[x] = cross ? qRgb(200, 30, 30) : qRgb(205, 205, 205);
        }
    }
    return picture;
}

GraphicsStore::GraphicsStore(fs::path programFolder) : m_programFolder(std::move(programFolder))
{
    // Every group starts with element 0, so picture(g, 0) finds a holder even before the first
    // load.
    for (auto& holders : m_holders)
        holders.resize(1);
    loadProgramPictures();
}

GraphicsStore::~GraphicsStore()
{
    // The background decoder is stopped before the cache writers are joined.
    stopBackground();
    std::lock_guard lock(m_cacheWritersMutex);
    m_cacheWriters.clear();  // joins them
}

void GraphicsStore::loadProgramPictures()
{
    auto load = [this](const char* relative) {
        // The name is looked up ignoring case; if the file is missing or fails to decode, the
        // result is a null image.
        const auto file = findPathNoCase(m_programFolder, relative);
        if (!file)
            return QImage();
        PictureReadResult read = readPicture(*file);
        return read.status == PictureReadStatus::Ok ? storePicture(std::move(read.image)) : QImage();
    };
    m_largeLogo = load(LargeLogoFile);
    m_smallLogo = load(SmallLogoFile);
    m_wallButton = load(WallButtonFile);
}

void GraphicsStore::refreshMissingPicture()
{
    // Cleared first, so an "na.gif" removed since the last load falls back to the built-in
    // picture. Unlike the logos, the file is read with the MaxPalettePictureSide limit.
    m_missing = QImage();
    if (const auto file = findFileNoCase(m_programFolder, MissingGraphicFile)) {
        PictureReadResult read = readPicture(*file, MaxPalettePictureSide);
        if (read.status == PictureReadStatus::Ok)
            m_missing = storePicture(std::move(read.image));
    }
    if (m_missing.isNull())
        m_missing = builtInMissingPicture();
}

const QImage& GraphicsStore::missingPicture() const
{
    static const QImage builtIn = builtInMissingPicture();
    // Before the first load m_missing is still null, because the constructor does not refresh it,
    // so the static built-in picture is returned.
    return m_missing.isNull() ? builtIn : m_missing;
}

void GraphicsStore::endHoldersAtPalette(const PaletteTables& tables)
{
    // The background decoder owns its list of files and never touches the holders.
    for (int g : LoadOrder) {
        const auto gi = std::size_t(g);
        if (isPathGroup(g) && tables.GroupCount[gi] == 0)
            continue;
        // Size LayerLimit + 1 keeps indices 0..LayerLimit. A negative limit leaves only element 0.
        // Example: a LayerLimit of 40 gives 41 holders, and holders above 40 from a larger palette
        // are dropped.
        m_holders[gi].resize(std::size_t(std::max(0, tables.LayerLimit[gi])) + 1);
    }
}

GraphicsLoadReport GraphicsStore::LoadNewGraphics(const std::string& caption, PaletteTables& tables,
                                                  const GraphicsProgress& progress)
{
    // The background decoder must be stopped before holders are replaced.
    stopBackground();
    GraphicsLoadReport result;
    refreshMissingPicture();

    FolderCache folders;
    // Without a palette folder every holder ends up in missingHolders.
    const std::optional<fs::path> paletteFolder = folders.folder(palettesFolder(), tables.CurrentPalette);

    // Which file each holder gets; holders of the same file share one decode.
    std::map<fs::path, std::shared_ptr<Decode>> decodeOf;
    std::vector<std::tuple<int, int, std::shared_ptr<Decode>>> filed;
    std::vector<std::pair<int, int>> missingHolders;
    auto addHolder = [&](int group, int number, const std::string& folder, const std::string& name) {
        // Trailing spaces in a table's file name are dropped before lookup.
        const auto file = paletteFolder ? folders.file(*paletteFolder, folder, trimmedRight(name)) : std::nullopt;
        if (!file) {
            missingHolders.emplace_back(group, number);
            return;
        }
        // Keyed by the resolved path, so names differing only in case that find the same entry
        // share one Decode.
        auto& decode = decodeOf[*file];
        if (!decode)
            decode = std::make_shared<Decode>(*file);
        filed.emplace_back(group, number, decode);
    };

    tables.UseSpan = 0;
    for (int g : LoadOrder) {
        const auto gi = std::size_t(g);
        const std::string folder = GroupFolders[gi];
        if (isPathGroup(g)) {
            // An empty path group leaves its holders as the previous palette left them.
            if (tables.GroupCount[gi] == 0)
                continue;
            // Path types above BaseCount, capped at MaxPathTypes, each fill PathConfigurations
            // slots placed by pathSlot.
            for (int p = std::max(1, tables.BaseCount[gi] + 1); p <= std::min(tables.GroupCount[gi], MaxPathTypes); ++p)
                for (int k = 0; k < PathConfigurations; ++k)
                    addHolder(g, pathSlot(p, k), folder, tables.PathGraphics[gi][p].SegmentFiles[std::size_t(k)]);
            tables.LayerLimit[gi] = tables.GroupCount[gi] * PathConfigurations;
        } else {
            // Only numbers above BaseCount are loaded, so a base palette's holders 1..BaseCount
            // stay. Example: BaseCount 30 and GroupCount 45 load numbers 31..45.
            for (int n = std::max(1, tables.BaseCount[gi] + 1);
                 n <= std::min(tables.GroupCount[gi], MaxGraphicsPerGroup); ++n)
                addHolder(g, n, folder, tables.PaletteGraphics[gi][n].FileName);
            tables.LayerLimit[gi] = tables.GroupCount[gi];
        }
        // UseSpan is the largest LayerLimit among the groups loaded, plus 10. Example: a largest
        // limit of 40 gives 50. Skipped empty path groups add nothing.
        tables.UseSpan = std::max(tables.UseSpan, tables.LayerLimit[gi]);
    }
    tables.UseSpan += 10;

    // The cache is attached only with a cache folder, a found palette folder and at least one
    // found file. Decodes are listed in path order.
    if (m_cacheFolder && paletteFolder && !decodeOf.empty()) {
        std::vector<std::shared_ptr<Decode>> decodes;
        for (const auto& [file, decode] : decodeOf)
            decodes.push_back(decode);
        attachCache(*paletteFolder, decodes);
    }

    // The side edge lists come from the base palette when this one builds on it; they are few and
    // every redraw needs them, so they are decoded now.
    const bool keepSides = sideCount(SideFamily::Cliff) == 6 && tables.PaletteType != PaletteKind::Standalone;
    if (!keepSides) {
        for (auto& family : m_sides)
            family.fill(QImage());
        std::vector<Job> jobs;
        std::map<fs::path, std::size_t> jobOf;
        for (int f = 0; f < 3; ++f) {
            for (int side = 1; side <= 6; ++side) {
                const auto file = paletteFolder ? folders.file(*paletteFolder, SideFolders[std::size_t(f)],
                                                               std::to_string(side) + ".gif")
                                                : std::nullopt;
                if (!file)
                    continue;
                // One file used for several sides is decoded once, and job.sides lists every
                // family and side it fills.
                auto [it, added] = jobOf.emplace(*file, jobs.size());
                if (added)
                    jobs.push_back(Job{*file, {}, {}, PictureReadStatus::Missing, QImage()});
                jobs[it->second].sides.emplace_back(f, side);
            }
        }
        // Passed an empty caption, a total of 0 and no progress callback.
        decodeJobs(jobs, {}, 0, {});
        for (const Job& job : jobs)
            if (job.status == PictureReadStatus::Ok)
                for (const auto& [family, side] : job.sides)
                    m_sides[std::size_t(family)][std::size_t(side)] = job.picture;
    }

    auto holder = [this](int group, int number) -> Holder& {
        auto& holders = m_holders[std::size_t(group)];
        // Grows the group's array on demand. endHoldersAtPalette later cuts it back to LayerLimit.
        if (int(holders.size()) <= number)
            holders.resize(std::size_t(number) + 1);
        return holders[std::size_t(number)];
    };
    for (const auto& [group, number] : missingHolders)
        holder(group, number) = Holder{m_missing, nullptr, nullptr};
    m_missingHolders = int(missingHolders.size());
    result.missing = m_missingHolders;
    for (auto& [group, number, decode] : filed) {
        Holder& h = holder(group, number);
        // What the holder had stays for the case that the new file does not decode: as a picture
        // when it is decoded already, otherwise as its own file (without a fallback of its own, so
        // that palette switches cannot pile up old pictures).
        std::shared_ptr<const Holder> previous;
        // An empty holder has nothing to keep, so previous stays nullptr.
        if (!h.decode)
            previous = h.image.isNull() ? nullptr : std::make_shared<const Holder>(Holder{h.image, nullptr, nullptr});
        else if (h.decode->decoded())
            previous = std::make_shared<const Holder>(Holder{h.resolve(), nullptr, nullptr});
        else
            previous = std::make_shared<const Holder>(Holder{QImage(), h.decode, nullptr});
        // The holder's own image stays null until its Decode runs.
        h = Holder{QImage(), decode, std::move(previous)};
    }

    // Runs before the lazy return, so both modes end every array at the same place.
    endHoldersAtPalette(tables);

    // Counts holders, not files.
    const int total = int(missingHolders.size() + filed.size());
    const bool report = !caption.empty() && progress;
    // In lazy mode, progress jumps straight to the total, nothing is counted as undecodable, and
    // no cache writing is started.
    if (m_lazy) {
        // Only the files were found: the pictures are decoded when first drawn.
        result.pictures = int(filed.size());
        if (report)
            progress(caption, total, total);
        return result;
    }

    // Decode now, on every core, reporting progress by holder.
    if (report && !missingHolders.empty())
        progress(caption, int(missingHolders.size()), total);
    std::vector<std::shared_ptr<Decode>> decodes;
    std::map<Decode*, int> holdersOf;
    for (const auto& [group, number, decode] : filed)
        if (holdersOf[decode.get()]++ == 0)
            decodes.push_back(decode);
    int done = int(missingHolders.size());
    decodeAllOf(decodes, [&](int i) {
        // i indexes decodes, and each finished Decode advances progress by all its holders.
        // Example: with 2 missing holders, a file shared by 3 holders moves done from 2 to 5.
        done += holdersOf[decodes[std::size_t(i)].get()];
        if (report)
            progress(caption, done, total);
    });
    // Counted per holder, so a shared file that fails adds one to undecodable for each holder
    // using it.
    for (const auto& [group, number, decode] : filed) {
        if (decode->status == PictureReadStatus::Ok)
            ++result.pictures;
        else
            ++result.undecodable;  // the holder keeps what it had
    }
    writeCachesInBackground();
    return result;
}

std::function<void(const std::string&)> GraphicsStore::graphicsLoader(PaletteTables& tables, GraphicsProgress progress)
{
    // The returned function holds this store and tables by reference, so it must not outlive
    // either. The load report is discarded.
    return [this, &tables, progress = std::move(progress)](const std::string& caption) {
        LoadNewGraphics(caption, tables, progress);
    };
}

const QImage* GraphicsStore::picture(int group, int number) const
{
    // Number 0 is valid here, because element 0 always exists.
    if (group < 0 || group >= GroupCountMax || number < 0)
        return nullptr;
    const auto& holders = m_holders[std::size_t(group)];
    return number < int(holders.size()) ? &holders[std::size_t(number)].resolve() : nullptr;
}

const QImage* GraphicsStore::halfResolutionPicture(int group, int number) const
{
    // Element 0 never has a half-resolution picture.
    if (group < 0 || group >= GroupCountMax || number <= 0)
        return nullptr;
    const auto& holders = m_holders[std::size_t(group)];
    if (number >= int(holders.size()))
        return nullptr;
    // Only for a holder showing its own file's picture, not a missing or undecodable one's
    // stand-in: a picture not decoded yet has no half unless its file decodes.
    const Holder& holder = holders[std::size_t(number)];
    // No decode means a missing holder. A decoded holder whose resolved picture is not the
    // decode's own is showing its fallback. A holder not decoded yet goes on to half().
    if (!holder.decode || (holder.decode->decoded() && &holder.resolve() != &holder.decode->picture))
        return nullptr;
    const QImage& half = holder.decode->half();
    return half.isNull() ? nullptr : &half;
}

int GraphicsStore::lastHolder(int group) const
{
    if (group < 0 || group >= GroupCountMax)
        return 0;
    // An unknown group gives 0, the same as a group with only element 0.
    return int(m_holders[std::size_t(group)].size()) - 1;
}

const QImage& GraphicsStore::sidePicture(SideFamily family, int side) const
{
    static const QImage none;
    if (side < 1 || side > 6)
        return none;
    // Slot 0 of each family is unused, so side numbers index the array directly.
    return m_sides[std::size_t(family)][std::size_t(side)];
}

int GraphicsStore::sideCount(SideFamily family) const
{
    const auto& list = m_sides[std::size_t(family)];
    // Counting starts at slot 1, which skips the unused slot 0.
    return int(std::count_if(list.begin() + 1, list.end(), [](const QImage& p) { return !p.isNull(); }));
}

bool GraphicsStore::loadAddOnPicture(int number, const fs::path& file)
{
    if (number < 1 || number > MaxAddOns)
        return false;
    PictureReadResult read = readPicture(file);
    // A failed read stores a null picture, so the add-on's old picture does not remain.
    setAddOnPicture(number, read.status == PictureReadStatus::Ok ? storePicture(std::move(read.image)) : QImage());
    return read.status == PictureReadStatus::Ok;
}

bool GraphicsStore::loadAddOnPictureNamed(int number, const std::string& fileName)
{
    const auto file = findFileNoCase(m_programFolder / AddOnsFolder, trimmed(fileName));
    // A name not found in "Add-Ons" also clears the slot.
    if (!file) {
        setAddOnPicture(number, QImage());
        return false;
    }
    return loadAddOnPicture(number, *file);
}

void GraphicsStore::setAddOnPicture(int number, QImage picture)
{
    if (number < 1 || number > MaxAddOns)
        return;
    // Growing fills the gaps with null images. Example: setting add-on 5 on an empty list makes
    // five slots, and addOnPicture gives nullptr for 1..4.
    if (int(m_addOns.size()) < number)
        m_addOns.resize(std::size_t(number));
    m_addOns[std::size_t(number) - 1] = std::move(picture);
}

void GraphicsStore::removeAddOnPicture(int number)
{
    // Numbers out of range are ignored.
    if (number >= 1 && number <= int(m_addOns.size()))
        m_addOns.erase(m_addOns.begin() + (number - 1));
}

void GraphicsStore::loadAddOnPictures(const MapModel& map)
{
    // Cleared first, so the list ends up exactly as long as the map's add-on list.
    m_addOns.clear();
    for (int i = 1; i <= map.addOnCount(); ++i)
        loadAddOnPictureNamed(i, map.AddOns[std::size_t(i) - 1].record.FileName);
}

const QImage* GraphicsStore::addOnPicture(int number) const
{
    if (number < 1 || number > int(m_addOns.size()) || m_addOns[std::size_t(number) - 1].isNull())
        return nullptr;
    return &m_addOns[std::size_t(number) - 1];
}

bool GraphicsStore::loadBackground(const std::string& fileName)
{
    // Cleared first, so a failed load leaves no old background.
    m_background = QImage();
    const auto file = findFileNoCase(m_programFolder / BackgroundsFolder, trimmed(fileName));
    if (!file)
        return false;
    const PictureReadResult read = readPicture(*file);
    if (read.status != PictureReadStatus::Ok)
        return false;
    // A background has no key colour: every pixel is drawn.
    m_background = read.image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    return true;
}

PaletteReadStatus readPaletteWithGraphics(const std::string& name, PaletteTables& tables, MapModel& map,
                                          GraphicsStore& store, PaletteReadOptions options, const std::string& caption,
                                          const GraphicsProgress& progress)
{
    // The hook is set only when graphics are wanted, so that base palettes read on the way load
    // their pictures first.
    if (!options.IndexOnly)
        options.loadGraphics = store.graphicsLoader(tables, progress);
    const PaletteReadStatus status = readPalette(store.palettesFolder(), name, tables, map, options);
    // The named palette's own pictures load last and only on success, above the base palette's
    // BaseCount.
    if (status == PaletteReadStatus::Ok && !options.IndexOnly)
        store.LoadNewGraphics(caption, tables, progress);
    return status;
}

}  // namespace tavelin

#include "palette/palettefolders.h"

#include "model/filesystem.h"
#include "model/numbers.h"
#include "palette/paletteindex.h"

#include <algorithm>
#include <optional>

namespace tavelin {

namespace fs = std::filesystem;

namespace {

PaletteFolderResult failure(int error, std::string message)
{
    return {error, std::move(message)};
}

// The entry of the palettes folder named name in any case; the exact spelling wins. Links are
// returned as links.
std::optional<fs::path> findPaletteEntry(const fs::path& palettesFolder, std::string_view name)
{
    std::error_code ec;
    std::optional<fs::path> found;
    for (fs::directory_iterator it(palettesFolder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string entry = it->path().filename().string();
        if (entry == name)
            return it->path();
        if (equalsNoCase(entry, name) && (!found || entry < found->filename().string()))
            found = it->path();
    }
    return found;
}

bool isLink(const fs::path& path)
{
    std::error_code ec;
    return fs::is_symlink(fs::symlink_status(path, ec));
}

// True when the path, its links resolved, lies strictly inside the folder.
bool resolvesInside(const fs::path& path, const fs::path& folder)
{
    std::error_code ec;
    const fs::path target = fs::weakly_canonical(path, ec);
    if (ec)
        return false;
    const fs::path base = fs::weakly_canonical(folder, ec);
    if (ec)
        return false;
    const fs::path relative = target.lexically_relative(base);
    if (relative.empty() || relative == ".")
        return false;
    return *relative.begin() != "..";
}

PaletteFolderResult checkName(std::string_view name)
{
    if (!isPaletteFolderName(name))
        return failure(PaletteFolderError::BadName, "\"" + std::string(name) + "\" is not a palette name.");
    return {};
}

// Copies the tree below source into the existing folder destination without following links.
PaletteFolderResult copyTree(const fs::path& source, const fs::path& destination)
{
    std::error_code ec;
    fs::recursive_directory_iterator it(source, fs::directory_options::none, ec);
    for (const fs::recursive_directory_iterator end; !ec && it != end; it.increment(ec)) {
        const fs::path relative = it->path().lexically_relative(source);
        const fs::path target = destination / relative;
        const fs::file_status status = it->symlink_status(ec);
        if (ec)
            break;
        if (fs::is_symlink(status))
            fs::copy_symlink(it->path(), target, ec);
        else if (fs::is_directory(status))
            fs::create_directory(target, ec);
        else if (fs::is_regular_file(status))
            fs::copy_file(it->path(), target, fs::copy_options::none, ec);
        // Devices, pipes and sockets are no part of a palette and are left out.
        if (ec)
            return failure(PaletteFolderError::Failed,
                           "Cannot copy " + it->path().string() + " to " + target.string() + ": " + ec.message());
    }
    if (ec)
        return failure(PaletteFolderError::Failed, "Cannot copy " + source.string() + ": " + ec.message());
    return {};
}

bool lessByName(const std::string& a, const std::string& b)
{
    const std::string la = lowerAscii(a), lb = lowerAscii(b);
    return la != lb ? la < lb : a < b;
}

std::vector<std::string> customPaletteNames(const fs::path& palettesFolder)
{
    std::vector<std::string> names;
    std::error_code ec;
    for (fs::directory_iterator it(palettesFolder, ec), end; !ec && it != end; it.increment(ec)) {
        std::error_code typeError;
        if (!it->is_directory(typeError))
            continue;
        const std::string name = it->path().filename().string();
        if (name == "." || name == ".." || isStandardPaletteName(name))
            continue;
        names.push_back(name);
    }
    // The file system lists folders in no useful order; sorted by name the list is stable.
    std::sort(names.begin(), names.end(), lessByName);
    return names;
}

}  // namespace

bool isPaletteFolderName(std::string_view name)
{
    return isPlainName(name);
}

bool isStandardPaletteName(std::string_view name)
{
    return equalsNoCase(name, BasicPaletteName) || equalsNoCase(name, IntermediatePaletteName) ||
           equalsNoCase(name, AdvancedPaletteName);
}

PaletteFolderResult copyPalette(const fs::path& palettesFolder, std::string_view from, std::string_view to)
{
    if (auto bad = checkName(from); !bad.ok())
        return bad;
    if (auto bad = checkName(to); !bad.ok())
        return bad;

    const std::optional<fs::path> source = findPaletteEntry(palettesFolder, from);
    std::error_code ec;
    if (!source || !fs::is_directory(*source, ec))
        return failure(PaletteFolderError::NotFound, "The palette " + std::string(from) + " does not exist.");
    if (findPaletteEntry(palettesFolder, to))
        return failure(PaletteFolderError::AlreadyExists, "The palette " + std::string(to) + " already exists.");

    fs::path tree = *source;
    if (isLink(*source)) {
        if (!resolvesInside(*source, palettesFolder))
            return failure(PaletteFolderError::OutsideLink,
                           "The palette " + std::string(from) + " is a link out of the palettes folder.");
        tree = fs::canonical(*source, ec);
        if (ec)
            return failure(PaletteFolderError::Failed, "Cannot read " + source->string() + ": " + ec.message());
    }

    const fs::path destination = palettesFolder / std::string(to);
    if (!fs::create_directory(destination, ec) || ec)
        return failure(PaletteFolderError::Failed,
                       "Cannot create " + destination.string() + (ec ? ": " + ec.message() : std::string()));
    PaletteFolderResult result = copyTree(tree, destination);
    if (!result.ok()) {
        // The destination did not exist before the copy: what was made of it goes again.
        std::error_code ignored;
        fs::remove_all(destination, ignored);
    }
    return result;
}

PaletteFolderResult deletePalette(const fs::path& palettesFolder, std::string_view name)
{
    if (auto bad = checkName(name); !bad.ok())
        return bad;
    const std::optional<fs::path> folder = findPaletteEntry(palettesFolder, name);
    if (!folder)
        return failure(PaletteFolderError::NotFound, "The palette " + std::string(name) + " does not exist.");

    std::error_code ec;
    if (isLink(*folder)) {
        if (!resolvesInside(*folder, palettesFolder))
            return failure(PaletteFolderError::OutsideLink,
                           "The palette " + std::string(name) + " is a link out of the palettes folder.");
        // Only the link goes; the folder it points to stays.
        fs::remove(*folder, ec);
    } else if (fs::is_directory(fs::symlink_status(*folder, ec))) {
        // remove_all never follows the links inside the tree: it removes the links themselves.
        fs::remove_all(*folder, ec);
    } else {
        return failure(PaletteFolderError::NotFound, "The palette " + std::string(name) + " does not exist.");
    }
    if (ec)
        return failure(PaletteFolderError::Failed, "Cannot delete " + folder->string() + ": " + ec.message());
    return {};
}

PaletteFolderResult findPaletteFolder(const fs::path& palettesFolder, std::string_view name, fs::path& folder)
{
    if (auto bad = checkName(name); !bad.ok())
        return bad;
    const std::optional<fs::path> entry = findPaletteEntry(palettesFolder, name);
    std::error_code ec;
    if (!entry || !fs::is_directory(*entry, ec))
        return failure(PaletteFolderError::NotFound, "The palette " + std::string(name) + " does not exist.");
    folder = *entry;
    if (isLink(*entry)) {
        if (!resolvesInside(*entry, palettesFolder))
            return failure(PaletteFolderError::OutsideLink,
                           "The palette " + std::string(name) + " is a link out of the palettes folder.");
        folder = fs::canonical(*entry, ec);
        if (ec)
            return failure(PaletteFolderError::Failed, "Cannot read " + entry->string() + ": " + ec.message());
    }
    return {};
}

std::vector<std::string> listPalettes(const fs::path& palettesFolder)
{
    std::vector<std::string> list{StandardPalettesHeader};
    for (const char* standard : {BasicPaletteName, IntermediatePaletteName, AdvancedPaletteName}) {
        if (findPathNoCase(palettesFolder, std::string(standard) + "/palette.pal"))
            list.push_back(standard);
    }
    list.push_back(CustomPalettesHeader);
    for (std::string& name : customPaletteNames(palettesFolder))
        list.push_back(std::move(name));
    return list;
}

std::vector<std::string> listCustomPalettes(const fs::path& palettesFolder)
{
    std::vector<std::string> list{CustomPalettesHeader};
    for (std::string& name : customPaletteNames(palettesFolder))
        list.push_back(std::move(name));
    return list;
}

}  // namespace tavelin

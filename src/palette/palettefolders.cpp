/*
 * Manages the palette folders inside a palettes folder: it checks names, finds a palette by name
 * ignoring case, lists standard and custom palettes, copies a palette to a new name and deletes
 * one. Copies and deletes pass through hidden work folders beside the palettes, whose names start
 * with a reserved prefix. A copy is built whole inside one and then renamed into place; a delete
 * renames the palette into one and then removes it. Each copy and delete first clears work folders
 * left by interrupted runs. A symbolic link is checked against the palettes folder before it is
 * followed, and delete and find refuse links to standard palettes.
 */
#include "palette/palettefolders.h"

#include "model/filesystem.h"
#include "model/numbers.h"
#include "model/scratchfolder.h"
#include "palette/paletteindex.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <cstring>
#include <optional>

namespace tavelin {

namespace fs = std::filesystem;

namespace {

// Builds a failed result with an empty notice.
PaletteFolderResult failure(int error, std::string message)
{
    return {error, std::move(message), {}};
}

// The entry of the palettes folder named name in any case; the exact spelling wins. Links are
// returned as links.
std::optional<fs::path> findPaletteEntry(const fs::path& palettesFolder, std::string_view name)
{
    std::error_code ec;
    std::optional<fs::path> found;
    // An error on opening or stepping the directory ends the scan quietly, and what was found so
    // far is returned.
    for (fs::directory_iterator it(palettesFolder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string entry = it->path().filename().string();
        // An exact match returns at once. Among matches that differ only in case, the smallest
        // spelling byte-wise is kept: asked for "basic", "BASIC" wins over "Basic" because
        // upper-case letters sort first.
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
    // symlink_status does not follow the link. On an error the status is not a link, so the answer
    // is false.
    return fs::is_symlink(fs::symlink_status(path, ec));
}

// Hidden work folders beside the palettes: a copy being made, a palette being deleted.
constexpr std::string_view WorkPrefix = ".korvane-";
// Both prefixes start with WorkPrefix, so isPaletteFolderName refuses either one as a palette
// name.
constexpr const char* CopyPrefix = ".korvane-copy-";
constexpr const char* DeletePrefix = ".korvane-delete-";
// The palette's own folder inside a work folder.
constexpr const char* StagedName = "palette";

// True when the path, its links resolved, lies strictly inside the folder.
bool resolvesInside(const fs::path& path, const fs::path& folder)
{
    std::error_code ec;
    // weakly_canonical resolves the links in the existing part of each path, so a link is judged
    // by where it lands.
    const fs::path target = fs::weakly_canonical(path, ec);
    if (ec)
        return false;
    const fs::path base = fs::weakly_canonical(folder, ec);
    if (ec)
        return false;
    const fs::path relative = target.lexically_relative(base);
    // The folder itself does not count as inside it.
    if (relative.empty() || relative == ".")
        return false;
    // A first element of ".." means the target climbs out, as with a relative path of
    // "../other/x".
    return *relative.begin() != "..";
}

// A link's real folder when it is a palette folder: a folder directly in the palettes folder.
std::optional<fs::path> linkedPaletteFolder(const fs::path& link, const fs::path& palettesFolder)
{
    std::error_code ec;
    // canonical needs the target to exist, and it resolves every link on the way.
    const fs::path target = fs::canonical(link, ec);
    if (ec || !fs::is_directory(target, ec))
        return std::nullopt;
    const fs::path base = fs::canonical(palettesFolder, ec);
    // Only a folder whose parent is exactly the palettes folder counts. A folder one level deeper
    // is refused.
    if (ec || target.parent_path() != base)
        return std::nullopt;
    return target;
}

PaletteFolderResult checkName(std::string_view name)
{
    if (!isPaletteFolderName(name))
        return failure(PaletteFolderError::BadName, refusedPaletteNameMessage(name));
    // A default result, with no error, means the name is accepted.
    return {};
}

// Whether the bytes are valid UTF-8 (shortest forms, no surrogates, at most U+10FFFF).
bool isValidUtf8(std::string_view text)
{
    std::size_t i = 0;
    while (i < text.size()) {
        const auto c = static_cast<unsigned char>(text[i]);
        int length = 0;
        char32_t code = 0;
        // ASCII bytes stand alone. Any other lead byte fixes the length of the sequence and the
        // bits it carries.
        if (c < 0x80) {
            ++i;
            continue;
        }
        // 0xC0 and 0xC1 are left out because they could only start overlong two-byte forms. A lead
        // byte of 0xF5 or above could only encode values past U+10FFFF.
        if (c >= 0xC2 && c <= 0xDF) {
            length = 2;
            code = c & 0x1F;
        } else if (c >= 0xE0 && c <= 0xEF) {
            length = 3;
            code = c & 0x0F;
        } else if (c >= 0xF0 && c <= 0xF4) {
            length = 4;
            code = c & 0x07;
        } else {
            return false;
        }
        // A sequence cut off by the end of the text is invalid.
        if (i + std::size_t(length) > text.size())
            return false;
        for (int k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(text[i + std::size_t(k)]);
            if ((next & 0xC0) != 0x80)
                return false;
            // Each continuation byte adds six bits: E2 82 AC gives 2 << 12 | 2 << 6 | 0x2C =
            // 0x20AC.
            code = (code << 6) | (next & 0x3F);
        }
        // Refuses overlong three- and four-byte forms and UTF-16 surrogates. Overlong two-byte
        // forms were already shut out by the lead-byte range.
        if ((length == 3 && code < 0x800) || (length == 4 && (code < 0x10000 || code > 0x10FFFF)) ||
            (code >= 0xD800 && code <= 0xDFFF))
            return false;
        i += std::size_t(length);
    }
    return true;
}

PaletteFolderResult standardLink(std::string_view name)
{
    return failure(PaletteFolderError::StandardLink,
                   "The palette " + std::string(name) +
                       " is a link to a standard palette (Basic, Intermediate and Advanced cannot be changed).");
}

// Copies the tree below source into the existing folder destination without following links.
PaletteFolderResult copyTree(const fs::path& source, const fs::path& destination)
{
    std::error_code ec;
    // Without follow_directory_symlink, the walk never descends through a linked folder.
    fs::recursive_directory_iterator it(source, fs::directory_options::none, ec);
    for (const fs::recursive_directory_iterator end; !ec && it != end; it.increment(ec)) {
        const fs::path relative = it->path().lexically_relative(source);
        const fs::path target = destination / relative;
        // symlink_status of the entry describes the link itself, so a link to a folder is copied
        // as a link and its contents are not visited.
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
    // Reached with an error only when opening or stepping the iterator failed, or when a status
    // could not be read.
    if (ec)
        return failure(PaletteFolderError::Failed, "Cannot copy " + source.string() + ": " + ec.message());
    return {};
}

bool lessByName(const std::string& a, const std::string& b)
{
    const std::string la = lowerAscii(a), lb = lowerAscii(b);
    // Orders names by lower-case ASCII first, then by their exact bytes: "alpha" comes before
    // "Beta", and "ALPHA" before "alpha".
    return la != lb ? la < lb : a < b;
}

std::vector<std::string> customPaletteNames(const fs::path& palettesFolder)
{
    std::vector<std::string> names;
    std::error_code ec;
    for (fs::directory_iterator it(palettesFolder, ec), end; !ec && it != end; it.increment(ec)) {
        std::error_code typeError;
        // is_directory follows links, so a link to a folder is listed as a palette. Entries whose
        // type cannot be read are skipped.
        if (!it->is_directory(typeError))
            continue;
        const std::string name = it->path().filename().string();
        // Work folders of copies and deletes, and folders no palette can be named after.
        if (!isPaletteFolderName(name) || isStandardPaletteName(name))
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
    // The work prefix is compared ignoring case, so every spelling of it is refused.
    if (!isPlainName(name) || !isValidUtf8(name) || equalsNoCase(name.substr(0, WorkPrefix.size()), WorkPrefix))
        return false;
    return std::none_of(name.begin(), name.end(), [](char c) {
        const auto u = static_cast<unsigned char>(c);
        // Bytes below 0x20 and DEL are control characters. Bytes from 0x80 up have already been
        // judged by the UTF-8 check.
        return u < 0x20 || u == 0x7F;
    });
}

std::string printablePaletteName(std::string_view name)
{
    // Validity is judged for the whole name. One bad sequence makes every byte from 0x80 up appear
    // escaped, not only the bad ones.
    const bool utf8 = isValidUtf8(name);
    std::string shown;
    for (const char c : name) {
        const auto u = static_cast<unsigned char>(c);
        if (u < 0x20 || u == 0x7F || (u >= 0x80 && !utf8)) {
            char escaped[8];
            // Each escaped byte becomes four characters: a line feed shows as \x0A.
            std::snprintf(escaped, sizeof escaped, "\\x%02X", unsigned(u));
            shown += escaped;
        } else {
            shown += c;
        }
    }
    return shown;
}

void removeStalePaletteWork(const fs::path& palettesFolder)
{
    removeStaleScratchFolders(palettesFolder, CopyPrefix);
    removeStaleScratchFolders(palettesFolder, DeletePrefix);
}

bool isStandardPaletteName(std::string_view name)
{
    return equalsNoCase(name, BasicPaletteName) || equalsNoCase(name, IntermediatePaletteName) ||
           equalsNoCase(name, AdvancedPaletteName);
}

PaletteFolderResult copyPalette(const fs::path& palettesFolder, std::string_view from, std::string_view to)
{
    // Both names are checked before anything on disk is touched.
    if (auto bad = checkName(from); !bad.ok())
        return bad;
    if (auto bad = checkName(to); !bad.ok())
        return bad;
    removeStalePaletteWork(palettesFolder);

    const std::optional<fs::path> source = findPaletteEntry(palettesFolder, from);
    std::error_code ec;
    // is_directory follows links, so a link to a folder passes here and is judged below.
    if (!source || !fs::is_directory(*source, ec))
        return failure(PaletteFolderError::NotFound, "The palette " + std::string(from) + " does not exist.");
    // Any entry of the new name in any case blocks the copy, even a plain file or a dangling link.
    if (findPaletteEntry(palettesFolder, to))
        return failure(PaletteFolderError::AlreadyExists, "The palette " + std::string(to) + " already exists.");

    fs::path tree = *source;
    // A linked palette is copied as the tree it points to, and only when that tree resolves inside
    // the palettes folder.
    if (isLink(*source)) {
        if (!resolvesInside(*source, palettesFolder))
            return failure(PaletteFolderError::OutsideLink,
                           "The palette " + std::string(from) + " is a link out of the palettes folder.");
        // The resolved folder lets copyTree walk the real contents, not treat the source as a
        // single link.
        tree = fs::canonical(*source, ec);
        if (ec)
            return failure(PaletteFolderError::Failed, "Cannot read " + source->string() + ": " + ec.message());
    }

    // Made whole in a hidden work folder, then given its name in one step. The work folder goes
    // with the copy, or, when the copy is killed, with a later copy or delete.
    const ScratchFolder work(CopyPrefix, palettesFolder);
    if (work.path().empty())
        return failure(PaletteFolderError::Failed,
                       "Cannot create a work folder in " + palettesFolder.string() + ": " + std::strerror(errno));
    const fs::path staged = work.path() / StagedName;
    // create_directory returns false without an error when the folder already exists, and that
    // case fails here too.
    if (!fs::create_directory(staged, ec) || ec)
        return failure(PaletteFolderError::Failed,
                       "Cannot create " + staged.string() + (ec ? ": " + ec.message() : std::string()));
    // A failed copy leaves its partial tree inside the hidden work folder, never under the
    // palette's name.
    if (PaletteFolderResult result = copyTree(tree, staged); !result.ok())
        return result;
    const fs::path destination = palettesFolder / std::string(to);
    // Never over a folder of that name made meanwhile (a plain rename would replace an empty one).
    if (::renameat2(AT_FDCWD, staged.c_str(), AT_FDCWD, destination.c_str(), RENAME_NOREPLACE) != 0) {
        // EEXIST or ENOTEMPTY means the name appeared between the check above and the rename.
        if (errno == EEXIST || errno == ENOTEMPTY)
            return failure(PaletteFolderError::AlreadyExists, "The palette " + std::string(to) + " already exists.");
        return failure(PaletteFolderError::Failed, "Cannot create " + destination.string() + ": " + std::strerror(errno));
    }
    return {};
}

PaletteFolderResult deletePalette(const fs::path& palettesFolder, std::string_view name)
{
    if (auto bad = checkName(name); !bad.ok())
        return bad;
    removeStalePaletteWork(palettesFolder);
    const std::optional<fs::path> folder = findPaletteEntry(palettesFolder, name);
    // A dangling link or a plain file of that name is still found here. Links are handled first,
    // and other entries that are not folders are refused below.
    if (!folder)
        return failure(PaletteFolderError::NotFound, "The palette " + std::string(name) + " does not exist.");

    std::error_code ec;
    if (isLink(*folder)) {
        // Even removing a link is refused when it leads out of the palettes folder.
        if (!resolvesInside(*folder, palettesFolder))
            return failure(PaletteFolderError::OutsideLink,
                           "The palette " + std::string(name) + " is a link out of the palettes folder.");
        // Only a link to a standard palette folder is refused. Any other link that resolves inside
        // is removed, whatever it points to.
        if (const auto target = linkedPaletteFolder(*folder, palettesFolder);
            target && isStandardPaletteName(target->filename().string()))
            return standardLink(name);
        // Only the link goes (in one step); the folder it points to stays.
        fs::remove(*folder, ec);
        if (ec)
            return failure(PaletteFolderError::Failed, "Cannot delete " + folder->string() + ": " + ec.message());
        return {};
    }
    // symlink_status does not follow links, so only a real folder passes. A plain file of that
    // name counts as missing.
    if (!fs::is_directory(fs::symlink_status(*folder, ec)))
        return failure(PaletteFolderError::NotFound, "The palette " + std::string(name) + " does not exist.");

    // Out of the list in one step; what cannot be removed then is no longer a palette.
    const ScratchFolder work(DeletePrefix, palettesFolder);
    if (work.path().empty())
        return failure(PaletteFolderError::Failed,
                       "Cannot delete " + folder->string() + ": no work folder: " + std::strerror(errno));
    const fs::path doomed = work.path() / StagedName;
    // rename moves the whole folder in one step. If it fails, the palette stays in place
    // unchanged.
    if (::rename(folder->c_str(), doomed.c_str()) != 0)
        return failure(PaletteFolderError::Failed, "Cannot delete " + folder->string() + ": " + std::strerror(errno));
    // remove_all never follows the links inside the tree: it removes the links themselves.
    PaletteFolderResult result;
    // A partial removal still counts as success, with a notice. What is left lies under the work
    // folder, out of every palette list.
    if (const std::error_code left = removeFolderTree(doomed))
        result.notice = "Some files of the deleted palette " + std::string(name) + " could not be removed (" +
                        left.message() + "); they are removed later.";
    return result;
}

PaletteFolderResult findPaletteFolder(const fs::path& palettesFolder, std::string_view name, fs::path& folder)
{
    if (auto bad = checkName(name); !bad.ok())
        return bad;
    const std::optional<fs::path> entry = findPaletteEntry(palettesFolder, name);
    std::error_code ec;
    if (!entry || !fs::is_directory(*entry, ec))
        return failure(PaletteFolderError::NotFound, "The palette " + std::string(name) + " does not exist.");
    // folder is set before the link checks, so after a refused link it still holds the link's own
    // path.
    folder = *entry;
    if (isLink(*entry)) {
        // Here a link must lead to a folder directly in the palettes folder; a link to a deeper
        // folder is refused as leading out.
        const std::optional<fs::path> target = linkedPaletteFolder(*entry, palettesFolder);
        if (!target)
            return failure(PaletteFolderError::OutsideLink,
                           "The palette " + std::string(name) + " is a link out of the palettes folder.");
        if (isStandardPaletteName(target->filename().string()))
            return standardLink(name);
        folder = *target;
    }
    return {};
}

std::vector<std::string> listPalettes(const fs::path& palettesFolder)
{
    // The two headers are entries of the list itself, and the standard part comes first.
    std::vector<std::string> list{StandardPalettesHeader};
    for (const char* standard : {BasicPaletteName, IntermediatePaletteName, AdvancedPaletteName}) {
        // A standard palette is listed only when its index file exists, found ignoring case. Its
        // name is shown in the constant's spelling.
        if (findPathNoCase(palettesFolder, std::string(standard) + "/palette.pal"))
            list.push_back(standard);
    }
    list.push_back(CustomPalettesHeader);
    // customPaletteNames leaves out standard names in any case, so none of them appears twice.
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

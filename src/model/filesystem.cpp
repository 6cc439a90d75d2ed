/*
 * Finds names read from files inside a folder, ignoring case. findEntryNoCase accepts only plain
 * names, returns the exact path when it exists, and otherwise scans the folder for a
 * case-insensitive match. findFileNoCase adds a readable-file check, and findPathNoCase walks a
 * '/'-separated path one plain part at a time. File system errors are taken through error codes,
 * so a failed scan yields nothing found instead of throwing.
 */
#include "filesystem.h"

#include "numbers.h"

#include <fstream>
#include <string>

namespace tavelin {

namespace fs = std::filesystem;

bool isPlainName(std::string_view name)
{
    // An embedded NUL is refused as well as the two separators.
    if (name.empty() || name == "." || name == "..")
        return false;
    return name.find('/') == std::string_view::npos && name.find('\\') == std::string_view::npos &&
           name.find('\0') == std::string_view::npos;
}

namespace {

std::optional<fs::path> findEntryNoCase(const fs::path& folder, std::string_view name)
{
    if (!isPlainName(name))
        return std::nullopt;
    std::error_code ec;
    const fs::path exact = folder / std::string(name);
    // An exact match is taken without scanning, so it wins over other spellings.
    if (fs::exists(exact, ec))
        return exact;
    std::optional<fs::path> found;
    // The scan stops at the first error and keeps whatever match it had found by then.
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string entry = it->path().filename().string();
        if (equalsNoCase(entry, name)) {
            // Several spellings of one name: take the first in name order, so the choice is stable.
            if (!found || entry < found->filename().string())
                found = it->path();
        }
    }
    return found;
}

} // namespace

std::optional<fs::path> findFileNoCase(const fs::path& folder, std::string_view name)
{
    auto entry = findEntryNoCase(folder, name);
    if (entry && fileExists(*entry))
        return entry;
    return std::nullopt;
}

std::optional<fs::path> findPathNoCase(const fs::path& folder, std::string_view relative)
{
    fs::path current = folder;
    std::size_t start = 0;
    while (true) {
        const std::size_t slash = relative.find('/', start);
        // For "Sides/Cliffs/1.gif" the parts are "Sides", "Cliffs" and "1.gif". A leading,
        // trailing or doubled '/' yields an empty part, which isPlainName refuses, so the whole
        // lookup fails.
        const std::string_view part = relative.substr(start, slash == std::string_view::npos ? relative.npos : slash - start);
        const bool last = slash == std::string_view::npos;
        auto entry = findEntryNoCase(current, part);
        if (!entry)
            return std::nullopt;
        current = *entry;
        if (last)
            break;
        start = slash + 1;
    }
    // Only the last part must be a readable file; the earlier parts need only exist.
    return fileExists(current) ? std::optional<fs::path>(current) : std::nullopt;
}

bool fileExists(const fs::path& file)
{
    std::error_code ec;
    if (!fs::is_regular_file(file, ec))
        return false;
    // Opening the file shows that it can be read, not just that it is there.
    std::ifstream in(file, std::ios::binary);
    return bool(in);
}

} // namespace tavelin

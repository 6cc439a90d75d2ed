/*
 * Decides which folder the program works in. An explicit name or $TAVELIN_HOME wins outright;
 * otherwise the executable's folder is used when it holds Palettes/ and is writable, and failing
 * that the per-user data folder, brought up to date from an installed copy's data when there is
 * one. Each branch fills one ProgramFolder with the folder, how it was found, an error text and
 * notices.
 */
#include "programfolder.h"

#include "userfolder.h"

#include <cstdlib>
#include <unistd.h>

namespace tavelin {

namespace fs = std::filesystem;

fs::path executableFolder()
{
    std::error_code ec;
    // When the /proc link cannot be read the current folder stands in, and an empty path if that
    // fails too.
    const fs::path self = fs::read_symlink("/proc/self/exe", ec);
    return ec ? fs::current_path(ec) : self.parent_path();
}

namespace {

bool isWritableFolder(const fs::path& folder)
{
    return ::access(folder.c_str(), W_OK | X_OK) == 0;
}

bool holdsPalettes(const fs::path& folder)
{
    std::error_code ec;
    return fs::is_directory(folder / "Palettes", ec);
}

// $XDG_DATA_HOME/korvane-map, else ~/.local/share/korvane-map; empty without either variable.
fs::path perUserFolder()
{
    // XDG_DATA_HOME counts only when absolute; HOME only needs to be set and non-empty.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg == '/')
        return fs::path(xdg) / "korvane-map";
    if (const char* home = std::getenv("HOME"); home && *home)
        return fs::path(home) / ".local/share/korvane-map";
    return {};
}

} // namespace

fs::path installedDataFolder()
{
    const fs::path data = executableFolder().parent_path() / "share/korvane-map";
    return holdsPalettes(data) ? data : fs::path();
}

ProgramFolder findProgramFolder(const std::string& explicitFolder)
{
    ProgramFolder result;
    std::error_code ec;
    std::string chosen = explicitFolder;
    if (chosen.empty()) {
        if (const char* home = std::getenv("TAVELIN_HOME"); home && *home)
            chosen = home;
    }
    if (!chosen.empty()) {
        result.kind = ProgramFolderKind::Named;
        // A named folder is returned even when it does not exist, with error set, so the caller
        // sees which folder was meant.
        result.folder = fs::absolute(chosen, ec);
        if (!fs::is_directory(result.folder, ec))
            result.error = "the program folder " + result.folder.string() + " does not exist";
        return result;
    }

    const fs::path exe = executableFolder();
    if (holdsPalettes(exe) && isWritableFolder(exe)) {
        result.folder = exe;
        return result;
    }

    result.kind = ProgramFolderKind::PerUser;
    result.folder = perUserFolder();
    // With installed data the per-user folder is used whether or not it holds Palettes/ yet;
    // updateUserFolder decides the error and the notices.
    const fs::path installed = installedDataFolder();
    if (!result.folder.empty() && !installed.empty()) {
        result.error = updateUserFolder(installed, result.folder, result.notices);
        return result;
    }
    if (!result.folder.empty() && holdsPalettes(result.folder))
        return result;

    // Nothing to work with: say where the program looked, and create nothing.
    const fs::path user = result.folder.empty() ? fs::path("$XDG_DATA_HOME/korvane-map") : result.folder;
    result.error = "no program folder found. Looked for Palettes/ in " + exe.string() + " (the program's folder), " +
                   (exe.parent_path() / "share/korvane-map").string() + " (an installed copy) and " + user.string() +
                   " (your own), with $TAVELIN_HOME not set. Name the program folder with --home DIR (tavelin-cli) "
                   "or TAVELIN_HOME=DIR, e.g. the build/program folder of a build tree.";
    // Kind stays PerUser, but the empty folder and the error say there is none.
    result.folder.clear();
    return result;
}

} // namespace tavelin

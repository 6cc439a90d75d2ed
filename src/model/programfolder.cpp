#include "programfolder.h"

#include <cstdlib>
#include <unistd.h>

namespace tavelin {

namespace fs = std::filesystem;

fs::path executableFolder()
{
    std::error_code ec;
    const fs::path self = fs::read_symlink("/proc/self/exe", ec);
    return ec ? fs::current_path(ec) : self.parent_path();
}

namespace {

bool isWritableFolder(const fs::path& folder)
{
    return ::access(folder.c_str(), W_OK | X_OK) == 0;
}

// Copies the installed program folder into the user's data folder, leaving files already there.
void seedFrom(const fs::path& installed, const fs::path& target, std::string& error)
{
    std::error_code ec;
    fs::create_directories(target, ec);
    if (ec) {
        error = "cannot create " + target.string() + ": " + ec.message();
        return;
    }
    if (!fs::is_directory(installed / "Palettes", ec))
        return;
    fs::copy(installed, target, fs::copy_options::recursive | fs::copy_options::skip_existing, ec);
    if (ec)
        error = "cannot copy " + installed.string() + " to " + target.string() + ": " + ec.message();
}

} // namespace

fs::path resolveProgramFolder(const std::string& explicitFolder, std::string& error)
{
    error.clear();
    std::error_code ec;
    std::string chosen = explicitFolder;
    if (chosen.empty()) {
        if (const char* home = std::getenv("TAVELIN_HOME"); home && *home)
            chosen = home;
    }
    if (!chosen.empty()) {
        const fs::path folder = fs::absolute(chosen, ec);
        if (!fs::is_directory(folder, ec))
            error = "the program folder " + folder.string() + " does not exist";
        return folder;
    }

    const fs::path exe = executableFolder();
    if (fs::is_directory(exe / "Palettes", ec) && isWritableFolder(exe))
        return exe;

    fs::path data;
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg)
        data = xdg;
    else if (const char* home = std::getenv("HOME"); home && *home)
        data = fs::path(home) / ".local/share";
    else
        data = fs::temp_directory_path(ec);
    const fs::path target = data / "korvane-map";
    if (!fs::is_directory(target / "Palettes", ec))
        seedFrom(exe.parent_path() / "share/korvane-map", target, error);
    return target;
}

} // namespace tavelin

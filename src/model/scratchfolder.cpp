#include "scratchfolder.h"

#include <chrono>
#include <cstdlib>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tavelin {

namespace fs = std::filesystem;

namespace {

constexpr const char* LockName = ".lock";
constexpr std::string_view OurPrefix = "korvane-";

fs::path temporaryFolder()
{
    std::error_code ec;
    fs::path folder = fs::temp_directory_path(ec);
    return ec ? fs::path("/tmp") : folder;
}

bool ownedByUs(const fs::path& folder)
{
    struct stat status {};
    return ::lstat(folder.c_str(), &status) == 0 && S_ISDIR(status.st_mode) && status.st_uid == ::geteuid();
}

} // namespace

ScratchFolder::ScratchFolder(std::string_view prefix)
{
    const fs::path parent = temporaryFolder();
    removeStaleScratchFolders(parent, prefix);
    std::string pattern = (parent / (std::string(prefix) + std::to_string(::getpid()) + "-XXXXXX")).string();
    if (!::mkdtemp(pattern.data()))
        return;
    m_path = pattern;
    m_lock = ::open((m_path / LockName).c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (m_lock >= 0)
        ::flock(m_lock, LOCK_EX);
}

ScratchFolder::~ScratchFolder()
{
    std::error_code ec;
    if (!m_path.empty())
        fs::remove_all(m_path, ec);
    if (m_lock >= 0)
        ::close(m_lock);
}

void removeStaleScratchFolders(const fs::path& parent, std::string_view prefix)
{
    std::error_code ec;
    for (fs::directory_iterator it(parent, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (name.rfind(prefix, 0) != 0 || !ownedByUs(it->path()))
            continue;
        const int lock = ::open((it->path() / LockName).c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
        if (lock < 0) {
            // A folder of an earlier version, which held no lock: stale once it is an hour old.
            const auto age = fs::file_time_type::clock::now() - fs::last_write_time(it->path(), ec);
            if (!ec && age > std::chrono::hours(1))
                fs::remove_all(it->path(), ec);
            ec.clear();
            continue;
        }
        if (::flock(lock, LOCK_EX | LOCK_NB) == 0) {
            std::error_code removeError;
            fs::remove_all(it->path(), removeError);
        }
        ::close(lock);
    }
}

void removeScratchFoldersOf(int processId)
{
    const std::string marker = std::to_string(processId) + "-";
    std::error_code ec;
    for (fs::directory_iterator it(temporaryFolder(), ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (name.rfind(OurPrefix, 0) != 0 || !ownedByUs(it->path()))
            continue;
        const std::size_t dash = name.find('-', OurPrefix.size());
        if (dash == std::string::npos || name.compare(dash + 1, marker.size(), marker) != 0)
            continue;
        std::error_code removeError;
        fs::remove_all(it->path(), removeError);
    }
}

} // namespace tavelin

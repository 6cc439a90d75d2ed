#include "scratchfolder.h"

#include <chrono>
#include <cstdlib>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <thread>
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

std::error_code removeFolderTree(const fs::path& folder)
{
    std::error_code ec;
    fs::remove_all(folder, ec);
    if (!ec)
        return ec;
    // Read-only folders of ours keep their entries: they are opened to us, never through a link.
    std::error_code walk;
    for (fs::recursive_directory_iterator it(folder, fs::directory_options::skip_permission_denied, walk), end;
         !walk && it != end; it.increment(walk)) {
        struct stat status {};
        if (::lstat(it->path().c_str(), &status) == 0 && S_ISDIR(status.st_mode) && status.st_uid == ::geteuid())
            ::chmod(it->path().c_str(), (status.st_mode & 07777) | S_IRWXU);
    }
    struct stat top {};
    if (::lstat(folder.c_str(), &top) == 0 && S_ISDIR(top.st_mode) && top.st_uid == ::geteuid())
        ::chmod(folder.c_str(), (top.st_mode & 07777) | S_IRWXU);
    ec.clear();
    fs::remove_all(folder, ec);
    return ec;
}

ScratchFolder::ScratchFolder(std::string_view prefix)
{
    make(prefix, temporaryFolder());
}

ScratchFolder::ScratchFolder(std::string_view prefix, const fs::path& parent)
{
    make(prefix, parent);
}

void ScratchFolder::make(std::string_view prefix, const fs::path& parent)
{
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
    if (!m_path.empty())
        (void)removeFolderTree(m_path);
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
        if (::flock(lock, LOCK_EX | LOCK_NB) == 0)
            (void)removeFolderTree(it->path());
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
        // The command's own thread may be writing a file into the folder at this moment (through
        // a descriptor of the folder, so that the file appears after the folder was emptied and
        // its removal fails): empty it again until it is gone. Once it is gone nothing can be made
        // in it any more.
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(2);
        for (;;) {
            std::error_code removeError;
            fs::remove_all(it->path(), removeError);
            if (!fs::exists(fs::symlink_status(it->path(), removeError)) ||
                std::chrono::steady_clock::now() > giveUp)
                break;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
}

} // namespace tavelin

#include "privatefolder.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tavelin {

namespace fs = std::filesystem;

namespace {

// Why the folder with this status is not private; empty when it is.
std::string problemOf(const struct stat& status)
{
    if (S_ISLNK(status.st_mode))
        return "is a link";
    if (!S_ISDIR(status.st_mode))
        return "is not a folder";
    if (status.st_uid != ::geteuid())
        return "belongs to another user";
    if ((status.st_mode & 077) != 0)
        return "is open to other users";
    return {};
}

} // namespace

std::string privateFolderProblem(const fs::path& folder)
{
    struct stat status {};
    if (::lstat(folder.c_str(), &status) != 0)
        return std::strerror(errno);
    return problemOf(status);
}

std::string makePrivateFolder(const fs::path& folder)
{
    struct stat status {};
    if (::lstat(folder.c_str(), &status) != 0) {
        if (errno != ENOENT)
            return std::strerror(errno);
        std::error_code ec;
        if (folder.has_parent_path())
            fs::create_directories(folder.parent_path(), ec);
        if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST)
            return std::strerror(errno);
        if (::lstat(folder.c_str(), &status) != 0)
            return std::strerror(errno);
    }
    // Ours but open to others (made by an older version, or opened up by someone): closed again.
    // The mode is changed on the opened folder, never through a link.
    if (S_ISDIR(status.st_mode) && status.st_uid == ::geteuid() && (status.st_mode & 077) != 0) {
        const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (fd >= 0) {
            struct stat opened {};
            if (::fstat(fd, &opened) == 0 && opened.st_uid == ::geteuid())
                ::fchmod(fd, 0700);
            ::close(fd);
        }
    }
    return privateFolderProblem(folder);
}

PrivateFolder::PrivateFolder(const fs::path& folder)
{
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        m_problem = std::strerror(errno);
        // A link or something else than a folder: said as the look without opening says it.
        struct stat status {};
        if (::lstat(folder.c_str(), &status) == 0 && !problemOf(status).empty())
            m_problem = problemOf(status);
        return;
    }
    struct stat status {};
    if (::fstat(fd, &status) != 0) {
        m_problem = std::strerror(errno);
        ::close(fd);
        return;
    }
    m_problem = problemOf(status);
    if (!m_problem.empty()) {
        ::close(fd);
        return;
    }
    m_fd = fd;
}

PrivateFolder::~PrivateFolder()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

int PrivateFolder::openFile(const std::string& name) const
{
    if (m_fd < 0 || name.empty() || name.find('/') != std::string::npos)
        return -1;
    const int fd = ::openat(m_fd, name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return -1;
    struct stat status {};
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode) || status.st_uid != ::geteuid()) {
        ::close(fd);
        return -1;
    }
    return fd;
}

} // namespace tavelin

#include "atomicwrite.h"

#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <random>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace tavelin {

namespace fs = std::filesystem;

namespace {

// Closes a descriptor when it goes out of scope.
class FileDescriptor {
public:
    explicit FileDescriptor(int fd = -1) : m_fd(fd) {}
    ~FileDescriptor()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    int get() const { return m_fd; }
    void reset(int fd)
    {
        if (m_fd >= 0)
            ::close(m_fd);
        m_fd = fd;
    }
    int release() { return std::exchange(m_fd, -1); }
    // Closes now and reports whether the close succeeded (a delayed write error shows here).
    bool close()
    {
        const int fd = m_fd;
        m_fd = -1;
        return ::close(fd) == 0;
    }

private:
    int m_fd;
};

// Where a write lands: the target with its symbolic links followed, split into folder and name.
struct Destination {
    fs::path folder;
    std::string name;
    bool exists = false;
    struct stat status {};
};

std::string cannotWrite(const fs::path& file, const std::string& reason)
{
    return "Cannot write " + file.string() + ": " + reason;
}

std::string systemReason(int error)
{
    return std::strerror(error);
}

// Follows symbolic links as opening the file would, so that saving through a link replaces the
// file it points to. A link to a file that does not exist yet writes that file.
bool resolveDestination(const fs::path& file, Destination& out, std::string& error)
{
    fs::path current = file;
    for (int hops = 0;; ++hops) {
        if (hops > 40) {
            error = cannotWrite(file, systemReason(ELOOP));
            return false;
        }
        struct stat status {};
        if (::lstat(current.c_str(), &status) != 0) {
            if (errno != ENOENT) {
                error = cannotWrite(file, systemReason(errno));
                return false;
            }
            out.exists = false;
            break;
        }
        if (!S_ISLNK(status.st_mode)) {
            out.exists = true;
            out.status = status;
            break;
        }
        std::error_code ec;
        const fs::path target = fs::read_symlink(current, ec);
        if (ec) {
            error = cannotWrite(file, ec.message());
            return false;
        }
        current = target.is_absolute() ? target : current.parent_path() / target;
    }
    out.folder = current.has_parent_path() ? current.parent_path() : fs::path(".");
    out.name = current.filename().string();
    if (out.name.empty() || out.name == "." || out.name == "..") {
        error = cannotWrite(file, "it is a folder.");
        return false;
    }
    if (!out.exists)
        return true;
    if (S_ISDIR(out.status.st_mode)) {
        error = cannotWrite(file, "it is a folder.");
        return false;
    }
    if (!S_ISREG(out.status.st_mode)) {
        error = cannotWrite(file, "it is not a regular file.");
        return false;
    }
    // A file without write permission is refused even where the folder would let us replace it.
    if ((out.status.st_mode & 0222) == 0 || ::access(current.c_str(), W_OK) != 0) {
        error = "The file " + file.string() + " is read-only.";
        return false;
    }
    return true;
}

std::string temporaryName(const std::string& name, std::minstd_rand& random)
{
    return "." + name + ".tmp" + std::to_string(random() % 1000000u);
}

bool writeAll(int fd, std::span<const std::uint8_t> bytes)
{
    std::size_t written = 0;
    while (written < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + written, bytes.size() - written);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        written += std::size_t(n);
    }
    return true;
}

// Gives the unnamed file a hidden name in the folder; false (errno set) when it cannot.
bool linkUnnamed(int fd, int folder, const std::string& name)
{
    const std::string self = "/proc/self/fd/" + std::to_string(fd);
    if (::linkat(AT_FDCWD, self.c_str(), folder, name.c_str(), AT_SYMLINK_FOLLOW) == 0)
        return true;
    if (errno == EEXIST)
        return false;
    return ::linkat(fd, "", folder, name.c_str(), AT_EMPTY_PATH) == 0;
}

} // namespace

bool isTemporaryName(std::string_view name)
{
    const std::size_t tmp = name.rfind(".tmp");
    if (name.size() < 2 || name[0] != '.' || tmp == std::string_view::npos || tmp < 2)
        return false;
    const std::string_view digits = name.substr(tmp + 4);
    if (digits.empty() || digits.size() > 6)
        return false;
    for (char c : digits)
        if (c < '0' || c > '9')
            return false;
    return true;
}

namespace {

void removeStaleTemporariesIn(int folder)
{
    DIR* listing = ::fdopendir(::dup(folder));
    if (!listing)
        return;
    while (const dirent* entry = ::readdir(listing)) {
        const std::string_view name = entry->d_name;
        if (!isTemporaryName(name))
            continue;
        const FileDescriptor fd(::openat(folder, entry->d_name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
        struct stat opened {};
        if (fd.get() < 0 || ::fstat(fd.get(), &opened) != 0 || !S_ISREG(opened.st_mode) ||
            opened.st_uid != ::geteuid())
            continue;
        // The writer holds its temporary locked until the rename: a lock we can take means the
        // writer is gone.
        if (::flock(fd.get(), LOCK_EX | LOCK_NB) != 0)
            continue;
        struct stat named {};
        if (::fstatat(folder, entry->d_name, &named, AT_SYMLINK_NOFOLLOW) == 0 && named.st_ino == opened.st_ino &&
            named.st_dev == opened.st_dev)
            ::unlinkat(folder, entry->d_name, 0);
    }
    ::closedir(listing);
}

// Writes the parts to a new file of the folder and renames it to `name`. `createMode` is the new
// file's mode (before the umask), `keepModeOf` the file it replaces when its mode is kept; errors
// name `shown`.
std::string writeInFolder(int folder, const std::string& name, std::span<const std::span<const std::uint8_t>> parts,
                          mode_t createMode, const struct stat* keepModeOf, const fs::path& shown)
{
    removeStaleTemporariesIn(folder);

    std::minstd_rand random(std::random_device{}());
    std::string hidden;
    // The unnamed file disappears by itself if the process dies before it is linked.
    FileDescriptor fd(::openat(folder, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, createMode));
    const bool unnamed = fd.get() >= 0;
    if (!unnamed) {
        if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL && errno != ENOENT)
            return cannotWrite(shown, systemReason(errno));
        for (int attempt = 0; attempt < 100; ++attempt) {
            hidden = temporaryName(name, random);
            FileDescriptor named(
                ::openat(folder, hidden.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, createMode));
            if (named.get() < 0) {
                if (errno == EEXIST)
                    continue;
                return cannotWrite(shown, systemReason(errno));
            }
            // A cleaner may have taken the new file for a stale one before it was locked.
            struct stat status {};
            if (::flock(named.get(), LOCK_EX) != 0 || ::fstat(named.get(), &status) != 0 || status.st_nlink == 0)
                continue;
            fd.reset(named.release());
            break;
        }
        if (fd.get() < 0)
            return cannotWrite(shown, "no temporary file could be created in its folder.");
    } else {
        ::flock(fd.get(), LOCK_EX);
    }

    const auto fail = [&](int code) {
        if (!hidden.empty())
            ::unlinkat(folder, hidden.c_str(), 0);
        return cannotWrite(shown, systemReason(code));
    };
    for (const auto bytes : parts)
        if (!writeAll(fd.get(), bytes))
            return fail(errno);
    // A replaced file keeps its permissions.
    if (keepModeOf)
        ::fchmod(fd.get(), keepModeOf->st_mode & 07777);
    if (::fsync(fd.get()) != 0)
        return fail(errno);
    if (unnamed) {
        for (int attempt = 0; hidden.empty(); ++attempt) {
            const std::string temporary = temporaryName(name, random);
            if (linkUnnamed(fd.get(), folder, temporary))
                hidden = temporary;
            else if (errno != EEXIST || attempt >= 100)
                return fail(errno);
        }
    }
    // The rename replaces whatever has the name, a link included, and never writes through it.
    if (::renameat(folder, hidden.c_str(), folder, name.c_str()) != 0)
        return fail(errno);
    hidden.clear();
    ::fsync(folder);
    if (!fd.close())
        return cannotWrite(shown, systemReason(errno));
    return {};
}

} // namespace

void removeStaleTemporaries(const fs::path& folder)
{
    const FileDescriptor folderFd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (folderFd.get() >= 0)
        removeStaleTemporariesIn(folderFd.get());
}

std::string writeFileAtomically(const fs::path& file, std::span<const std::uint8_t> bytes)
{
    const std::span<const std::uint8_t> parts[] = {bytes};
    return writeFileAtomically(file, parts);
}

std::string writeFileAtomically(const fs::path& file, std::span<const std::span<const std::uint8_t>> parts)
{
    Destination to;
    std::string error;
    if (!resolveDestination(file, to, error))
        return error;

    const FileDescriptor folder(::open(to.folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (folder.get() < 0)
        return cannotWrite(file, systemReason(errno));
    return writeInFolder(folder.get(), to.name, parts, 0666, to.exists ? &to.status : nullptr, file);
}

std::string replaceFileInFolder(int folder, const std::string& name,
                                std::span<const std::span<const std::uint8_t>> parts, const fs::path& shown)
{
    if (name.empty() || name == "." || name == ".." || name.find('/') != std::string::npos)
        return cannotWrite(shown, "it is not a plain file name.");
    return writeInFolder(folder, name, parts, 0600, nullptr, shown);
}

} // namespace tavelin

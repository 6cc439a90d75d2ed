/*
 * Reads and writes single files inside private folders. Reading goes through a PrivateFolder
 * descriptor and its openFile check, then reads at most the size fstat reported. Writing opens the
 * parent folder without following a link and hands its descriptor to replaceFileInFolder.
 * Descriptor closes each opened descriptor when it goes out of scope.
 */
#include "model/privatefiles.h"

#include "model/atomicwrite.h"
#include "model/privatefolder.h"

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tavelin {

namespace fs = std::filesystem;

namespace {

class Descriptor {
public:
    explicit Descriptor(int fd) : m_fd(fd) {}
    ~Descriptor()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return m_fd; }

private:
    int m_fd;
};

std::string reasonOf(int error)
{
    return std::strerror(error);
}

}  // namespace

bool isPrivateFile(const fs::path& file)
{
    struct stat status {};
    // lstat looks at a link itself, so a link, even one pointing at a file of ours, is not
    // private.
    return ::lstat(file.c_str(), &status) == 0 && S_ISREG(status.st_mode) && status.st_uid == ::geteuid();
}

bool readPrivateFile(const fs::path& file, std::uintmax_t maxBytes, Bytes& out)
{
    out.clear();
    const PrivateFolder folder(file.parent_path());
    const Descriptor fd(folder.openFile(file.filename().string()));
    if (fd.get() < 0)
        return false;
    struct stat status {};
    // The size is checked before any byte is read, so a larger file is refused whole; on refusal
    // out stays empty.
    if (::fstat(fd.get(), &status) != 0 || std::uintmax_t(status.st_size) > maxBytes)
        return false;
    out.resize(std::size_t(status.st_size));
    std::size_t done = 0;
    while (done < out.size()) {
        const ssize_t n = ::read(fd.get(), out.data() + done, out.size() - done);
        // A read cut short by a signal is retried; zero (end of file) or another error ends the
        // loop.
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        done += std::size_t(n);
    }
    // A file that shrank while it was read is taken as far as it went.
    out.resize(done);
    return true;
}

std::string writePrivateFile(const fs::path& file, std::span<const std::uint8_t> bytes)
{
    // Written through the folder's descriptor, so that the folder cannot be swapped for a link
    // between the temporary's creation and the rename.
    const int raw = ::open(file.parent_path().c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (raw < 0)
        return file.string() + " cannot be written: " + reasonOf(errno);
    const Descriptor folder(raw);
    // The contents are passed as a list with a single part.
    const std::span<const std::uint8_t> parts[] = {bytes};
    return replaceFileInFolder(folder.get(), file.filename().string(), parts, file);
}

}  // namespace tavelin

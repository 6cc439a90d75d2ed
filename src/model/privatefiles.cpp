#include "model/privatefiles.h"

#include "model/privatefolder.h"

#include <cerrno>
#include <cstring>
#include <random>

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
    if (::fstat(fd.get(), &status) != 0 || std::uintmax_t(status.st_size) > maxBytes)
        return false;
    out.resize(std::size_t(status.st_size));
    std::size_t done = 0;
    while (done < out.size()) {
        const ssize_t n = ::read(fd.get(), out.data() + done, out.size() - done);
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
    const fs::path folder = file.parent_path();
    std::random_device seed;
    std::mt19937 generator(seed());
    fs::path temporary;
    int raw = -1;
    for (int attempt = 0; attempt < 20 && raw < 0; ++attempt) {
        temporary = folder / ("." + file.filename().string() + ".tmp" + std::to_string(generator() % 1000000));
        raw = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (raw < 0 && errno != EEXIST)
            return file.string() + " cannot be written: " + reasonOf(errno);
    }
    if (raw < 0)
        return file.string() + " cannot be written: no free temporary name";
    const Descriptor fd(raw);
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd.get(), bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            const std::string reason = reasonOf(n < 0 ? errno : ENOSPC);
            ::unlink(temporary.c_str());
            return file.string() + " cannot be written: " + reason;
        }
        done += std::size_t(n);
    }
    if (::fsync(fd.get()) != 0 || ::rename(temporary.c_str(), file.c_str()) != 0) {
        const std::string reason = reasonOf(errno);
        ::unlink(temporary.c_str());
        return file.string() + " cannot be written: " + reason;
    }
    return {};
}

}  // namespace tavelin

/*
 * Reads and writes the little-endian fields of the program's binary files, and loads whole files
 * from disk. ByteReader moves one position through a borrowed span and clamps every read against
 * remaining(). A short buffer then yields zeros or a shortened value and sets pastEnd, which the
 * caller checks after a run of reads. The file readers stat a path, open it without blocking and
 * check it again through the descriptor before reading, reporting any refusal as a
 * FileReadProblem.
 */
#include "binaryio.h"

#include "cp1252.h"
#include "numbers.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tavelin {

// Either copies all count bytes and advances, or copies none: out is zeroed, the position jumps to
// the end and pastEnd is set, so every later read also comes back empty.
bool ByteReader::take(std::size_t count, std::uint8_t* out)
{
    if (count > remaining()) {
        std::fill(out, out + count, std::uint8_t{0});
        m_pos = m_bytes.size();
        m_pastEnd = true;
        return false;
    }
    std::memcpy(out, m_bytes.data() + m_pos, count);
    m_pos += count;
    return true;
}

// The first byte is the low one: bytes 0x34 0x12 give 0x1234, and 0xFF 0xFF gives -1 through the
// signed cast.
std::int16_t ByteReader::readInteger()
{
    std::uint8_t b[2];
    take(2, b);
    return static_cast<std::int16_t>(std::uint16_t(b[0] | (b[1] << 8)));
}

std::int32_t ByteReader::readLong()
{
    std::uint8_t b[4];
    take(4, b);
    return static_cast<std::int32_t>(std::uint32_t(b[0]) | (std::uint32_t(b[1]) << 8) | (std::uint32_t(b[2]) << 16) |
                                     (std::uint32_t(b[3]) << 24));
}

float ByteReader::readSingle()
{
    const auto bits = static_cast<std::uint32_t>(readLong());
    float v;
    std::memcpy(&v, &bits, sizeof v);
    return v;
}

std::string ByteReader::readShortText()
{
    const int length = readInteger();
    if (length <= 0)
        return {};
    // Only what is left is copied: a length of 10 with 4 bytes remaining yields those 4 characters
    // and marks the reader past its end.
    const std::size_t n = std::min<std::size_t>(std::size_t(length), remaining());
    if (n < std::size_t(length))
        m_pastEnd = true;
    std::string raw(reinterpret_cast<const char*>(m_bytes.data() + m_pos), n);
    m_pos += n;
    return fromCp1252(raw);
}

Bytes ByteReader::readLongBytes(std::int32_t maxLength)
{
    const std::int32_t length = readLong();
    if (length <= 0)
        return {};
    // An oversized length is never allocated. Skipping it moves past the announced bytes, or to
    // the end with pastEnd set when fewer remain.
    if (length > maxLength) {
        skip(std::size_t(length));
        return {};
    }
    const std::size_t n = std::min<std::size_t>(std::size_t(length), remaining());
    if (n < std::size_t(length))
        m_pastEnd = true;
    Bytes out(m_bytes.begin() + std::ptrdiff_t(m_pos), m_bytes.begin() + std::ptrdiff_t(m_pos + n));
    m_pos += n;
    return out;
}

std::string ByteReader::readFixedText(std::size_t width)
{
    const std::size_t n = std::min(width, remaining());
    std::string raw(reinterpret_cast<const char*>(m_bytes.data() + m_pos), n);
    m_pos += n;
    if (n < width)
        m_pastEnd = true;
    // Trailing blanks are cut before decoding, so a field written by writeFixedText reads back
    // without its padding.
    return fromCp1252(trimmedRight(raw));
}

void ByteReader::skip(std::size_t count)
{
    if (count > remaining()) {
        m_pos = m_bytes.size();
        m_pastEnd = true;
        return;
    }
    m_pos += count;
}

void ByteWriter::writeInteger(std::int16_t v)
{
    const auto u = static_cast<std::uint16_t>(v);
    m_bytes.push_back(std::uint8_t(u & 0xFF));
    m_bytes.push_back(std::uint8_t(u >> 8));
}

void ByteWriter::writeLong(std::int32_t v)
{
    const auto u = static_cast<std::uint32_t>(v);
    for (int shift = 0; shift < 32; shift += 8)
        m_bytes.push_back(std::uint8_t((u >> shift) & 0xFF));
}

void ByteWriter::writeSingle(float v)
{
    std::uint32_t bits;
    std::memcpy(&bits, &v, sizeof bits);
    writeLong(static_cast<std::int32_t>(bits));
}

void ByteWriter::writeShortText(std::string_view utf8)
{
    std::string raw = toCp1252(utf8);
    // The limit counts Windows-1252 bytes after conversion, and is the largest value the Integer
    // length can hold.
    if (raw.size() > 32767)
        raw.resize(32767);
    writeInteger(static_cast<std::int16_t>(raw.size()));
    m_bytes.insert(m_bytes.end(), raw.begin(), raw.end());
}

void ByteWriter::writeLongBytes(std::span<const std::uint8_t> bytes)
{
    writeLong(static_cast<std::int32_t>(bytes.size()));
    writeRaw(bytes);
}

void ByteWriter::writeFixedText(std::string_view utf8, std::size_t width)
{
    std::string raw = toCp1252(utf8);
    // resize both pads short texts with blanks and cuts long ones, so exactly width bytes are
    // appended.
    raw.resize(width, ' ');
    m_bytes.insert(m_bytes.end(), raw.begin(), raw.end());
}

void ByteWriter::writeRaw(std::span<const std::uint8_t> bytes)
{
    m_bytes.insert(m_bytes.end(), bytes.begin(), bytes.end());
}

namespace {

// The reason after "The file PATH " for an error of open() or stat().
FileReadProblem problemOfError(int error)
{
    // ENOENT and ENOTDIR only set missing, leaving the message to the caller; every other error
    // fills problem.
    FileReadProblem result;
    switch (error) {
    case ENOENT:
    case ENOTDIR:
        result.missing = true;
        break;
    case EACCES:
    case EPERM:
        result.problem = "cannot be read: permission denied.";
        break;
    case ELOOP:
        result.problem = "cannot be read: its symbolic links lead round in a loop.";
        break;
    case ENAMETOOLONG:
        result.problem = "cannot be read: the name is too long.";
        break;
    default:
        result.problem = "cannot be read: " + std::string(std::strerror(error)) + ".";
        break;
    }
    return result;
}

std::string sizeText(std::uintmax_t bytes)
{
    // Whole multiples of 1 << 20 are shown as MB: 256 << 20 gives "256 MB", while 1048577 stays
    // "1048577 bytes".
    if (bytes >= (1u << 20) && bytes % (1u << 20) == 0)
        return std::to_string(bytes >> 20) + " MB";
    return std::to_string(bytes) + " bytes";
}

// What keeps a file of this kind and size from being read whole.
FileReadProblem problemOfStatus(const struct stat& status, std::uintmax_t maxBytes)
{
    FileReadProblem result;
    // The kinds are tested before the size, so a folder is reported as a folder whatever st_size
    // says. A regular file passes when its size is at most maxBytes.
    if (S_ISDIR(status.st_mode))
        result.problem = "is a folder.";
    else if (S_ISFIFO(status.st_mode))
        result.problem = "is a named pipe, not a file.";
    else if (S_ISCHR(status.st_mode) || S_ISBLK(status.st_mode))
        result.problem = "is a device, not a file.";
    else if (S_ISSOCK(status.st_mode))
        result.problem = "is a socket, not a file.";
    else if (!S_ISREG(status.st_mode))
        result.problem = "is not a regular file.";
    else if (std::uintmax_t(status.st_size) > maxBytes)
        result.problem = "is larger than " + sizeText(maxBytes) + ".";
    return result;
}

// Opens a regular file for reading; -1 with the problem otherwise. A named pipe is looked at
// before it is opened, and the open itself does not wait for a writer.
int openForReading(const std::filesystem::path& file, std::uintmax_t maxBytes, FileReadProblem& problem)
{
    // stat follows links, so a link loop arrives here as ELOOP and a dangling link as missing.
    struct stat status {};
    if (::stat(file.c_str(), &status) != 0) {
        problem = problemOfError(errno);
        return -1;
    }
    problem = problemOfStatus(status, maxBytes);
    if (!problem.ok())
        return -1;
    // O_NONBLOCK keeps a pipe that appeared after the stat from holding up the open, and O_NOCTTY
    // keeps a terminal from becoming the controlling one.
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) {
        problem = problemOfError(errno);
        return -1;
    }
    // The path may have been replaced between the look and the open.
    if (::fstat(fd, &status) != 0)
        problem = problemOfError(errno);
    else
        problem = problemOfStatus(status, maxBytes);
    if (!problem.ok()) {
        ::close(fd);
        return -1;
    }
    return fd;
}

} // namespace

FileReadProblem fileReadProblem(const std::filesystem::path& file, std::uintmax_t maxBytes)
{
    FileReadProblem problem;
    const int fd = openForReading(file, maxBytes, problem);
    if (fd >= 0)
        ::close(fd);
    return problem;
}

FileReadProblem readWholeFileExplained(const std::filesystem::path& file, Bytes& out, std::uintmax_t maxBytes)
{
    out.clear();
    FileReadProblem problem;
    const int fd = openForReading(file, maxBytes, problem);
    if (fd < 0)
        return problem;
    struct stat status {};
    ::fstat(fd, &status);
    // The buffer is sized from the descriptor's status, which openForReading has already held to
    // maxBytes. A file that grows meanwhile is read only up to this size.
    out.resize(std::size_t(status.st_size));
    std::size_t done = 0;
    while (done < out.size()) {
        const ssize_t got = ::read(fd, out.data() + done, out.size() - done);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0) {
            problem = problemOfError(errno);
            ::close(fd);
            out.clear();
            return problem;
        }
        if (got == 0)
            break;  // the file became shorter while it was read: what is there is the file
        done += std::size_t(got);
    }
    out.resize(done);
    ::close(fd);
    return problem;
}

bool readWholeFile(const std::filesystem::path& file, Bytes& out, std::uintmax_t maxBytes)
{
    // Drops the reason: a missing file and every other problem alike give false.
    return readWholeFileExplained(file, out, maxBytes).ok();
}

} // namespace tavelin

#include "binaryio.h"

#include "cp1252.h"
#include "numbers.h"

#include <algorithm>
#include <cstring>
#include <fstream>

namespace tavelin {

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
    raw.resize(width, ' ');
    m_bytes.insert(m_bytes.end(), raw.begin(), raw.end());
}

void ByteWriter::writeRaw(std::span<const std::uint8_t> bytes)
{
    m_bytes.insert(m_bytes.end(), bytes.begin(), bytes.end());
}

bool readWholeFile(const std::filesystem::path& file, Bytes& out, std::uintmax_t maxBytes)
{
    out.clear();
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec))
        return false;
    const auto size = std::filesystem::file_size(file, ec);
    if (ec || size > maxBytes)
        return false;
    std::ifstream in(file, std::ios::binary);
    if (!in)
        return false;
    out.resize(std::size_t(size));
    in.read(reinterpret_cast<char*>(out.data()), std::streamsize(size));
    out.resize(std::size_t(in.gcount()));
    return true;
}

} // namespace tavelin

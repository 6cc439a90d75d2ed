#pragma once

#include "atomicwrite.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tavelin {

using Bytes = std::vector<std::uint8_t>;

// Reads the little-endian fields of the program's binary files. Total: a read past the end yields
// zeros and empty texts, never touches memory outside the buffer and never allocates from a length
// it has not checked against what is left.
class ByteReader {
public:
    explicit ByteReader(std::span<const std::uint8_t> bytes) : m_bytes(bytes) {}

    std::int16_t readInteger();
    std::int32_t readLong();
    float readSingle();
    // Integer length, then that many Windows-1252 characters (returned as UTF-8). A negative length
    // reads as an empty text; a length beyond the end takes what is left.
    std::string readShortText();
    // Long length, then the bytes as they are; lengths outside 0..maxLength are skipped (the bytes
    // they announce are passed over) and read as empty.
    Bytes readLongBytes(std::int32_t maxLength);
    // A fixed-width Windows-1252 text field, right-hand blanks removed.
    std::string readFixedText(std::size_t width);
    void skip(std::size_t count);

    std::size_t position() const { return m_pos; }
    std::size_t remaining() const { return m_pos < m_bytes.size() ? m_bytes.size() - m_pos : 0; }
    bool pastEnd() const { return m_pastEnd; }

private:
    bool take(std::size_t count, std::uint8_t* out);
    std::span<const std::uint8_t> m_bytes;
    std::size_t m_pos = 0;
    bool m_pastEnd = false;
};

class ByteWriter {
public:
    void writeInteger(std::int16_t v);
    void writeLong(std::int32_t v);
    void writeSingle(float v);
    // Texts are given in UTF-8 and written in Windows-1252.
    void writeShortText(std::string_view utf8);
    void writeLongBytes(std::span<const std::uint8_t> bytes);
    // Padded on the right with blanks, cut at the width.
    void writeFixedText(std::string_view utf8, std::size_t width);
    void writeRaw(std::span<const std::uint8_t> bytes);

    const Bytes& bytes() const { return m_bytes; }
    Bytes take() { return std::move(m_bytes); }

private:
    Bytes m_bytes;
};

// The largest file the program reads whole (maps, snapshots, pictures).
constexpr std::uintmax_t MaxWholeFileBytes = 256u << 20;

// Why a file cannot be read. `missing`: nothing at the path (the caller's own "does not exist"
// message). Otherwise `problem` ends the sentence "The file PATH ..." ("is a folder.", "cannot be
// read: permission denied.", "is larger than 256 MB."); both empty when the file can be read.
struct FileReadProblem {
    bool missing = false;
    std::string problem;
    bool ok() const { return !missing && problem.empty(); }
};

// Looks at what is at the path without reading it: a folder, a named pipe, a device, a link loop, a
// file above maxBytes or one that cannot be opened for reading. Never blocks on a named pipe.
FileReadProblem fileReadProblem(const std::filesystem::path& file, std::uintmax_t maxBytes = MaxWholeFileBytes);

// The whole file, or why it cannot be read (out is then empty).
FileReadProblem readWholeFileExplained(const std::filesystem::path& file, Bytes& out,
                                       std::uintmax_t maxBytes = MaxWholeFileBytes);

// The whole file, or nothing when it cannot be read. Files above maxBytes are not read.
bool readWholeFile(const std::filesystem::path& file, Bytes& out, std::uintmax_t maxBytes = MaxWholeFileBytes);

} // namespace tavelin

#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace tavelin {

// Beyond this size a settings file is not read at all (it reads as missing, and is not rewritten), so
// that a huge or hostile file cannot exhaust memory. A real one holds a few kilobytes.
inline constexpr std::uintmax_t MaxIniFileBytes = 4u << 20;

// At most this many characters of a value are read (GetPrivateProfileString's 255-byte buffer).
inline constexpr std::size_t MaxIniValueLength = 254;

// One key to write: section, key and the value as text (UTF-8).
struct IniEntry {
    std::string section;
    std::string key;
    std::string value;
};

// The text of an initialization file as it is on disk (Windows-1252 bytes, any of CRLF, LF or CR
// line ends), read and changed with the rules of the Windows profile functions:
// - "[Section]" lines open sections, "key=value" lines hold keys, lines starting with ';' are
//   comments; everything else is kept but means nothing;
// - sections and keys are compared ignoring case; only the first section of a name counts, and in
//   it the first key of a name;
// - names and values are trimmed; a value wholly enclosed in double quotes loses them; at most 254
//   characters of a value are read;
// - changing a key touches only its value; a new key goes after the last key of its section, a new
//   section at the end of the text. Everything else stays byte for byte.
// Names and values are UTF-8 in this interface.
class IniText {
public:
    IniText() = default;
    explicit IniText(std::string bytes) : m_bytes(std::move(bytes)) {}

    // The value as stored (trimmed, quotes removed, cut at 254 characters), or nothing when the
    // section or key is missing.
    std::optional<std::string> value(std::string_view section, std::string_view key) const;

    // GetPrivateProfileInt: the leading number of the value ("12abc" reads 12, "abc" 0), the default
    // when the key is missing or its value empty. A value outside the 16-bit range reads as 0 (the
    // assignment to an Integer fails, and a failed read leaves zero).
    int readInt(std::string_view section, std::string_view key, int defaultValue) const;
    // NumberOf of the text read (the default standing in as its decimal text), to the nearest
    // integer; outside the 32-bit range 0.
    std::int32_t readLong(std::string_view section, std::string_view key, std::int32_t defaultValue) const;
    // NumberOf of the text read; outside the range of a single 0.
    float readSingle(std::string_view section, std::string_view key, float defaultValue) const;
    std::string readText(std::string_view section, std::string_view key, std::string_view defaultValue) const;

    // Sets the key to the value, adding the key and the section when missing. A value with blanks at
    // either end, or one that is itself wholly quoted, is written in double quotes so that it reads
    // back as given. Returns an empty text, or the reason nothing was changed (a name that cannot be
    // stored, or a line break in the value).
    std::string set(std::string_view section, std::string_view key, std::string_view value);

    const std::string& bytes() const { return m_bytes; }

private:
    std::string m_bytes;
};

// The settings file on disk. Nothing is cached: every read looks at the file as it is now; every
// write reads it, changes it and replaces it atomically. A missing, unreadable or oversized file
// gives every default; the first write creates it.
class IniFile {
public:
    explicit IniFile(std::filesystem::path file) : m_file(std::move(file)) {}

    const std::filesystem::path& path() const { return m_file; }

    // The file's text now (empty when it is missing, unreadable or larger than MaxIniFileBytes).
    // Lets a reader of many keys look at the file once.
    IniText load() const;

    // See IniText for the rules.
    int readInt(std::string_view section, std::string_view key, int defaultValue) const;
    std::int32_t readLong(std::string_view section, std::string_view key, std::int32_t defaultValue) const;
    float readSingle(std::string_view section, std::string_view key, float defaultValue) const;
    std::string readText(std::string_view section, std::string_view key, std::string_view defaultValue) const;

    // Writes the value as text, creating the file, the section and the key as needed. The file is
    // replaced atomically; returns an empty text on success, otherwise the reason.
    std::string writeText(std::string_view section, std::string_view key, std::string_view value) const;

    // Writes several keys in one pass: the file is read once, every key changed, and written once.
    // Returns the first error text (empty on success). An entry that cannot be stored is skipped
    // and reported; the others are still written. An existing file that cannot be read (or is too
    // large to be read) is left alone rather than replaced.
    std::string writeTexts(std::span<const IniEntry> entries) const;

private:
    std::filesystem::path m_file;
};

}  // namespace tavelin

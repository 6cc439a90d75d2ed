#include "inifile.h"

#include "binaryio.h"
#include "cp1252.h"
#include "numbers.h"

#include <algorithm>
#include <limits>
#include <system_error>

namespace tavelin {

namespace {

// The blanks the profile functions trim from names and values.
bool isBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\v' || c == '\f';
}

std::string_view trimBlanks(std::string_view s)
{
    while (!s.empty() && isBlank(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && isBlank(s.back()))
        s.remove_suffix(1);
    return s;
}

// Upper to lower case within Windows-1252, so that "ÜBER" and "über" name the same key as Windows'
// case-insensitive comparison has it.
unsigned char foldCase(unsigned char c)
{
    if ((c >= 'A' && c <= 'Z') || (c >= 0xC0 && c <= 0xDE && c != 0xD7))
        return static_cast<unsigned char>(c + 0x20);
    switch (c) {
    case 0x8A:
        return 0x9A;  // Š
    case 0x8C:
        return 0x9C;  // Œ
    case 0x8E:
        return 0x9E;  // Ž
    case 0x9F:
        return 0xFF;  // Ÿ
    default:
        return c;
    }
}

bool sameName(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (foldCase(static_cast<unsigned char>(a[i])) != foldCase(static_cast<unsigned char>(b[i])))
            return false;
    }
    return true;
}

// One line of the text: its content is [begin, end), its line end [end, next).
struct Line {
    std::size_t begin = 0;
    std::size_t end = 0;
    std::size_t next = 0;
};

// Walks the lines of a text, taking CRLF, LF and CR as line ends. A UTF-8 byte order mark at the
// start is passed over (an editor may have put one there).
class LineCursor {
public:
    explicit LineCursor(std::string_view text) : m_text(text)
    {
        if (m_text.starts_with("\xEF\xBB\xBF"))
            m_pos = 3;
    }

    bool next(Line& line)
    {
        if (m_pos >= m_text.size())
            return false;
        line.begin = m_pos;
        std::size_t i = m_pos;
        while (i < m_text.size() && m_text[i] != '\n' && m_text[i] != '\r')
            ++i;
        line.end = i;
        if (i < m_text.size())
            i += (m_text[i] == '\r' && i + 1 < m_text.size() && m_text[i + 1] == '\n') ? 2 : 1;
        line.next = i;
        m_pos = i;
        return true;
    }

private:
    std::string_view m_text;
    std::size_t m_pos = 0;
};

enum class LineKind { Other, Section, Key };

struct LineInfo {
    LineKind kind = LineKind::Other;
    std::string_view name;       // section or key name, trimmed
    std::size_t valueBegin = 0;  // keys: offset in the text where the value starts (after '=' and blanks)
    std::string_view value;      // keys: the value, trimmed
};

LineInfo classify(std::string_view text, const Line& line)
{
    LineInfo info;
    const std::string_view content = text.substr(line.begin, line.end - line.begin);
    const std::string_view body = trimBlanks(content);
    if (body.empty() || body.front() == ';')
        return info;
    if (body.front() == '[') {
        const std::size_t close = body.find(']');
        if (close != std::string_view::npos) {
            info.kind = LineKind::Section;
            info.name = trimBlanks(body.substr(1, close - 1));
        }
        return info;
    }
    const std::size_t equals = content.find('=');
    if (equals == std::string_view::npos)
        return info;
    info.kind = LineKind::Key;
    info.name = trimBlanks(content.substr(0, equals));
    std::size_t valueBegin = equals + 1;
    while (valueBegin < content.size() && isBlank(content[valueBegin]))
        ++valueBegin;
    info.valueBegin = line.begin + valueBegin;
    info.value = trimBlanks(content.substr(valueBegin));
    return info;
}

// Where a key is, or where it would go.
struct Location {
    bool sectionFound = false;
    bool keyFound = false;
    Line keyLine;      // the key's line when found
    LineInfo key;      // ... and what it holds
    Line lastKeyLine;  // the section's last key line, or its header line: a new key goes after it
    Line lastLine;     // the text's last line (when the section was not found)
    bool anyLine = false;
};

// Only the first section of the name counts, and in it the first key of the name.
Location locate(std::string_view text, std::string_view section, std::string_view key)
{
    Location loc;
    LineCursor cursor(text);
    Line line;
    bool inSection = false;
    while (cursor.next(line)) {
        loc.anyLine = true;
        loc.lastLine = line;
        const LineInfo info = classify(text, line);
        if (info.kind == LineKind::Section) {
            if (inSection)
                return loc;  // the end of the first section of the name
            if (sameName(info.name, section)) {
                inSection = true;
                loc.sectionFound = true;
                loc.lastKeyLine = line;
            }
        } else if (inSection && info.kind == LineKind::Key) {
            loc.lastKeyLine = line;
            if (sameName(info.name, key)) {
                loc.keyFound = true;
                loc.keyLine = line;
                loc.key = info;
                return loc;
            }
        }
    }
    return loc;
}

// What a reader receives of a stored value: without enclosing double quotes, at most 254 characters.
std::string_view storedValue(std::string_view value)
{
    if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
        value = value.substr(1, value.size() - 2);
    return value.substr(0, std::min(value.size(), MaxIniValueLength));
}

// GetPrivateProfileInt reads the value into a 30-character buffer and converts it the way
// RtlUnicodeStringToInteger does in base 10: leading control characters and blanks skipped, one sign,
// then digits, 32-bit arithmetic that wraps.
int profileInt(std::string_view value, int defaultValue)
{
    if (value.empty())
        return defaultValue;
    value = value.substr(0, std::min<std::size_t>(value.size(), 29));
    std::size_t i = 0;
    while (i < value.size() && static_cast<unsigned char>(value[i]) <= ' ')
        ++i;
    bool minus = false;
    if (i < value.size() && (value[i] == '+' || value[i] == '-')) {
        minus = value[i] == '-';
        ++i;
    }
    std::uint32_t total = 0;
    for (; i < value.size() && value[i] >= '0' && value[i] <= '9'; ++i)
        total = total * 10u + std::uint32_t(value[i] - '0');
    const auto result = static_cast<std::int32_t>(minus ? 0u - total : total);
    if (result < std::numeric_limits<std::int16_t>::min() ||
        result > std::numeric_limits<std::int16_t>::max())
        return 0;
    return result;
}

std::int32_t longOf(std::string_view text)
{
    const double v = NumberOf(text);
    // Beyond the 32-bit range the conversion fails, and a failed read leaves zero. Halves round to
    // even, so -2147483648.5 still fits and 2147483647.5 does not.
    if (!(v >= -2147483648.5 && v < 2147483647.5))
        return 0;
    return static_cast<std::int32_t>(nearest(v));
}

float singleOf(std::string_view text)
{
    const double v = NumberOf(text);
    if (!(v >= -double(std::numeric_limits<float>::max()) && v <= double(std::numeric_limits<float>::max())))
        return 0.0f;
    return static_cast<float>(v);
}

// The line end new lines take: the text's own (from its first line), LF for a new file.
std::string_view lineEndOf(std::string_view text)
{
    const std::size_t i = text.find_first_of("\r\n");
    if (i == std::string_view::npos || text[i] == '\n')
        return "\n";
    return (i + 1 < text.size() && text[i + 1] == '\n') ? "\r\n" : "\r";
}

bool hasLineBreak(std::string_view s)
{
    return s.find_first_of("\r\n") != std::string_view::npos;
}

// A value that would lose blanks at its ends, or its own enclosing quotes, when read is stored in
// double quotes, which the reader removes.
bool needsQuotes(std::string_view v)
{
    if (v.empty())
        return false;
    if (isBlank(v.front()) || isBlank(v.back()))
        return true;
    return v.size() >= 2 && v.front() == '"' && v.back() == '"';
}

}  // namespace

std::optional<std::string> IniText::value(std::string_view section, std::string_view key) const
{
    const std::string wantedSection = toCp1252(trimBlanks(section));
    const std::string wantedKey = toCp1252(trimBlanks(key));
    const Location loc = locate(m_bytes, wantedSection, wantedKey);
    if (!loc.keyFound)
        return std::nullopt;
    return std::string(storedValue(loc.key.value));
}

int IniText::readInt(std::string_view section, std::string_view key, int defaultValue) const
{
    const std::optional<std::string> v = value(section, key);
    return v ? profileInt(*v, defaultValue) : defaultValue;
}

std::int32_t IniText::readLong(std::string_view section, std::string_view key,
                               std::int32_t defaultValue) const
{
    const std::optional<std::string> v = value(section, key);
    return v ? longOf(*v) : defaultValue;
}

float IniText::readSingle(std::string_view section, std::string_view key, float defaultValue) const
{
    const std::optional<std::string> v = value(section, key);
    return v ? singleOf(*v) : defaultValue;
}

std::string IniText::readText(std::string_view section, std::string_view key,
                              std::string_view defaultValue) const
{
    const std::optional<std::string> v = value(section, key);
    return v ? fromCp1252(*v) : std::string(defaultValue);
}

std::string IniText::set(std::string_view section, std::string_view key, std::string_view value)
{
    const std::string sectionName = toCp1252(trimBlanks(section));
    const std::string keyName = toCp1252(trimBlanks(key));
    if (sectionName.empty() || hasLineBreak(sectionName) || sectionName.find(']') != std::string::npos)
        return "the settings section \"" + std::string(section) + "\" cannot be stored";
    if (keyName.empty() || hasLineBreak(keyName) || keyName.find('=') != std::string::npos ||
        keyName.front() == ';' || keyName.front() == '[')
        return "the settings key \"" + std::string(key) + "\" cannot be stored";
    std::string stored = toCp1252(value);
    if (hasLineBreak(stored))
        return "the value of settings key " + std::string(section) + "/" + std::string(key) +
               " holds a line break and cannot be stored";
    if (needsQuotes(stored))
        stored = '"' + stored + '"';

    const Location loc = locate(m_bytes, sectionName, keyName);
    const std::string eol(lineEndOf(m_bytes));
    if (loc.keyFound) {
        m_bytes.replace(loc.key.valueBegin, loc.keyLine.end - loc.key.valueBegin, stored);
    } else if (loc.sectionFound) {
        const Line& after = loc.lastKeyLine;
        std::string insert =
            after.next == after.end ? eol : std::string();  // the file's last line had no end
        insert += keyName + "=" + stored + eol;
        m_bytes.insert(after.next, insert);
    } else {
        std::string append;
        if (loc.anyLine) {
            if (loc.lastLine.next == loc.lastLine.end)
                append += eol;
            const std::string_view last(m_bytes.data() + loc.lastLine.begin,
                                        loc.lastLine.end - loc.lastLine.begin);
            if (!trimBlanks(last).empty())
                append += eol;  // a blank line between sections
        }
        append += "[" + sectionName + "]" + eol + keyName + "=" + stored + eol;
        m_bytes += append;
    }
    return {};
}

IniText IniFile::load() const
{
    Bytes bytes;
    if (!readWholeFile(m_file, bytes, MaxIniFileBytes))
        return IniText();
    return IniText(std::string(bytes.begin(), bytes.end()));
}

int IniFile::readInt(std::string_view section, std::string_view key, int defaultValue) const
{
    return load().readInt(section, key, defaultValue);
}

std::int32_t IniFile::readLong(std::string_view section, std::string_view key,
                               std::int32_t defaultValue) const
{
    return load().readLong(section, key, defaultValue);
}

float IniFile::readSingle(std::string_view section, std::string_view key, float defaultValue) const
{
    return load().readSingle(section, key, defaultValue);
}

std::string IniFile::readText(std::string_view section, std::string_view key,
                              std::string_view defaultValue) const
{
    return load().readText(section, key, defaultValue);
}

std::string IniFile::writeText(std::string_view section, std::string_view key, std::string_view value) const
{
    const IniEntry entry{std::string(section), std::string(key), std::string(value)};
    return writeTexts(std::span<const IniEntry>(&entry, 1));
}

std::string IniFile::writeTexts(std::span<const IniEntry> entries) const
{
    namespace fs = std::filesystem;
    if (entries.empty())
        return {};
    IniText text;
    std::error_code ec;
    if (fs::exists(m_file, ec)) {
        Bytes bytes;
        if (!readWholeFile(m_file, bytes, MaxIniFileBytes)) {
            // Replacing a file we could not read would lose it.
            const std::uintmax_t size = fs::is_regular_file(m_file, ec) ? fs::file_size(m_file, ec) : 0;
            if (!ec && size > MaxIniFileBytes)
                return "cannot write " + m_file.string() + ": the file is larger than " +
                       std::to_string(MaxIniFileBytes >> 20) + " MB";
            return "cannot write " + m_file.string() + ": the file cannot be read";
        }
        text = IniText(std::string(bytes.begin(), bytes.end()));
    }

    std::string firstError;
    bool changed = false;
    for (const IniEntry& entry : entries) {
        std::string error = text.set(entry.section, entry.key, entry.value);
        if (error.empty())
            changed = true;
        else if (firstError.empty())
            firstError = std::move(error);
    }
    if (!changed)
        return firstError;

    const std::string& bytes = text.bytes();
    std::string writeError = writeFileAtomically(
        m_file,
        std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
    return firstError.empty() ? writeError : firstError;
}

}  // namespace tavelin

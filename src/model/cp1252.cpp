/*
 * Converts text between Windows-1252 bytes and UTF-8. Decoding maps each byte to one code point,
 * taking bytes 0x80..0x9F from a 32-entry table and every other byte as itself, and writes that
 * code point as UTF-8. Encoding reads UTF-8 sequences by their lead byte and turns each code point
 * back into a byte by searching the same table. It writes '?' for malformed bytes and for
 * characters the code page lacks.
 */
#include "cp1252.h"

#include <array>
#include <cstdint>

namespace tavelin {

namespace {

// Code points of bytes 0x80..0x9F; the unassigned ones keep their own value.
constexpr std::array<char32_t, 32> HighControls = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

char32_t decodeByte(unsigned char b)
{
    if (b >= 0x80 && b <= 0x9F)
        return HighControls[b - 0x80];
    return b;
}

// Picks 1 to 4 bytes by range; for example, U+20AC (below 0x10000) becomes the three bytes 0xE2
// 0x82 0xAC.
void appendUtf8(std::string& out, char32_t c)
{
    if (c < 0x80) {
        out += char(c);
    } else if (c < 0x800) {
        out += char(0xC0 | (c >> 6));
        out += char(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += char(0xE0 | (c >> 12));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    } else {
        out += char(0xF0 | (c >> 18));
        out += char(0x80 | ((c >> 12) & 0x3F));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    }
}

int encodeCodePoint(char32_t c)
{
    // Below 0x80 and in 0xA0..0xFF, byte and code point are equal. Only 0x80..0x9F needs the table
    // search, and since the table also lists the five C1 values, those come back as their own
    // bytes.
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF))
        return int(c);
    for (int i = 0; i < 32; ++i) {
        if (HighControls[std::size_t(i)] == c)
            return 0x80 + i;
    }
    return '?';
}

} // namespace

std::string fromCp1252(std::string_view bytes)
{
    std::string out;
    // Each input byte yields at least one output byte, so the input size is a lower bound.
    out.reserve(bytes.size());
    for (char ch : bytes)
        appendUtf8(out, decodeByte(static_cast<unsigned char>(ch)));
    return out;
}

std::string toCp1252(std::string_view utf8)
{
    std::string out;
    out.reserve(utf8.size());
    std::size_t i = 0;
    while (i < utf8.size()) {
        const auto lead = static_cast<unsigned char>(utf8[i]);
        // The length comes from the lead byte: 0xxxxxxx gives 1, 110xxxxx 2, 1110xxxx 3 and
        // 11110xxx 4. A continuation byte or 0xF8 and above gives 0, and like a sequence running
        // past the end, it becomes '?'.
        int length = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 0;
        if (length == 0 || i + std::size_t(length) > utf8.size()) {
            out += '?';  // a stray byte that is not UTF-8
            ++i;
            continue;
        }
        char32_t c = length == 1 ? lead : length == 2 ? (lead & 0x1F) : length == 3 ? (lead & 0x0F) : (lead & 0x07);
        bool valid = true;
        for (int k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(utf8[i + std::size_t(k)]);
            if ((next & 0xC0) != 0x80) {
                valid = false;
                break;
            }
            // For example, 0xC3 0xA9 gives (0x03 << 6) | 0x29 = 0xE9, which is stored as the byte
            // 0xE9.
            c = (c << 6) | (next & 0x3F);
        }
        // Only the lead byte is skipped, so the bytes after it are read again as possible lead
        // bytes.
        if (!valid) {
            out += '?';
            ++i;
            continue;
        }
        out += char(encodeCodePoint(c));
        i += std::size_t(length);
    }
    return out;
}

} // namespace tavelin

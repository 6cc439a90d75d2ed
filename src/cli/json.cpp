/*
 * Builds JSON text by appending to one string: jsonQuoted escapes strings, and JsonWriter keeps
 * two flags so that each begin, key and value call puts ", " or nothing before itself. A key sets
 * m_afterKey, which makes the next value skip the separator, and every finished item sets
 * m_needComma. Output stays on one line, and only the close of the outermost object adds a
 * newline. Calls must come in JSON order, since the writer does not check the order it is given.
 */
#include "json.h"

#include <charconv>
#include <cmath>
#include <cstdio>

namespace tavelin {

std::string jsonQuoted(std::string_view text)
{
    std::string out = "\"";
    for (const char c : text) {
        switch (c) {
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        default:
            if (static_cast<unsigned char>(c) < 0x20) {
                char escaped[8];
                std::snprintf(escaped, sizeof escaped, "\\u%04x", static_cast<unsigned char>(c));
                out += escaped;
            } else {
                out += c;  // UTF-8 passes through
            }
        }
    }
    return out + "\"";
}

void JsonWriter::separate()
{
    if (m_afterKey) {
        m_afterKey = false;
        return;
    }
    if (m_needComma)
        m_out += ", ";
}

void JsonWriter::beginObject()
{
    separate();
    m_out += "{";
    m_needComma = false;
    ++m_depth;
}

// Only objects count depth, so a top-level array gets no trailing newline.
void JsonWriter::endObject()
{
    m_out += "}";
    m_needComma = true;
    --m_depth;
    if (m_depth == 0)
        m_out += "\n";
}

void JsonWriter::beginArray()
{
    separate();
    m_out += "[";
    m_needComma = false;
}

void JsonWriter::endArray()
{
    m_out += "]";
    m_needComma = true;
}

void JsonWriter::key(std::string_view name)
{
    separate();
    m_out += jsonQuoted(name);
    m_out += ": ";
    m_afterKey = true;
    m_needComma = true;
}

void JsonWriter::value(std::string_view text)
{
    separate();
    m_out += jsonQuoted(text);
    m_needComma = true;
}

void JsonWriter::value(long long number)
{
    separate();
    m_out += std::to_string(number);
    m_needComma = true;
}

namespace {

// The shortest text that reads back as the same number, "." as the decimal point in any locale,
// and at least one decimal so that a reader sees a real number.
template <typename Number>
std::string numberText(Number number)
{
    char text[64];
    const auto result = std::to_chars(text, text + sizeof text, number);
    std::string s(text, result.ptr);
    // Integral results get ".0": 3.0 comes out of to_chars as "3" and becomes "3.0", while 1e+20
    // already has an exponent and stays as it is.
    if (s.find_first_of(".e") == std::string::npos)
        s += ".0";
    return s;
}

} // namespace

void JsonWriter::value(double number)
{
    separate();
    m_out += std::isfinite(number) ? numberText(number) : "null";
    m_needComma = true;
}

void JsonWriter::value(float number)
{
    separate();
    m_out += std::isfinite(number) ? numberText(number) : "null";
    m_needComma = true;
}

void JsonWriter::value(bool flag)
{
    separate();
    m_out += flag ? "true" : "false";
    m_needComma = true;
}

void JsonWriter::value(std::nullptr_t)
{
    separate();
    m_out += "null";
    m_needComma = true;
}

} // namespace tavelin

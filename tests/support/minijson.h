/*
 * Parses JSON text into a tree of Json values by recursive descent. JsonParser moves one position
 * through text it borrows by reference, and parseValue picks a branch from the first non-blank
 * character, recursing for arrays and objects. parse then rejects anything left after the value.
 * Each Json node keeps one kind and fills only the field for that kind. Object members stay in
 * document order and are found by a linear scan, so the first of repeated keys wins.
 */
#pragma once

// A small JSON reader for the tests of the CLI's documented outputs.

#include <cctype>
#include <cstdlib>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace tavelin::test {

struct Json {
    enum class Kind { Null, Bool, Number, String, Array, Object } kind = Kind::Null;
    bool flag = false;
    double number = 0;
    std::string text;
    std::vector<Json> items;
    std::vector<std::pair<std::string, Json>> members;  // in document order

    bool has(const std::string& key) const
    {
        for (const auto& m : members)
            if (m.first == key)
                return true;
        return false;
    }
    // Throws instead of returning a null node, so a test that reads a missing key fails at once;
    // with repeated keys the first one is returned.
    const Json& operator[](const std::string& key) const
    {
        for (const auto& m : members)
            if (m.first == key)
                return m.second;
        throw std::runtime_error("no key " + key);
    }
    // items.at throws std::out_of_range for an index past the end, and for any non-array node,
    // whose items are empty.
    const Json& operator[](std::size_t i) const { return items.at(i); }
    // A string, number, bool or null reports items.size(), which is 0 for them.
    std::size_t size() const { return kind == Kind::Object ? members.size() : items.size(); }
    // Truncates toward zero: 2.9 gives 2 and -2.9 gives -2.
    int asInt() const { return static_cast<int>(number); }
};

class JsonParser {
public:
    explicit JsonParser(const std::string& text) : m_text(text) {}

    Json parse()
    {
        Json value = parseValue();
        skipBlanks();
        // Blanks after the value are allowed; any other character left over fails the whole parse.
        if (m_pos != m_text.size())
            throw std::runtime_error("trailing text at " + std::to_string(m_pos));
        return value;
    }

private:
    void skipBlanks()
    {
        while (m_pos < m_text.size() && std::isspace(static_cast<unsigned char>(m_text[m_pos])))
            ++m_pos;
    }
    // Every branch decision goes through peek, so blanks are skipped before each token and reading
    // past the end throws instead of indexing out of range.
    char peek()
    {
        skipBlanks();
        if (m_pos >= m_text.size())
            throw std::runtime_error("unexpected end");
        return m_text[m_pos];
    }
    void expect(char c)
    {
        if (peek() != c)
            throw std::runtime_error(std::string("expected ") + c + " at " + std::to_string(m_pos));
        ++m_pos;
    }
    std::string parseString()
    {
        expect('"');
        std::string out;
        // Stops at the closing quote and leaves it for expect; an unterminated string runs to the
        // end and expect then throws "unexpected end".
        while (m_pos < m_text.size() && m_text[m_pos] != '"') {
            char c = m_text[m_pos++];
            if (c == '\\') {
                // at() throws when the text ends right after a backslash.
                const char e = m_text.at(m_pos++);
                switch (e) {
                case 'n': out += '\n'; break;
                case 'r': out += '\r'; break;
                case 't': out += '\t'; break;
                case 'u': {
                    const int code = std::stoi(m_text.substr(m_pos, 4), nullptr, 16);
                    m_pos += 4;
                    out += char(code);  // the CLI escapes only control characters this way
                    break;
                }
                // Any other escaped character, such as a quote, backslash or slash, is kept as
                // itself.
                default: out += e;
                }
            } else {
                out += c;
            }
        }
        expect('"');
        return out;
    }
    Json parseValue()
    {
        Json v;
        const char c = peek();
        if (c == '{') {
            v.kind = Json::Kind::Object;
            ++m_pos;
            // The empty object is taken before the loop, which always expects a key string first.
            if (peek() == '}') {
                ++m_pos;
                return v;
            }
            while (true) {
                std::string key = parseString();
                expect(':');
                v.members.emplace_back(std::move(key), parseValue());
                // A comma demands another member, so a trailing comma before the brace fails in
                // parseString's expect('"').
                if (peek() == ',') {
                    ++m_pos;
                    continue;
                }
                expect('}');
                return v;
            }
        }
        if (c == '[') {
            v.kind = Json::Kind::Array;
            ++m_pos;
            if (peek() == ']') {
                ++m_pos;
                return v;
            }
            while (true) {
                v.items.push_back(parseValue());
                if (peek() == ',') {
                    ++m_pos;
                    continue;
                }
                expect(']');
                return v;
            }
        }
        if (c == '"') {
            v.kind = Json::Kind::String;
            v.text = parseString();
            return v;
        }
        // The literals match by prefix alone, so "truex" reads as true and the leftover "x" then
        // fails a later expect or the trailing-text check.
        if (m_text.compare(m_pos, 4, "true") == 0 || m_text.compare(m_pos, 5, "false") == 0) {
            v.kind = Json::Kind::Bool;
            v.flag = m_text[m_pos] == 't';
            m_pos += v.flag ? 4 : 5;
            return v;
        }
        if (m_text.compare(m_pos, 4, "null") == 0) {
            // null only advances: v keeps its default Null kind.
            m_pos += 4;
            return v;
        }
        v.kind = Json::Kind::Number;
        char* end = nullptr;
        // Anything else must be a number; strtod reports where it stopped, and no progress means a
        // malformed value.
        v.number = std::strtod(m_text.c_str() + m_pos, &end);
        if (end == m_text.c_str() + m_pos)
            throw std::runtime_error("bad value at " + std::to_string(m_pos));
        // The exact spelling is kept in text, so a test can tell "1.50" from "1.5".
        v.text = m_text.substr(m_pos, std::size_t(end - (m_text.c_str() + m_pos)));
        m_pos = std::size_t(end - m_text.c_str());
        return v;
    }

    // Only a reference: the text must outlive the parser.
    const std::string& m_text;
    std::size_t m_pos = 0;
};

inline Json parseJson(const std::string& text)
{
    // The temporary parser lives just for this call, so the borrowed text stays valid throughout.
    return JsonParser(text).parse();
}

} // namespace tavelin::test

#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace tavelin {

// A small writer of compact JSON with two-space indentation for objects and one-line arrays of
// numbers, enough for the CLI's documented outputs.
class JsonWriter {
public:
    void beginObject();
    void endObject();
    void beginArray();
    void endArray();
    // A key inside an object; the next value belongs to it.
    void key(std::string_view name);
    void value(std::string_view text);
    void value(const char* text) { value(std::string_view(text)); }
    void value(const std::string& text) { value(std::string_view(text)); }
    void value(long long number);
    void value(int number) { value(static_cast<long long>(number)); }
    void value(double number);
    // The shortest text that reads back as the same single-precision number.
    void value(float number);
    void value(bool flag);
    void value(std::nullptr_t);

    // Shorthands for a key and its value.
    template <typename T>
    void field(std::string_view name, const T& v)
    {
        key(name);
        value(v);
    }

    const std::string& text() const { return m_out; }

private:
    void separate();
    std::string m_out;
    bool m_needComma = false;
    bool m_afterKey = false;
    int m_depth = 0;
};

std::string jsonQuoted(std::string_view text);

} // namespace tavelin

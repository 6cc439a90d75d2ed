/*
 * Turns text and numbers into the forms the file and field code uses: rounding halves to even,
 * reading a leading number out of text, wrapping to a 16-bit field, trimming, and ASCII case
 * folding and comparison.
 */
#include "numbers.h"

#include <cctype>
#include <charconv>
#include <cmath>

namespace tavelin {

long long nearest(double v)
{
    return static_cast<long long>(std::nearbyint(v));  // the default rounding mode sends halves to even
}

// " 1 2.5e3x" collects "12.5e3" and returns 12500. A sign is kept only at the start or right after
// e, and text with no digit, such as "-" or ".", gives 0.
double NumberOf(std::string_view text)
{
    // Collect the leading characters that can form a number, skipping blanks as the original
    // number parser did ("1 2" reads as 12).
    std::string digits;
    bool seenDigit = false, seenPoint = false, seenExponent = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == ' ' || c == '\t')
            continue;
        if (std::isdigit(static_cast<unsigned char>(c))) {
            digits += c;
            seenDigit = true;
        } else if ((c == '-' || c == '+') && (digits.empty() || digits.back() == 'e')) {
            digits += c;
        } else if (c == '.' && !seenPoint && !seenExponent) {
            digits += c;
            seenPoint = true;
        } else if ((c == 'e' || c == 'E') && seenDigit && !seenExponent) {
            digits += 'e';
            seenExponent = true;
        } else {
            break;
        }
    }
    if (!seenDigit)
        return 0.0;
    // A trailing exponent marker or sign without digits is not part of the number.
    while (!digits.empty() && (digits.back() == 'e' || digits.back() == '-' || digits.back() == '+'))
        digits.pop_back();
    // from_chars reads "." as the decimal point whatever the process's locale says.
    double value = 0.0;
    const char* begin = digits.data();
    // from_chars does not accept a leading '+', so it is stepped over.
    if (*begin == '+')
        ++begin;
    const auto [end, error] = std::from_chars(begin, digits.data() + digits.size(), value);
    // A value too large for a double reports an error here and also gives 0.
    if (error != std::errc())
        return 0.0;
    return std::isfinite(value) ? value : 0.0;
}

std::int16_t toInteger(long long v)
{
    // Only the low 16 bits are kept: 40000 becomes -25536 and -1 stays -1.
    return static_cast<std::int16_t>(static_cast<std::uint16_t>(static_cast<unsigned long long>(v) & 0xFFFFu));
}

std::string trimmed(std::string_view text)
{
    std::size_t begin = 0, end = text.size();
    while (begin < end && (text[begin] == ' ' || text[begin] == '\t' || text[begin] == '\r' || text[begin] == '\n'))
        ++begin;
    while (end > begin && (text[end - 1] == ' ' || text[end - 1] == '\t' || text[end - 1] == '\r' || text[end - 1] == '\n'))
        --end;
    return std::string(text.substr(begin, end - begin));
}

std::string trimmedRight(std::string_view text)
{
    std::size_t end = text.size();
    // Only spaces are removed; tabs and line breaks stay, unlike in trimmed.
    while (end > 0 && text[end - 1] == ' ')
        --end;
    return std::string(text.substr(0, end));
}

std::string lowerAscii(std::string_view text)
{
    std::string out(text);
    for (char& c : out)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

bool equalsNoCase(std::string_view a, std::string_view b)
{
    // Texts of different lengths are unequal without comparing characters.
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    }
    return true;
}

} // namespace tavelin

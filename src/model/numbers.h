#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace tavelin {

// The nearest integer, halves going to the even neighbour (0.5 -> 0, 1.5 -> 2, 2.5 -> 2).
long long nearest(double v);

// The number formed by the leading characters of the text that make up a number: blanks are
// skipped, "." is the decimal point, an exponent is accepted; 0 when there is none.
double NumberOf(std::string_view text);

// A 16-bit field as a file stores it: wrapped like the 16-bit integer it is.
std::int16_t toInteger(long long v);

std::string trimmed(std::string_view text);
std::string trimmedRight(std::string_view text);
std::string lowerAscii(std::string_view text);
bool equalsNoCase(std::string_view a, std::string_view b);

} // namespace tavelin

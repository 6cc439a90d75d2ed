/*
 * Checks NumberOf, which reads the number a text starts with, including that the C locale's
 * decimal separator does not change its result. Also checks that nearest rounds halves to the even
 * neighbour, and that Windows-1252 and UTF-8 convert both ways. Characters the single-byte
 * encoding cannot hold, and cut UTF-8 sequences, each become '?'.
 */
#include "model/cp1252.h"
#include "model/numbers.h"

#include <gtest/gtest.h>

#include <clocale>

namespace tavelin {
namespace {

TEST(NumberOf, TakesTheLeadingNumberOfTheText)
{
    struct Case {
        const char* text;
        double expected;
    };
    // Blanks between digits are skipped, so "1 2" gives 12. An exponent without digits is ignored,
    // so "2e" gives 2. "0101" is decimal, and "1.2.3" stops at the second dot. A doubled sign or
    // an overflowing exponent gives 0.
    for (const Case& c : {Case{"42", 42}, Case{"  -7 ", -7}, Case{"1 2", 12}, Case{"3.5abc", 3.5}, Case{".5", 0.5},
                          Case{"+4", 4}, Case{"1e3", 1000}, Case{"2e", 2}, Case{"abc", 0}, Case{"", 0}, Case{"-", 0},
                          Case{"--5", 0}, Case{"0101", 101}, Case{"1.2.3", 1.2}, Case{"1e999", 0}}) {
        EXPECT_DOUBLE_EQ(NumberOf(c.text), c.expected) << '"' << c.text << '"';
    }
}

TEST(NumberOf, IgnoresTheDecimalCommaOfTheLocale)
{
    // The locale name is copied because the text setlocale returns may be overwritten by the next
    // setlocale call.
    const char* previous = std::setlocale(LC_NUMERIC, nullptr);
    const std::string saved = previous ? previous : "C";
    if (!std::setlocale(LC_NUMERIC, "de_DE.UTF-8") && !std::setlocale(LC_NUMERIC, "fr_FR.UTF-8"))
        GTEST_SKIP() << "no decimal-comma locale installed";
    EXPECT_DOUBLE_EQ(NumberOf("0.5"), 0.5);
    std::setlocale(LC_NUMERIC, saved.c_str());
}

TEST(Nearest, HalvesGoToTheEvenNeighbour)
{
    // Rounding goes to the nearest whole number and not toward zero, as -2.6 giving -3 shows. Only
    // exact halves go to the even side.
    EXPECT_EQ(nearest(0.5), 0);
    EXPECT_EQ(nearest(1.5), 2);
    EXPECT_EQ(nearest(2.5), 2);
    EXPECT_EQ(nearest(-0.5), 0);
    EXPECT_EQ(nearest(-1.5), -2);
    EXPECT_EQ(nearest(2.4999), 2);
    EXPECT_EQ(nearest(-2.6), -3);
}

TEST(Cp1252, EveryByteDecodesAndEncodesBackToItself)
{
    // All 256 byte values, control bytes included, must survive a decode and re-encode unchanged.
    std::string all;
    for (int b = 0; b < 256; ++b)
        all += char(b);
    EXPECT_EQ(toCp1252(fromCp1252(all)), all);
    EXPECT_EQ(fromCp1252("\x80"), "\u20AC");
    EXPECT_EQ(fromCp1252("Ch\xE2teau"), "Ch\u00E2teau");
    // Each character outside the encoding becomes a single '?', even the one that takes three
    // UTF-8 bytes.
    EXPECT_EQ(toCp1252("\u0153uvre \u2014 \u4E2D"), "\x9Cuvre \x97 ?");
    EXPECT_EQ(toCp1252("bad \xC3"), "bad ?");  // a cut UTF-8 sequence
}

} // namespace
} // namespace tavelin

#include "platform/gifdecode.h"
#include "platform/giffile.h"
#include "platform/keycolour.h"

#include <QRandomGenerator>

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace tavelin {
namespace {

using Bytes = std::vector<std::uint8_t>;

// LZW codes packed as a GIF frame carries them: least significant bit first, the code width
// growing as a decoder's table grows (one entry for every code after the first since a clear).
Bytes packCodes(const std::vector<int>& codes, int codeSize)
{
    const int clear = 1 << codeSize;
    int width = codeSize + 1, next = clear + 2;
    bool previous = false;
    Bytes out;
    std::uint32_t bits = 0;
    int count = 0;
    for (const int code : codes) {
        bits |= std::uint32_t(code) << count;
        count += width;
        for (; count >= 8; count -= 8, bits >>= 8)
            out.push_back(std::uint8_t(bits));
        if (code == clear) {
            width = codeSize + 1;
            next = clear + 2;
            previous = false;
        } else if (code != clear + 1) {
            if (previous && next < 4096 && ++next == 1 << width && width < 12)
                ++width;
            previous = true;
        }
    }
    if (count > 0)
        out.push_back(std::uint8_t(bits));
    return out;
}

// The parts of a hand-made GIF.
struct GifParts {
    int width = 4, height = 4;
    int tableBits = 2;  // a global table of 2^tableBits grey colours
    Bytes beforeFrame;  // extension blocks
    std::uint8_t frameFlags = 0;
    int codeSize = 2;
    Bytes data;  // the LZW data, cut into sub-blocks
    bool terminator = true;
    Bytes afterFrame = {0x3B};
};

Bytes gifOf(const GifParts& p)
{
    Bytes g = {'G', 'I', 'F', '8', '9', 'a'};
    auto word = [&g](int v) {
        g.push_back(std::uint8_t(v));
        g.push_back(std::uint8_t(v >> 8));
    };
    word(p.width);
    word(p.height);
    g.push_back(std::uint8_t(0x80 | (p.tableBits - 1)));
    g.push_back(0);
    g.push_back(0);
    for (int i = 0; i < 1 << p.tableBits; ++i)
        g.insert(g.end(), 3, std::uint8_t(i * 255 / ((1 << p.tableBits) - 1)));
    g.insert(g.end(), p.beforeFrame.begin(), p.beforeFrame.end());
    g.push_back(0x2C);
    word(0);
    word(0);
    word(p.width);
    word(p.height);
    g.push_back(p.frameFlags);
    g.push_back(std::uint8_t(p.codeSize));
    for (std::size_t at = 0; at < p.data.size(); at += 255) {
        const std::size_t n = std::min<std::size_t>(255, p.data.size() - at);
        g.push_back(std::uint8_t(n));
        g.insert(g.end(), p.data.begin() + std::ptrdiff_t(at), p.data.begin() + std::ptrdiff_t(at + n));
    }
    if (p.terminator)
        g.push_back(0);
    g.insert(g.end(), p.afterFrame.begin(), p.afterFrame.end());
    return g;
}

// What the two decoders make of one GIF.
enum class Outcome {
    Same,          // both give the same picture
    BothRefuse,    // neither gives a picture
    LeftToGiflib,  // ours gives nothing, giflib a picture
    NotOurs        // ours gives nothing, whatever giflib makes of it (expected outcomes only)
};

bool matches(Outcome actual, Outcome expected)
{
    return expected == Outcome::NotOurs ? actual != Outcome::Same : actual == expected;
}

Outcome outcomeOf(const Bytes& gif)
{
    const std::optional<QImage> ours = decodePlainGif(gif), giflib = decodePlainGifWithGiflib(gif);
    if (ours) {
        EXPECT_TRUE(giflib) << "ours decoded a GIF giflib refuses";
        EXPECT_EQ(ours->format(), QImage::Format_ARGB32);
        return giflib && *giflib == *ours ? Outcome::Same : Outcome::BothRefuse;
    }
    return giflib ? Outcome::LeftToGiflib : Outcome::BothRefuse;
}

// Pictures as our own GIF writer makes them -- the palettes' pictures -- are all taken by our
// decoder, and read exactly as giflib reads them: few colours and many, tables filled and cleared
// many times over, tiny and odd sizes.
TEST(GifDecode, PicturesOfOurWriterReadAsGiflibReadsThem)
{
    QRandomGenerator random(7);
    struct Case {
        QSize size;
        int colours;  // 0: every pixel its own random colour
    };
    for (const Case& c : {Case{{287, 287}, 0}, Case{{287, 287}, 5}, Case{{287, 287}, 60}, Case{{1, 1}, 1},
                          Case{{2, 2}, 2}, Case{{37, 5}, 0}, Case{{3, 200}, 3}, Case{{300, 2}, 0}}) {
        QImage picture(c.size, QImage::Format_ARGB32);
        for (int y = 0; y < c.size.height(); ++y)
            for (int x = 0; x < c.size.width(); ++x)
                picture.setPixel(x, y, c.colours ? qRgb(40 * int(random.bounded(c.colours)), 90, 7 * ((x + y) % 3))
                                                 : (0xFF000000u | random.generate()));
        picture.setPixel(0, 0, KeyColour);
        const Bytes gif = encodeGif(picture);
        ASSERT_FALSE(gif.empty());
        const std::optional<QImage> ours = decodePlainGif(gif);
        ASSERT_TRUE(ours) << c.size.width() << "x" << c.size.height() << ", " << c.colours << " colours";
        EXPECT_EQ(*ours, *decodePlainGifWithGiflib(gif)) << c.size.width() << "x" << c.size.height();
    }
}

// Code streams made by hand: what the LZW format allows is read as giflib reads it; what a decoder
// might read otherwise is left to giflib; what is damaged is refused by both.
TEST(GifDecode, CodeStreamsReadAsGiflibReadsThemOrAreLeftToIt)
{
    // Code size 2: literals 0-3, clear 4, end 5, the first made code 6.
    std::vector<int> tableFull = {256};  // 64 x 64 pixels at code size 8, no clear once it is full
    for (int i = 0; i < 4096; ++i)
        tableFull.push_back(i % 7);
    struct Case {
        const char* what;
        std::vector<int> codes;
        Outcome outcome;
        int codeSize = 2;
        QSize size = {4, 4};
    };
    const Case cases[] = {
        {"literals", {4, 0, 1, 2, 3, 3, 2, 1, 0, 0, 1, 2, 3, 3, 2, 1, 0, 5}, Outcome::Same},
        {"made codes", {4, 1, 2, 6, 7, 8, 9, 5}, Outcome::Same, 2, {4, 3}},
        {"the code being made (its string: the last one and its own first pixel)", {4, 3, 6, 7, 8, 5}, Outcome::Same,
         2, {5, 2}},
        {"no clear code first", {2, 2, 6, 7, 1, 5}, Outcome::Same, 2, {7, 1}},
        {"a clear code in the middle", {4, 1, 2, 6, 4, 3, 3, 6, 7, 5}, Outcome::Same, 2, {5, 2}},
        {"codes after the last pixel", {4, 0, 6, 7, 8, 9, 1, 5, 3, 3}, Outcome::Same},
        {"no end code", {4, 0, 6, 7, 8, 9}, Outcome::Same, 2, {5, 3}},
        {"a string longer than the pixels left", {4, 0, 6, 7, 8, 8, 8, 5}, Outcome::Same},
        {"the end code before the last pixel", {4, 0, 1, 5}, Outcome::BothRefuse},
        {"the data ends before the last pixel", {4, 0, 1, 2}, Outcome::BothRefuse},
        {"a code beyond the table", {4, 0, 9, 1, 1, 1, 1, 5}, Outcome::NotOurs},
        {"a made code straight after a clear", {4, 6, 1, 1, 1, 1, 5}, Outcome::NotOurs},
        {"a full table not cleared", tableFull, Outcome::LeftToGiflib, 8, {64, 64}},
    };
    for (const Case& c : cases) {
        GifParts parts;
        parts.codeSize = c.codeSize;
        parts.tableBits = c.codeSize;
        parts.width = c.size.width();
        parts.height = c.size.height();
        parts.data = packCodes(c.codes, c.codeSize);
        const Outcome outcome = outcomeOf(gifOf(parts));
        EXPECT_TRUE(matches(outcome, c.outcome)) << c.what << ": " << int(outcome);
    }

    // A literal beyond the colour table: a table of two colours under code size 2.
    GifParts beyond;
    beyond.tableBits = 1;
    beyond.data = packCodes({4, 0, 1, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 5}, 2);
    EXPECT_EQ(outcomeOf(gifOf(beyond)), Outcome::BothRefuse);
}

// The blocks around the frame: what giflib reads as a plain picture our decoder reads the same,
// or leaves to giflib; transparent, interlaced, moved or several frames are no plain picture.
TEST(GifDecode, BlocksAroundTheFrame)
{
    const Bytes codes = packCodes({4, 0, 6, 7, 8, 9, 1, 5}, 2);  // the 4 x 4 pixels
    struct Case {
        const char* what;
        void (*change)(GifParts&);
        Outcome outcome;
    };
    const Case cases[] = {
        {"as made", [](GifParts&) {}, Outcome::Same},
        {"bytes after the trailer", [](GifParts& p) { p.afterFrame = {0x3B, 1, 2, 3}; }, Outcome::Same},
        {"a comment and an opaque control block",
         [](GifParts& p) { p.beforeFrame = {0x21, 0xFE, 2, 'h', 'i', 0, 0x21, 0xF9, 4, 0, 0, 0, 0, 0}; }, Outcome::Same},
        {"an extension after the frame", [](GifParts& p) { p.afterFrame = {0x21, 0xFE, 1, 'x', 0, 0x3B}; }, Outcome::Same},
        {"a transparent colour", [](GifParts& p) { p.beforeFrame = {0x21, 0xF9, 4, 1, 0, 0, 2, 0}; },
         Outcome::BothRefuse},
        {"a control block of another length", [](GifParts& p) { p.beforeFrame = {0x21, 0xF9, 5, 1, 0, 0, 2, 0, 0}; },
         Outcome::LeftToGiflib},
        {"an empty extension", [](GifParts& p) { p.beforeFrame = {0x21, 0xFE, 0}; }, Outcome::NotOurs},
        {"interlaced", [](GifParts& p) { p.frameFlags = 0x40; }, Outcome::BothRefuse},
        {"a local colour table", [](GifParts& p) { p.frameFlags = 0x81; }, Outcome::Same},
        {"a second frame", [](GifParts& p) { p.afterFrame = {0x2C, 0, 0, 0, 0, 4, 0, 4, 0, 0, 2, 1, 0, 0, 0x3B}; },
         Outcome::BothRefuse},
        {"no trailer", [](GifParts& p) { p.afterFrame = {}; }, Outcome::BothRefuse},
        {"no block terminator", [](GifParts& p) { p.terminator = false; }, Outcome::BothRefuse},
        {"a block that is none", [](GifParts& p) { p.afterFrame = {0x99, 0x3B}; }, Outcome::BothRefuse},
    };
    for (const Case& c : cases) {
        GifParts parts;
        parts.data = codes;
        c.change(parts);
        Bytes gif = gifOf(parts);
        if (parts.frameFlags & 0x80) {  // the local table's four colours follow the frame's flags
            // after the flags: then come the code size, the data's one sub-block and its terminator
            const std::size_t at = gif.size() - parts.data.size() - 3 - parts.afterFrame.size();
            gif.insert(gif.begin() + std::ptrdiff_t(at), {9, 9, 9, 60, 60, 60, 120, 120, 120, 250, 250, 250});
        }
        const Outcome outcome = outcomeOf(gif);
        EXPECT_TRUE(matches(outcome, c.outcome)) << c.what << ": " << int(outcome);
    }

    // Code size 1 is valid only for two-colour pictures and read differently by decoders.
    GifParts oneBit;
    oneBit.data = packCodes({2, 0, 1, 1, 0, 4, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 3}, 1);
    oneBit.codeSize = 1;
    oneBit.tableBits = 1;
    EXPECT_FALSE(decodePlainGif(gifOf(oneBit)));

    // Cut anywhere, the GIF is refused.
    GifParts whole;
    whole.data = codes;
    const Bytes gif = gifOf(whole);
    ASSERT_TRUE(decodePlainGif(gif));
    for (std::size_t cut = 0; cut < gif.size(); ++cut)
        EXPECT_FALSE(decodePlainGif(Bytes(gif.begin(), gif.begin() + std::ptrdiff_t(cut)))) << cut;
}

}  // namespace
}  // namespace tavelin

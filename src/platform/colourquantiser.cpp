/*
 * Reduces a picture to an indexed palette. It counts each opaque RGB value in a histogram ordered
 * by value, setting the key colour aside as entry 0. When the colours fit, it keeps every one
 * exactly; otherwise it runs a median cut over the histogram and maps each colour to the nearest
 * box average by a weighted distance. A last pass writes one index per pixel from that
 * colour-to-index map. The median cut reorders runs of its own copy of the colour list in place as
 * it splits boxes.
 */
#include "platform/colourquantiser.h"

#include "platform/keycolour.h"

#include <algorithm>
#include <array>
#include <map>
#include <unordered_map>

namespace tavelin {

namespace {

struct ColourCount {
    std::uint32_t rgb;
    std::uint64_t count;
};

// Channel 0 is red, 1 green and 2 blue: the shift is 16, 8 or 0 bits.
int channel(std::uint32_t rgb, int c)
{
    return int((rgb >> (16 - 8 * c)) & 0xFF);
}

// A box of the median cut: a run of the colour list.
struct Box {
    std::size_t begin, end;
    int widestChannel = 0;
    int range = 0;
    std::uint64_t pixels = 0;
};

void measure(Box& box, const std::vector<ColourCount>& colours)
{
    std::array<int, 3> low{255, 255, 255}, high{0, 0, 0};
    box.pixels = 0;
    for (std::size_t i = box.begin; i < box.end; ++i) {
        for (int c = 0; c < 3; ++c) {
            low[std::size_t(c)] = std::min(low[std::size_t(c)], channel(colours[i].rgb, c));
            high[std::size_t(c)] = std::max(high[std::size_t(c)], channel(colours[i].rgb, c));
        }
        box.pixels += colours[i].count;
    }
    // Starting below zero lets a box of one colour, whose ranges are all 0, still name channel 0
    // as widest; a tie keeps the lower channel, since only a strictly larger range replaces it.
    box.range = -1;
    for (int c = 0; c < 3; ++c) {
        const int r = high[std::size_t(c)] - low[std::size_t(c)];
        if (r > box.range) {
            box.range = r;
            box.widestChannel = c;
        }
    }
}

QRgb average(const Box& box, const std::vector<ColourCount>& colours)
{
    std::array<std::uint64_t, 3> sum{};
    for (std::size_t i = box.begin; i < box.end; ++i)
        for (int c = 0; c < 3; ++c)
            sum[std::size_t(c)] += std::uint64_t(channel(colours[i].rgb, c)) * colours[i].count;
    // The floor of 1 only guards the division; each sum is rounded to the nearest value, e.g. 7
    // over 2 pixels gives (7 + 1) / 2 = 4.
    const std::uint64_t n = std::max<std::uint64_t>(box.pixels, 1);
    return qRgb(int((sum[0] + n / 2) / n), int((sum[1] + n / 2) / n), int((sum[2] + n / 2) / n));
}

// Median cut over the colour list (sorted by value, so the result never depends on the order in
// which the pixels were met): split the box with the widest channel range at its pixel median.
std::vector<QRgb> medianCut(std::vector<ColourCount> colours, int wanted)
{
    std::vector<Box> boxes;
    Box all{0, colours.size()};
    measure(all, colours);
    boxes.push_back(all);
    // Each round splits one box in two, ending at `wanted` boxes or as soon as no box holds two
    // colours.
    while (int(boxes.size()) < wanted) {
        std::size_t pick = boxes.size();
        for (std::size_t i = 0; i < boxes.size(); ++i) {
            if (boxes[i].end - boxes[i].begin < 2)
                continue;
            // The widest range wins, then more pixels; on a full tie the earlier box stays picked.
            if (pick == boxes.size() || boxes[i].range > boxes[pick].range ||
                (boxes[i].range == boxes[pick].range && boxes[i].pixels > boxes[pick].pixels))
                pick = i;
        }
        if (pick == boxes.size())
            break;
        Box box = boxes[pick];
        const int c = box.widestChannel;
        // Sorting by the channel and then by the whole value keeps equal-channel colours in a
        // fixed order, so the split is the same on every run.
        std::stable_sort(colours.begin() + std::ptrdiff_t(box.begin), colours.begin() + std::ptrdiff_t(box.end),
                         [c](const ColourCount& a, const ColourCount& b) {
                             const int ca = channel(a.rgb, c), cb = channel(b.rgb, c);
                             return ca != cb ? ca < cb : a.rgb < b.rgb;
                         });
        // The split falls after the first colour at which the running count reaches half. The loop
        // stops one short of the end, so the second box is never empty. For example, counts 1, 1,
        // 10 give half 6: seen reaches 1 and then 2, the loop ends, and the split is at 2, giving
        // boxes {1, 1} and {10}.
        std::uint64_t half = box.pixels / 2, seen = 0;
        std::size_t split = box.begin + 1;
        for (std::size_t i = box.begin; i < box.end - 1; ++i) {
            seen += colours[i].count;
            split = i + 1;
            if (seen >= half)
                break;
        }
        Box first{box.begin, split}, second{split, box.end};
        measure(first, colours);
        measure(second, colours);
        // The first half takes the picked box's place and the second is appended, so the box count
        // grows by exactly one each round.
        boxes[pick] = first;
        boxes.push_back(second);
    }
    std::vector<QRgb> result;
    for (const Box& box : boxes)
        result.push_back(average(box, colours));
    return result;
}

int distance(QRgb a, QRgb b)
{
    const int dr = qRed(a) - qRed(b), dg = qGreen(a) - qGreen(b), db = qBlue(a) - qBlue(b);
    // A weighted squared distance: a green difference counts most, blue least.
    return 3 * dr * dr + 4 * dg * dg + 2 * db * db;
}

} // namespace

IndexedPicture quantisePicture(const QImage& picture, int maxColours)
{
    IndexedPicture result;
    if (picture.isNull())
        return result;
    maxColours = std::clamp(maxColours, 2, 256);
    const QImage image = picture.convertToFormat(QImage::Format_ARGB32);
    result.width = image.width();
    result.height = image.height();

    std::map<std::uint32_t, std::uint64_t> histogram;
    bool hasKey = false;
    for (int y = 0; y < image.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            if (isKeyColour(line[x]))
                hasKey = true;
            else
                ++histogram[line[x] & 0xFFFFFFu];
        }
    }

    // The key colour, when present, uses one of the slots.
    const int room = maxColours - (hasKey ? 1 : 0);
    if (hasKey)
        result.colours.push_back(KeyColour);
    std::unordered_map<std::uint32_t, std::uint8_t> indexOf;
    // In this path the entries follow the map's ascending value order, each made opaque.
    if (int(histogram.size()) <= room) {
        for (const auto& [rgb, count] : histogram) {
            indexOf[rgb] = std::uint8_t(result.colours.size());
            result.colours.push_back(0xFF000000u | rgb);
        }
    } else {
        std::vector<ColourCount> colours;
        colours.reserve(histogram.size());
        for (const auto& [rgb, count] : histogram)
            colours.push_back({rgb, count});
        const std::size_t first = result.colours.size();
        for (QRgb c : medianCut(std::move(colours), room)) {
            // An average can land on the key colour only by accident; keep it one step away.
            if (isKeyColour(c))
                c = qRgb(254, 0, 255);
            result.colours.push_back(c);
        }
        for (const auto& [rgb, count] : histogram) {
            // The search starts past the key entry, so no other colour can be mapped to it; on a
            // tie, the strict comparison keeps the lower index.
            std::size_t best = first;
            int bestDistance = distance(0xFF000000u | rgb, result.colours[first]);
            for (std::size_t i = first + 1; i < result.colours.size(); ++i) {
                const int d = distance(0xFF000000u | rgb, result.colours[i]);
                if (d < bestDistance) {
                    bestDistance = d;
                    best = i;
                }
            }
            // Colours number at most 256, so every index fits a byte.
            indexOf[rgb] = std::uint8_t(best);
        }
    }

    result.indexes.resize(std::size_t(result.width) * std::size_t(result.height));
    std::size_t at = 0;
    for (int y = 0; y < image.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x)
            result.indexes[at++] = isKeyColour(line[x]) ? 0 : indexOf[line[x] & 0xFFFFFFu];
    }
    return result;
}

} // namespace tavelin

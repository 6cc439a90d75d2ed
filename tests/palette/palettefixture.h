#pragma once

// Small palettes built in a temporary folder for the palette tests.

#include "model/mapmodel.h"
#include "model/messages.h"
#include "model/palettetables.h"
#include "palette/paletteindex.h"
#include "support/recordingmessages.h"
#include "support/tempfolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace tavelin::palettetest {

namespace fs = std::filesystem;

using test::RecordedMessage;
using test::RecordingMessages;
using test::TempFolder;

// Records every loadGraphics call with the palette the tables named during it.
struct GraphicsLoads {
    struct Load {
        std::string caption;
        std::string palette;
        bool operator==(const Load&) const = default;
        friend void PrintTo(const Load& load, std::ostream* os)
        {
            *os << "{" << load.caption << ", " << load.palette << "}";
        }
    };
    std::vector<Load> loads;

    PaletteReadOptions options(PaletteTables& tables, int previousBase, bool indexOnly, MessageSink* messages)
    {
        PaletteReadOptions o;
        o.PreviousBase = previousBase;
        o.IndexOnly = indexOnly;
        o.messages = messages;
        o.loadGraphics = [this, &tables](const std::string& caption) {
            loads.push_back({caption, tables.CurrentPalette});
        };
        return o;
    }
};

// Graphic n of a group of the palette marked tag: every field tells where it came from.
inline PaletteGraphic sampleGraphic(int tag, int group, int n)
{
    const std::string id = std::to_string(tag) + "." + std::to_string(group) + "." + std::to_string(n);
    PaletteGraphic g;
    g.Description = "Graphic " + id;
    g.FileName = "g" + id + ".gif";
    g.Height = Integer(group == 8 ? n - 2 : n % 4);
    g.MoveMod = Integer(n % 3);
    g.ToHitMod = Integer(-(n % 2));
    g.AllowedFlips = Integer(n % 4);
    g.HexText = "T" + id;
    g.GameRules = "Rules of " + id;
    g.CF = Integer(tag * 10 + n);
    return g;
}

inline PathGraphic samplePath(int tag, int group, int n)
{
    const std::string id = std::to_string(tag) + "." + std::to_string(group) + "." + std::to_string(n);
    PathGraphic p;
    p.Description = "Path " + id;
    for (int k = 0; k < SegmentFileCount; ++k)
        p.SegmentFiles[std::size_t(k)] = "p" + id + "-" + std::to_string(k) + ".gif";
    p.Height = Integer(n);
    p.MoveMod = Integer(-n);
    p.ToHitMod = Integer(tag);
    p.PathSpare = Integer(7);
    p.HexText = "P" + id;
    p.GameRules = "Path rules " + id;
    p.CF = Integer(n + 100);
    return p;
}

// perGroup graphics (path types, at most 20) in every group but the unused group 5.
inline PaletteTables::GroupArray groupCounts(int perGroup)
{
    PaletteTables::GroupArray counts{};
    for (int g = 0; g < GroupCountMax; ++g)
        counts[std::size_t(g)] = g == 5 ? 0 : std::min(perGroup, isPathGroup(g) ? MaxPathTypes : MaxGraphicsPerGroup);
    return counts;
}

inline PaletteTables::GroupArray operator+(PaletteTables::GroupArray a, const PaletteTables::GroupArray& b)
{
    for (std::size_t g = 0; g < a.size(); ++g)
        a[g] += b[g];
    return a;
}

// The tables of a palette of the given kind with perGroup graphics of its own after the base counts.
inline std::unique_ptr<PaletteTables> makeTables(int tag, int perGroup, int paletteType = PaletteKind::Standalone,
                                                 const PaletteTables::GroupArray& base = {})
{
    auto tables = std::make_unique<PaletteTables>();
    tables->PaletteType = paletteType;
    tables->BaseCount = base;
    const auto own = groupCounts(perGroup);
    for (int g = 0; g < GroupCountMax; ++g) {
        const auto i = std::size_t(g);
        tables->GroupCount[i] = base[i] + own[i];
        for (int n = base[i] + 1; n <= tables->GroupCount[i]; ++n) {
            if (isPathGroup(g))
                tables->PathGraphics[i][n] = samplePath(tag, g, n);
            else
                tables->PaletteGraphics[i][n] = sampleGraphic(tag, g, n);
        }
    }
    return tables;
}

inline void writeTestPalette(const fs::path& palettes, const std::string& name, int tag, int perGroup,
                             int paletteType = PaletteKind::Standalone, const PaletteTables::GroupArray& base = {})
{
    const auto tables = makeTables(tag, perGroup, paletteType, base);
    ASSERT_EQ(writePalette(palettes, name, *tables), "");
}

// The standard set: Basic (3 per group, tag 1), Intermediate on Basic (2 more, tag 2).
inline const PaletteTables::GroupArray BasicCounts = groupCounts(3);
inline const PaletteTables::GroupArray IntermediateCounts = groupCounts(3) + groupCounts(2);

inline void writeStandardPalettes(const fs::path& palettes)
{
    writeTestPalette(palettes, "Basic", 1, 3);
    writeTestPalette(palettes, "Intermediate", 2, 2, PaletteKind::BuildsOnBasic, BasicCounts);
}

inline void writeBytes(const fs::path& file, const Bytes& bytes)
{
    fs::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

// A reader of the bytes from an offset on.
inline ByteReader readerAt(const Bytes& bytes, std::size_t offset)
{
    return ByteReader(std::span<const std::uint8_t>(bytes).subspan(std::min(offset, bytes.size())));
}

// A map and palette tables on the heap (both are large).
struct Loaded {
    std::unique_ptr<PaletteTables> tables = std::make_unique<PaletteTables>();
    std::unique_ptr<MapModel> map = std::make_unique<MapModel>();
};

}  // namespace tavelin::palettetest

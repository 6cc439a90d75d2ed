// libFuzzer target of the palette index reader: the input is Palettes/Fuzz/Palette.pal beside small
// valid Basic and Intermediate palettes, so that add-on headers read their bases too.
//
// The first input byte chooses how the rest is used: bits 0-1 put a header in front of it (0 none,
// the input is the whole file; 1 standalone; 2 builds on Basic; 3 builds on Intermediate), bits 2-3
// give PreviousBase (-1, 0, 1, 2) and bit 4 reads Basic first, as start-up does.

#include "model/mapmodel.h"
#include "model/messages.h"
#include "model/palettetables.h"
#include "model/programinfo.h"
#include "palette/paletteindex.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using namespace tavelin;

// Each entry is labelled by palette tag, group and number: tag 1, group 3, n 2 gives "G1.3.2" in
// "G1.3.2.gif", with height 1 and CF 2, so entries of different palettes never match.
PaletteGraphic graphic(int tag, int group, int n) {
    PaletteGraphic g;
    g.Description = "G" + std::to_string(tag) + "." + std::to_string(group) + "." + std::to_string(n);
    g.FileName = g.Description + ".gif";
    g.Height = Integer(n - 1);
    g.CF = Integer(n);
    return g;
}

// Uses the same labelling as graphic with a "P" prefix, gives every segment file the same name,
// and sets the height to n.
PathGraphic path(int tag, int group, int n) {
    PathGraphic p;
    p.Description = "P" + std::to_string(tag) + "." + std::to_string(group) + "." + std::to_string(n);
    for (auto& file : p.SegmentFiles)
        file = p.Description + ".gif";
    p.Height = Integer(n);
    return p;
}

// Each group except 5, which stays empty, holds base[i] numbers from the base palette plus own of
// its own, and only the numbers above the base are filled: Intermediate, with base 2 and own 1,
// fills number 3 only. Any writing error aborts the run.
void writeStandardPalette(const fs::path& palettes, const char* name, int tag, int own, int paletteType,
                          const PaletteTables::GroupArray& base) {
    auto tables = std::make_unique<PaletteTables>();
    tables->PaletteType = paletteType;
    tables->BaseCount = base;
    for (int g = 0; g < GroupCountMax; ++g) {
        const auto i = std::size_t(g);
        tables->GroupCount[i] = g == 5 ? 0 : base[i] + own;
        for (int n = base[i] + 1; n <= tables->GroupCount[i]; ++n) {
            if (isPathGroup(g))
                tables->PathGraphics[i][n] = path(tag, g, n);
            else
                tables->PaletteGraphics[i][n] = graphic(tag, g, n);
        }
    }
    if (!writePalette(palettes, name, *tables).empty()) std::abort();
}

// Builds a temporary tree of Palettes/Basic (2 per group), Palettes/Intermediate (one more per
// group, built on Basic) and an empty Palettes/Fuzz that each input rewrites.
struct Setup {
    fs::path root;
    fs::path palettes;
    fs::path fuzzFile;

    Setup() {
        // mkdtemp replaces the XXXXXX in place, so it needs the writable buffer of pattern.
        std::string pattern = (fs::temp_directory_path() / "korvane-palette-fuzz-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) std::abort();
        root = pattern;
        palettes = root / "Palettes";
        // Matches Basic's own counts, 2 per group and none in group 5, so that Intermediate's base
        // agrees with the Basic file.
        PaletteTables::GroupArray basic{};
        for (int g = 0; g < GroupCountMax; ++g)
            basic[std::size_t(g)] = g == 5 ? 0 : 2;
        writeStandardPalette(palettes, "Basic", 1, 2, PaletteKind::Standalone, {});
        writeStandardPalette(palettes, "Intermediate", 2, 1, PaletteKind::BuildsOnBasic, basic);
        fs::create_directories(palettes / "Fuzz");
        fuzzFile = palettes / "Fuzz" / "Palette.pal";
    }
    // The error_code overload keeps a failed removal at exit from throwing.
    ~Setup() {
        std::error_code ec;
        fs::remove_all(root, ec);
    }
};

// Built on the first input and kept for the rest of the process.
Setup& setup() {
    static Setup instance;
    return instance;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Setup& s = setup();
    // An empty input acts as control 0: no header, an empty body, no Basic first and PreviousBase
    // -1.
    const std::uint8_t control = size > 0 ? data[0] : 0;
    const std::uint8_t* body = size > 0 ? data + 1 : data;
    const std::size_t bodySize = size > 0 ? size - 1 : 0;

    {
        // The inner block closes the stream, so the file is complete on disk before readPalette
        // opens it.
        std::ofstream out(s.fuzzFile, std::ios::binary | std::ios::trunc);
        const int kind = control & 3;
        if (kind != 0) {
            const char* headers[] = {PaletteHeaderStandalone, PaletteHeaderOnBasic,
                                     PaletteHeaderOnIntermediate};
            const std::string header = std::string(headers[kind - 1]) + VersionTag();
            // Two-byte length, low byte first: a 300-byte header is written as 0x2C then 0x01.
            const char length[2] = {char(header.size() & 0xFF), char(header.size() >> 8)};
            out.write(length, 2);
            out.write(header.data(), std::streamsize(header.size()));
        }
        out.write(reinterpret_cast<const char*>(body), std::streamsize(bodySize));
    }

    // Fresh tables and map for each input, so nothing read earlier carries over.
    auto tables = std::make_unique<PaletteTables>();
    auto map = std::make_unique<MapModel>();
    SilentMessages silent;
    PaletteReadOptions options;
    options.IndexOnly = true;
    options.messages = &silent;
    // With IndexOnly set, any call to loadGraphics ends the run as a failure the fuzzer reports.
    options.loadGraphics = [](const std::string&) { std::abort(); }; // IndexOnly never loads
    if (control & 0x10) readPalette(s.palettes, "Basic", *tables, *map, options);
    // Bits 2-3 give 0 to 3, less 1: control 0x0C gives 3 - 1 = 2.
    options.PreviousBase = int((control >> 2) & 3) - 1;
    readPalette(s.palettes, "Fuzz", *tables, *map, options);

    // Whatever the file says, each count must stay between 0 and its limit, which is the path
    // limit for path groups.
    for (int g = 0; g < GroupCountMax; ++g) {
        const int count = tables->GroupCount[std::size_t(g)];
        if (count < 0 || count > (isPathGroup(g) ? MaxPathTypes : MaxGraphicsPerGroup)) std::abort();
    }
    // Checked only when the reader made Fuzz the current palette: the map's level table must end
    // at group 8's count plus 10.
    if (map->LevelValue.lastIndex() != tables->GroupCount[8] + 10 && tables->CurrentPalette == "Fuzz")
        std::abort();
    return 0;
}

#pragma once

// A program folder with small drawn palettes, a background and an add-on picture, and maps painted
// over every layer, for the image export, multi-map and thumbnail tests.

#include "render/renderfixture.h"
#include "support/tempfolder.h"

#include "model/binaryio.h"
#include "model/mapfile.h"
#include "platform/imagefiles.h"
#include "render/largerenderer.h"

#include <QImage>
#include <QImageReader>

#include <cmath>
#include <memory>
#include <tuple>

namespace tavelin::test {

// A background picture whose every pixel tells its position, so that misplaced tiles show.
inline QImage positionPicture(int width, int height)
{
    QImage back(width, height, QImage::Format_ARGB32);
    for (int y = 0; y < back.height(); ++y)
        for (int x = 0; x < back.width(); ++x)
            back.setPixel(x, y, qRgb(2 * x % 256, 3 * y % 256, 128 + (x ^ y) % 100));
    return back;
}

// Writes the palettes "Basic" (3 graphics a group) and "Other" (a standalone palette of its own
// colours), the background "tile.bmp" and the add-on picture "crater.gif".
inline void writeOutputProgramFolder(const ProgramFolder& folder)
{
    folder.writePalette("Basic", PaletteKind::Standalone, 3, 1);
    folder.writePalette("Other", PaletteKind::Standalone, 3, 1, 0, 0, 1);
    std::filesystem::create_directories(folder.path() / "Backgrounds");
    ASSERT_EQ(writePicture(folder.path() / "Backgrounds" / "tile.bmp", positionPicture(101, 71), "BMP"), "");
    QImage addOn(420, 300, QImage::Format_ARGB32);
    for (int y = 0; y < addOn.height(); ++y)
        for (int x = 0; x < addOn.width(); ++x)
            addOn.setPixel(x, y,
                           (x - 210) * (x - 210) + (y - 150) * (y - 150) < 140 * 140 ? qRgb(x % 256, 90, y % 256)
                                                                                     : KeyColour);
    folder.writePicture(folder.path() / "Add-Ons" / "crater.gif", addOn);
}

// Tests over one output program folder, written once for the suite: each test starts with Basic
// loaded on an empty map, and has a folder of its own for what it writes.
class OutputTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        s_folder = std::make_unique<ProgramFolder>();
        writeOutputProgramFolder(*s_folder);
    }
    static void TearDownTestSuite() { s_folder.reset(); }

    void SetUp() override
    {
        m_loaded = std::make_unique<LoadedPalette>(s_folder->path());
        ASSERT_TRUE(m_loaded->load("Basic"));
    }

    MapModel& map() { return m_loaded->map; }
    GraphicsStore& store() { return m_loaded->store; }
    LargeRenderer renderer() { return LargeRenderer(m_loaded->map, m_loaded->palette, m_loaded->store); }

    inline static std::unique_ptr<ProgramFolder> s_folder;
    std::unique_ptr<LoadedPalette> m_loaded;
    TempFolder m_out;
};

// How many pixels of `part` differ from the same-sized region of `whole` at `at`, and the first.
struct ImageDifference {
    int count = 0;
    QPoint first{-1, -1};
};
inline ImageDifference compareRegion(const QImage& part, const QImage& whole, QPoint at)
{
    ImageDifference d;
    const QImage a = part.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const QImage b = whole.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < a.height(); ++y) {
        const auto* pa = reinterpret_cast<const QRgb*>(a.constScanLine(y));
        const auto* pb = reinterpret_cast<const QRgb*>(b.constScanLine(y + at.y())) + at.x();
        for (int x = 0; x < a.width(); ++x)
            if (pa[x] != pb[x] && d.count++ == 0)
                d.first = QPoint(x + at.x(), y + at.y());
    }
    return d;
}

inline QImage readImageFile(const std::filesystem::path& file)
{
    return readPicture(file).image;
}

// The pixel size a picture file states, read from its header only (a four-map picture is larger
// than Qt decodes by default).
inline QSize imageFileSize(const std::filesystem::path& file)
{
    return QImageReader(QString::fromStdString(file.string())).size();
}

// The files of a folder, names only.
inline std::vector<std::string> filesIn(const std::filesystem::path& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace tavelin::test

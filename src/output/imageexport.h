#pragma once

#include "output/imagesurface.h"
#include "render/largerenderer.h"

#include <QImage>
#include <QSize>

#include <filesystem>
#include <functional>
#include <string>

namespace tavelin {

struct MapModel;
struct PaletteTables;
class GraphicsStore;

// The size choices of the Save as Image dialog, numbered as the "ImageSize" setting stores them.
enum class ImageSizeChoice { Low = 0, Custom = 1, High = 2 };

// What the Save as Image dialog hands to the image building.
struct ImageExportOptions {
    ImageFileFormat format = ImageFileFormat::Jpg;
    ImageSizeChoice size = ImageSizeChoice::Low;
    QSize customSize{HalfMapWidth, HalfMapHeight};  // "JPG_Width" x "JPG_Height"
    int quality = 25;                               // "JPGQuality", 1..100
    bool footer = true;                             // the logo and the credit line
    bool title = true;                              // the map's title and credits line
    LineOfSightMarkers markers;
    int BaseElevNum = 0;
};

// The custom size from a width typed into the dialog: clamped to 10..1537, the height following in
// the map's shape (1537 : 1888). From a height: clamped to 10..1888, the width following.
QSize customSizeForWidth(int width);
QSize customSizeForHeight(int height);
// The largest size of the map's shape within a box (both sides clamped as the dialog clamps them).
QSize customSizeWithin(QSize box);

// The picture an export writes: 3073 x 3775 for High, the custom size for Custom, 1537 x 1888 for
// Low and for every BMP; and the density stamped into it (172 for High, 86 otherwise).
QSize exportImageSize(const ImageExportOptions& options);
int exportImageDensity(const ImageExportOptions& options);

// Progress of an image build in percent, for the progress bar of the "Saving Image..." frame.
using ImageProgress = std::function<void(int percent)>;

// Builds the map picture: the whole map rendered at half resolution (Low, BMP), that render scaled
// down smoothly to the custom size (Custom), or the four full-resolution quarters rendered into a
// 3073 x 3775 surface (High), where the right and lower quarters start at the map's x = 1536 and
// y = 1888 and so meet the left and upper ones without a seam.
QImage buildMapImage(LargeRenderer& renderer, const ImageExportOptions& options, const ImageProgress& progress = {});

// Builds the picture and writes it to the file (atomically) in the chosen format with its density.
// Returns an empty text on success, otherwise the reason; a failed write leaves any earlier file of
// that name as it was.
std::string saveMapImage(LargeRenderer& renderer, const std::filesystem::path& file, const ImageExportOptions& options,
                         const ImageProgress& progress = {});
std::string saveMapImage(const MapModel& map, const PaletteTables& palette, const GraphicsStore& store,
                         const std::filesystem::path& file, const ImageExportOptions& options,
                         const ImageProgress& progress = {});

}  // namespace tavelin

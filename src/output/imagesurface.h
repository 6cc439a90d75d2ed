#pragma once

#include "model/binaryio.h"
#include "render/largerenderer.h"

#include <QImage>
#include <QPoint>
#include <QSize>

#include <array>
#include <filesystem>
#include <functional>
#include <optional>
#include <span>
#include <string>

namespace tavelin {

// The picture files a map image is saved as.
enum class ImageFileFormat { Bmp, Jpg, Png };

// The format an output file's extension names (.bmp, .jpg or .jpeg, .png, in any case), or none.
std::optional<ImageFileFormat> imageFormatOfPath(const std::filesystem::path& file);

// Densities written into map images, so that printing a file at its stated resolution gives the map
// sheet's real size: 3073 / 172 by 3775 / 172 inches for a full-resolution image, the same paper
// size for a half-resolution one at 86. Thumbnails are stamped 72.
inline constexpr int HighResolutionDpi = 172;
inline constexpr int LowResolutionDpi = 86;
inline constexpr int ThumbnailDpi = 72;

// The assembly surface of map images: an opaque white image of the given size whose pixels the
// renders are pasted into, premultiplied like every render canvas.
QImage makeImageSurface(QSize size);

// Renders a window of the full-resolution map straight into its place on the surface: the canvas of
// the render is the part of the surface at `at`, so a quarter render needs no copy. A window reaching
// beyond the surface is rendered on its own and pasted, clipped.
void renderIntoSurface(LargeRenderer& renderer, QImage& surface, QPoint at, const LargeWindow& window,
                       const LargeMapOptions& options);

// Renders the four quarters of the full-resolution map into the surface with their upper left
// corner at `origin`, on two cores, each straight into its place on the surface (the right-hand
// quarters on a thread kept for them from one render to the next). The quarters are cut where they meet, so that every pixel is
// rendered once, by the quarter that draws it last when the four are drawn one after another, and
// where they reach beyond the surface: no render is made apart and copied. `quarterDone` is called
// on the calling thread four times, once a quarter is in place (the calling thread's own quarters
// first).
void renderQuartersIntoSurface(LargeRenderer& renderer, QImage& surface, QPoint origin, const LargeMapOptions& options,
                               const std::function<void()>& quarterDone = {});

// The four quarter windows of the full-resolution map, in the order upper left, upper right, lower
// left, lower right: 1537 x 1888 each, the right ones from x = 1536, the lower ones from y = 1888, so
// that the left and right quarters share the map's middle column of pixels.
std::array<LargeWindow, 4> quarterWindows();

// The picture file's bytes: JPG at `quality` (1..100), PNG or BMP (24 bits), with a density of
// dotsPerInch recorded in the file's header (for JPG the JFIF density in dots per inch). Empty when
// the picture cannot be encoded. The picture is taken by value: pass the last reference with
// std::move and the density is set without copying its pixels.
Bytes encodeImage(QImage picture, ImageFileFormat format, int quality, int dotsPerInch);

// The JPG density stamp on a JPG picture in memory: the JFIF unit becomes dots per inch and the X
// and Y densities dotsPerInch. Pictures without a JFIF header are left alone; false then.
bool stampJpgDensityBytes(std::span<std::uint8_t> jpg, int dotsPerInch);

// The JFIF density of a JPG picture: unit (1 dots per inch) and the two densities; all 0 when it
// has no JFIF header.
struct JpgDensity {
    int unit = 0;
    int x = 0;
    int y = 0;
    bool operator==(const JpgDensity&) const = default;
};
JpgDensity jpgDensityOf(std::span<const std::uint8_t> jpg);

// Encodes and writes the picture atomically: a file of that name is replaced only by a complete new
// one. Returns an empty text on success, otherwise the reason.
std::string saveImage(const std::filesystem::path& file, QImage picture, ImageFileFormat format, int quality,
                      int dotsPerInch);

}  // namespace tavelin

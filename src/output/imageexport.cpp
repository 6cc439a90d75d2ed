/*
 * Works out the pixel size and density of an exported map picture, builds it and writes it. The
 * custom-size helpers keep a size in the map's shape and within the clamp range, and
 * exportImageSize uses them to settle the picture size. A BMP is always treated as the Low choice.
 * buildMapImage renders High as four quarters into one surface, and every other choice as one
 * half-resolution render, scaled when its size differs. saveMapImage builds, encodes and writes
 * the picture, reporting percent through the optional callback.
 */
#include "output/imageexport.h"

#include "model/numbers.h"

#include <algorithm>

namespace tavelin {

QSize customSizeForWidth(int width)
{
    width = std::clamp(width, 10, HalfMapWidth);
    // Example: a width of 5 is clamped to 10, and the height becomes 10 × HalfMapHeight /
    // HalfMapWidth, rounded to the nearest pixel.
    return {width, int(nearest(double(width) / HalfMapWidth * HalfMapHeight))};
}

QSize customSizeForHeight(int height)
{
    height = std::clamp(height, 10, HalfMapHeight);
    return {int(nearest(double(height) / HalfMapHeight * HalfMapWidth)), height};
}

QSize customSizeWithin(QSize box)
{
    const QSize byWidth = customSizeForWidth(box.width());
    // The box height is raised to at least 10, because customSizeForHeight clamps to that minimum.
    // The width-based size wins when it fits; otherwise the height-based one is used, which is
    // then the narrower of the two.
    return byWidth.height() <= std::max(box.height(), 10) ? byWidth : customSizeForHeight(box.height());
}

namespace {

ImageSizeChoice effectiveSize(const ImageExportOptions& options)
{
    // A BMP is always the half-resolution render as it stands.
    return options.format == ImageFileFormat::Bmp ? ImageSizeChoice::Low : options.size;
}

LargeMapOptions renderOptions(const ImageExportOptions& options)
{
    LargeMapOptions render;
    render.footer = options.footer;
    render.title = options.title;
    render.renumbering = HexRenumbering::Normal;
    render.markers = options.markers;
    render.BaseElevNum = options.BaseElevNum;
    return render;
}

void report(const ImageProgress& progress, int percent)
{
    if (progress)
        progress(percent);
}

}  // namespace

QSize exportImageSize(const ImageExportOptions& options)
{
    switch (effectiveSize(options)) {
    case ImageSizeChoice::High:
        return {FullMapWidth, FullMapHeight};
    case ImageSizeChoice::Custom: {
        // A size whose one side follows from the other, as the dialog's boxes make it, stands as it
        // is; any other is fitted into the map's shape.
        const QSize size = options.customSize;
        // A size that passes either test is already in the map's shape and inside the clamp range,
        // so it is kept exactly as given.
        if (size == customSizeForWidth(size.width()) || size == customSizeForHeight(size.height()))
            return size;
        return customSizeWithin(size);
    }
    case ImageSizeChoice::Low:
        break;
    }
    return {HalfMapWidth, HalfMapHeight};
}

int exportImageDensity(const ImageExportOptions& options)
{
    return effectiveSize(options) == ImageSizeChoice::High ? HighResolutionDpi : LowResolutionDpi;
}

QImage buildMapImage(LargeRenderer& renderer, const ImageExportOptions& options, const ImageProgress& progress)
{
    report(progress, 0);
    const LargeMapOptions render = renderOptions(options);
    const QSize size = exportImageSize(options);
    if (effectiveSize(options) == ImageSizeChoice::High) {
        QImage surface = makeImageSurface(size);
        int percent = 0;
        renderQuartersIntoSurface(renderer, surface, QPoint(0, 0), render,
                                  [&] { report(progress, percent += 20); });
        return surface;
    }
    QImage image = renderer.UpdateLargeMapSeq(previewWindow(4), render);
    // BMP reports 80. Otherwise a smaller picture height reports a higher percent: Low's full
    // half-resolution height gives 69, and half that height gives about 85.
    report(progress,
           options.format == ImageFileFormat::Bmp ? 80 : int(nearest(100 - 31.0 * size.height() / HalfMapHeight)));
    // Only a custom size smaller than the render needs scaling; Low and BMP come out at the render
    // size already.
    if (image.size() != size)
        image = image.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    return image;
}

std::string saveMapImage(LargeRenderer& renderer, const std::filesystem::path& file, const ImageExportOptions& options,
                         const ImageProgress& progress)
{
    QImage image = buildMapImage(renderer, options, progress);
    const std::string error =
        saveImage(file, std::move(image), options.format, options.quality, exportImageDensity(options));
    // 100 is reported only after a successful write; a failure leaves progress at its last value.
    if (error.empty())
        report(progress, 100);
    return error;
}

std::string saveMapImage(const MapModel& map, const PaletteTables& palette, const GraphicsStore& store,
                         const std::filesystem::path& file, const ImageExportOptions& options,
                         const ImageProgress& progress)
{
    LargeRenderer renderer(map, palette, store);
    return saveMapImage(renderer, file, options, progress);
}

}  // namespace tavelin

#include "output/imagesurface.h"

#include "model/numbers.h"
#include "palette/graphicsstore.h"
#include "render/textstyle.h"

#include <QBuffer>
#include <QImageWriter>
#include <QPainter>

#include <algorithm>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <cstring>

namespace tavelin {

std::optional<ImageFileFormat> imageFormatOfPath(const std::filesystem::path& file)
{
    const std::string extension = lowerAscii(file.extension().string());
    if (extension == ".bmp")
        return ImageFileFormat::Bmp;
    if (extension == ".jpg" || extension == ".jpeg")
        return ImageFileFormat::Jpg;
    if (extension == ".png")
        return ImageFileFormat::Png;
    return std::nullopt;
}

QImage makeImageSurface(QSize size)
{
    return makeCanvas(size, Qt::white);
}

void renderIntoSurface(LargeRenderer& renderer, QImage& surface, QPoint at, const LargeWindow& window,
                       const LargeMapOptions& options)
{
    const QRect place(at, QSize(window.width, window.height));
    if (!surface.rect().contains(place) || surface.format() != QImage::Format_ARGB32_Premultiplied) {
        // A window reaching beyond the surface is rendered on its own and pasted clipped.
        QPainter painter(&surface);
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        painter.drawImage(at, renderer.UpdateLargeMapSeq(window, options));
        return;
    }
    // The render canvas is that part of the surface itself: the render lands in place, and the
    // pixels it shares with a neighbouring window are simply drawn again, identically.
    uchar* first = surface.bits() + qsizetype(at.y()) * surface.bytesPerLine() + qsizetype(at.x()) * 4;
    QImage canvas(first, window.width, window.height, surface.bytesPerLine(), surface.format());
    canvas.setDotsPerMeterX(CanvasDotsPerMeter);
    canvas.setDotsPerMeterY(CanvasDotsPerMeter);
    renderer.drawLargeMap(canvas, window, options);
}

void renderQuartersIntoSurface(LargeRenderer& renderer, QImage& surface, QPoint origin, const LargeMapOptions& options,
                               const std::function<void()>& quarterDone)
{
    const std::array<LargeWindow, 4> quarters = quarterWindows();
    const RenderSources& sources = renderer.sources();
    // Decode what the map needs once, on every core, before the two renders ask for it.
    sources.store.prefetch(sources.map);

    // The right-hand quarters (1 and 3) on a second thread with a renderer of its own.
    std::array<QImage, 4> rendered;
    std::array<bool, 4> ready = {};
    std::mutex mutex;
    std::condition_variable wake;
    std::jthread second([&] {
        LargeRenderer own(sources.map, sources.palette, sources.store);
        for (int q : {1, 3}) {
            QImage canvas = own.UpdateLargeMapSeq(quarters[std::size_t(q)], options);
            std::lock_guard lock(mutex);
            rendered[std::size_t(q)] = std::move(canvas);
            ready[std::size_t(q)] = true;
            wake.notify_one();
        }
    });
    auto done = [&] {
        if (quarterDone)
            quarterDone();
    };
    for (int q = 0; q < 4; ++q) {
        const LargeWindow& quarter = quarters[std::size_t(q)];
        const QPoint at = origin + QPoint(quarter.startX, quarter.startY);
        if (q % 2 == 0) {
            renderIntoSurface(renderer, surface, at, quarter, options);
        } else {
            QImage canvas;
            {
                std::unique_lock lock(mutex);
                wake.wait(lock, [&] { return ready[std::size_t(q)]; });
                canvas = std::move(rendered[std::size_t(q)]);
            }
            QPainter painter(&surface);
            painter.setCompositionMode(QPainter::CompositionMode_Source);
            painter.drawImage(at, canvas);
        }
        done();
    }
}

std::array<LargeWindow, 4> quarterWindows()
{
    return {LargeWindow{0, 0, HalfMapWidth, HalfMapHeight, 1},
            LargeWindow{QuarterSplitX, 0, HalfMapWidth, HalfMapHeight, 1},
            LargeWindow{0, QuarterSplitY, HalfMapWidth, HalfMapHeight, 1},
            LargeWindow{QuarterSplitX, QuarterSplitY, HalfMapWidth, HalfMapHeight, 1}};
}

namespace {

// Start of image, APP0, its length, then "JFIF" and its terminating zero: only then do bytes 13
// to 17 hold the density unit and the X and Y densities.
bool hasJfifHeader(std::span<const std::uint8_t> jpg)
{
    static const std::uint8_t start[] = {0xFF, 0xD8, 0xFF, 0xE0};
    return jpg.size() >= 20 && std::memcmp(jpg.data(), start, 4) == 0 && std::memcmp(jpg.data() + 6, "JFIF", 5) == 0;
}

}  // namespace

bool stampJpgDensityBytes(Bytes& jpg, int dotsPerInch)
{
    if (!hasJfifHeader(jpg))
        return false;
    const auto density = static_cast<std::uint16_t>(dotsPerInch);
    jpg[13] = 1;  // dots per inch
    jpg[14] = std::uint8_t(density >> 8);
    jpg[15] = std::uint8_t(density & 0xFF);
    jpg[16] = std::uint8_t(density >> 8);
    jpg[17] = std::uint8_t(density & 0xFF);
    return true;
}

JpgDensity jpgDensityOf(std::span<const std::uint8_t> jpg)
{
    if (!hasJfifHeader(jpg))
        return {};
    return {jpg[13], jpg[14] << 8 | jpg[15], jpg[16] << 8 | jpg[17]};
}

Bytes encodeImage(QImage picture, ImageFileFormat format, int quality, int dotsPerInch)
{
    if (picture.isNull())
        return {};
    // The writers record the picture's own density: JFIF in dots per inch, the PNG and BMP headers
    // in dots per meter.
    const int dotsPerMeter = int(nearest(dotsPerInch / 0.0254));
    picture.setDotsPerMeterX(dotsPerMeter);
    picture.setDotsPerMeterY(dotsPerMeter);
    if (format == ImageFileFormat::Bmp && picture.hasAlphaChannel())
        picture = picture.convertToFormat(QImage::Format_RGB32);

    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    const char* name = format == ImageFileFormat::Jpg ? "JPG" : format == ImageFileFormat::Png ? "PNG" : "BMP";
    QImageWriter writer(&buffer, name);
    if (format == ImageFileFormat::Jpg)
        writer.setQuality(std::clamp(quality, 1, 100));
    if (!writer.write(picture))
        return {};
    const auto* begin = reinterpret_cast<const std::uint8_t*>(data.constData());
    Bytes bytes(begin, begin + data.size());
    if (format == ImageFileFormat::Jpg)
        stampJpgDensityBytes(bytes, dotsPerInch);
    return bytes;
}

std::string saveImage(const std::filesystem::path& file, QImage picture, ImageFileFormat format, int quality,
                      int dotsPerInch)
{
    if (picture.isNull())
        return "no picture to write to " + file.string();
    const Bytes bytes = encodeImage(std::move(picture), format, quality, dotsPerInch);
    if (bytes.empty())
        return "cannot encode the picture for " + file.string();
    return writeFileAtomically(file, bytes);
}

}  // namespace tavelin

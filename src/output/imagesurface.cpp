#include "output/imagesurface.h"

#include "model/numbers.h"
#include "palette/graphicsstore.h"
#include "render/textstyle.h"

#include <QBuffer>
#include <QImageWriter>
#include <QPainter>

#include <algorithm>
#include <condition_variable>
#include <cstdint>
#include <cstring>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>
#include <utility>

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
    return makeMapCanvas(size, Qt::white);
}

namespace {

// The thread the right-hand parts of full-resolution renders are drawn on, kept from one render to
// the next: what Qt keeps for each thread -- the fonts' glyph caches above all -- is then ready for
// the next render instead of being made again on a new thread. It runs one job at a time; a render
// started on another thread meanwhile waits for its turn. Never ended: the thread waits for work
// until the program ends.
class SecondCore {
public:
    SecondCore() { std::thread([this] { serve(); }).detach(); }

    // Runs the job on the thread once the one before it has returned; returns the job's ticket.
    std::uint64_t start(std::function<void()> job)
    {
        std::unique_lock lock(m_mutex);
        m_wake.wait(lock, [this] { return m_finished == m_started; });
        m_job = std::move(job);
        m_wake.notify_all();
        return ++m_started;
    }

    // Waits until the job of the ticket has returned.
    void wait(std::uint64_t ticket)
    {
        std::unique_lock lock(m_mutex);
        m_wake.wait(lock, [&] { return m_finished >= ticket; });
    }

private:
    void serve()
    {
        for (;;) {
            std::function<void()> job;
            {
                std::unique_lock lock(m_mutex);
                m_wake.wait(lock, [this] { return bool(m_job); });
                job = std::exchange(m_job, nullptr);
            }
            job();
            {
                std::lock_guard lock(m_mutex);
                ++m_finished;
            }
            m_wake.notify_all();
        }
    }

    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::function<void()> m_job;
    std::uint64_t m_started = 0, m_finished = 0;
};

SecondCore& secondCore()
{
    static auto* const core = new SecondCore;  // never destroyed: its thread uses it to the end
    return *core;
}

// Renders a window into the pixels of the surface at `at`, which must lie wholly on it: the canvas
// of the render is that part of the surface itself, so the render lands in place without a copy.
void renderInPlace(LargeRenderer& renderer, uchar* surfaceBits, qsizetype bytesPerLine, QPoint at,
                   const LargeWindow& window, const LargeMapOptions& options)
{
    uchar* first = surfaceBits + qsizetype(at.y()) * bytesPerLine + qsizetype(at.x()) * 4;
    QImage canvas(first, window.width, window.height, bytesPerLine, QImage::Format_ARGB32_Premultiplied);
    canvas.setDotsPerMeterX(CanvasDotsPerMeter);
    canvas.setDotsPerMeterY(CanvasDotsPerMeter);
    renderer.drawLargeMap(canvas, window, options);
}

// The part of a window that lies on the surface when the window is placed at `at`, and where that
// part is placed; nothing when the window misses the surface. A render's pixels depend only on
// their place in the map image, never on the window they are rendered in, so the part renders the
// same pixels as the whole window does there.
std::optional<std::pair<QPoint, LargeWindow>> partOnSurface(const QImage& surface, QPoint at, LargeWindow window)
{
    const QRect place = QRect(at, QSize(window.width, window.height)) & surface.rect();
    if (place.isEmpty())
        return std::nullopt;
    window.startX += place.x() - at.x();
    window.startY += place.y() - at.y();
    window.width = place.width();
    window.height = place.height();
    return std::pair{place.topLeft(), window};
}

// The quarters without the pixels they share: the right-hand ones from the column after the
// left-hand ones end, the lower ones from the row after the upper ones end. Together they cover
// the map image once, so each pixel is drawn by one render only, as it is the last render to draw
// it when the quarters are drawn one after another.
std::array<LargeWindow, 4> quarterParts()
{
    std::array<LargeWindow, 4> parts = quarterWindows();
    const int rightStart = parts[0].startX + parts[0].width;
    const int lowerStart = parts[0].startY + parts[0].height;
    for (LargeWindow& part : parts) {
        if (part.startX > 0) {
            part.width -= rightStart - part.startX;
            part.startX = rightStart;
        }
        if (part.startY > 0) {
            part.height -= std::max(0, lowerStart - part.startY);
            part.startY = std::max(part.startY, lowerStart);
        }
    }
    return parts;
}

}  // namespace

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
    // The pixels it shares with a neighbouring window are simply drawn again, identically.
    renderInPlace(renderer, surface.bits(), surface.bytesPerLine(), at, window, options);
}

void renderQuartersIntoSurface(LargeRenderer& renderer, QImage& surface, QPoint origin, const LargeMapOptions& options,
                               const std::function<void()>& quarterDone)
{
    auto done = [&] {
        if (quarterDone)
            quarterDone();
    };
    const std::array<LargeWindow, 4> quarters = quarterWindows();
    if (surface.format() != QImage::Format_ARGB32_Premultiplied) {
        for (const LargeWindow& quarter : quarters) {
            renderIntoSurface(renderer, surface, origin + QPoint(quarter.startX, quarter.startY), quarter, options);
            done();
        }
        return;
    }
    const RenderSources& sources = renderer.sources();
    // Decode what the map needs once, on every core, before the two renders ask for it.
    sources.store.prefetch(sources.map);

    // Every part is rendered straight into its own pixels of the surface; the right-hand parts (1
    // and 3) on the second core's thread with a renderer of its own. No two parts share a pixel, so
    // the two threads never write the same memory, and the surface's pixels are taken once, here, so
    // that neither thread touches the surface object itself.
    std::array<std::optional<std::pair<QPoint, LargeWindow>>, 4> parts;
    const std::array<LargeWindow, 4> windows = quarterParts();
    for (std::size_t q = 0; q < 4; ++q)
        parts[q] = partOnSurface(surface, origin + QPoint(windows[q].startX, windows[q].startY), windows[q]);
    uchar* const bits = surface.bits();
    const qsizetype bytesPerLine = surface.bytesPerLine();
    auto render = [&](LargeRenderer& with, std::size_t q) {
        if (parts[q])
            renderInPlace(with, bits, bytesPerLine, parts[q]->first, parts[q]->second, options);
    };

    std::array<bool, 4> ready = {};
    std::mutex mutex;
    std::condition_variable wake;
    const std::uint64_t second = secondCore().start([&] {
        LargeRenderer own(sources.map, sources.palette, sources.store);
        for (std::size_t q : {1, 3}) {
            render(own, q);
            std::lock_guard lock(mutex);
            ready[q] = true;
            wake.notify_one();
        }
    });
    // This thread's parts one after the other, without waiting for the second core's between them.
    for (std::size_t q : {0, 2}) {
        render(renderer, q);
        done();
    }
    for (std::size_t q : {1, 3}) {
        {
            std::unique_lock lock(mutex);
            wake.wait(lock, [&] { return ready[q]; });
        }
        done();
    }
    secondCore().wait(second);  // the job has let go of everything of this call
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

bool stampJpgDensityBytes(std::span<std::uint8_t> jpg, int dotsPerInch)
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

namespace {

bool isOpaque(const QImage& picture)
{
    for (int y = 0; y < picture.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(picture.constScanLine(y));
        QRgb all = 0xFFFFFFFFu;
        for (int x = 0; x < picture.width(); ++x)
            all &= line[x];
        if (qAlpha(all) != 255)
            return false;
    }
    return true;
}

// The picture file's bytes as the writer makes them, density stamp included; empty when the picture
// cannot be encoded.
QByteArray encodedPicture(QImage picture, ImageFileFormat format, int quality, int dotsPerInch)
{
    if (picture.isNull())
        return {};
    // The writers record the picture's own density: JFIF in dots per inch, the PNG and BMP headers
    // in dots per meter.
    const int dotsPerMeter = int(nearest(dotsPerInch / 0.0254));
    picture.setDotsPerMeterX(dotsPerMeter);
    picture.setDotsPerMeterY(dotsPerMeter);
    QByteArray data;
    if (format == ImageFileFormat::Bmp) {
        // A map image is opaque, and its premultiplied pixels are then already those of the RGB
        // form: it is taken as such, not copied to be saved. A picture with translucent pixels is
        // converted.
        if (picture.hasAlphaChannel()) {
            if (picture.format() == QImage::Format_ARGB32_Premultiplied && isOpaque(picture))
                picture.reinterpretAsFormat(QImage::Format_RGB32);
            else
                picture.convertTo(QImage::Format_RGB32);
        }
        // A 24-bit BMP: the headers and rows of three bytes a pixel, each padded to four.
        data.reserve(54 + qsizetype(picture.height()) * ((qsizetype(picture.width()) * 3 + 3) & ~qsizetype(3)));
    }

    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    const char* name = format == ImageFileFormat::Jpg ? "JPG" : format == ImageFileFormat::Png ? "PNG" : "BMP";
    QImageWriter writer(&buffer, name);
    if (format == ImageFileFormat::Jpg)
        writer.setQuality(std::clamp(quality, 1, 100));
    if (!writer.write(picture))
        return {};
    buffer.close();
    if (format == ImageFileFormat::Jpg)
        stampJpgDensityBytes(std::span(reinterpret_cast<std::uint8_t*>(data.data()), std::size_t(data.size())),
                             dotsPerInch);
    return data;
}

}  // namespace

Bytes encodeImage(QImage picture, ImageFileFormat format, int quality, int dotsPerInch)
{
    const QByteArray data = encodedPicture(std::move(picture), format, quality, dotsPerInch);
    const auto* begin = reinterpret_cast<const std::uint8_t*>(data.constData());
    return Bytes(begin, begin + data.size());
}

std::string saveImage(const std::filesystem::path& file, QImage picture, ImageFileFormat format, int quality,
                      int dotsPerInch)
{
    if (picture.isNull())
        return "no picture to write to " + file.string();
    const QByteArray data = encodedPicture(std::move(picture), format, quality, dotsPerInch);
    if (data.isEmpty())
        return "cannot encode the picture for " + file.string();
    return writeFileAtomically(
        file, std::span(reinterpret_cast<const std::uint8_t*>(data.constData()), std::size_t(data.size())));
}

}  // namespace tavelin

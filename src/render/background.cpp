#include "render/background.h"

#include "model/mapmodel.h"
#include "model/numbers.h"
#include "palette/graphicsstore.h"
#include "platform/hexpicture.h"
#include "render/composer.h"
#include "platform/scaling.h"
#include "render/screenrenderer.h"
#include "render/textstyle.h"

#include <QPainter>

#include <cmath>

namespace tavelin {

bool backgroundInUse(const MapProperties& properties, const QImage& back)
{
    return properties.UseBackground && !back.isNull();
}

void DrawBackground(QImage& canvas, const MapProperties& properties, const QImage& back, const LargeWindow& window)
{
    canvas.fill(colourOf(properties.MapColor));
    if (!backgroundInUse(properties, back))
        return;
    const int d = window.reduction;
    // Tiles are laid at steps of floor(size / D) and drawn ceil(size / D) large, so that an odd
    // size at half resolution leaves no gap.
    const int stepX = std::max(1, back.width() / d), stepY = std::max(1, back.height() / d);
    const QImage tile = scalePicture(back, QSize((back.width() + d - 1) / d, (back.height() + d - 1) / d));
    QPainter painter(&canvas);
    const int firstX = window.startX / stepX, firstY = window.startY / stepY;
    for (int ty = firstY; ty * stepY - window.startY < window.height; ++ty)
        for (int tx = firstX; tx * stepX - window.startX < window.width; ++tx)
            painter.drawImage(QPoint(tx * stepX - window.startX, ty * stepY - window.startY), tile);
}

QImage backgroundSquare(const MapProperties& properties, const QImage& back)
{
    QImage square = makeCanvas(QSize(HexPictureSize, HexPictureSize), colourOf(properties.MapColor));
    if (!backgroundInUse(properties, back))
        return square;
    QPainter painter(&square);
    for (int y = 0; y < HexPictureSize; y += back.height())
        for (int x = 0; x < HexPictureSize; x += back.width())
            painter.drawImage(QPoint(x, y), back);
    return square;
}

void ScreenRenderer::CopyBitmap()
{
    const MapProperties& properties = m_sources.map.Properties;
    const QImage& back = m_sources.store.background();
    const bool image = backgroundInUse(properties, back);
    const ViewGeometry& v = m_view;
    // The map's own back colour shows left of and above the sheet.
    QImage canvas = makeCanvas(v.size, Qt::white);
    QPainter painter(&canvas);

    if (m_switches.ShowBackMenu && image) {
        // Tiles a little larger than their step, so that rounding leaves no gap between them; a
        // background pixel has the size of a full-resolution map pixel.
        const double overlap = 21 * 1.5 / std::max(1, v.size.height());
        const double tileW = back.width() / 3073.0 * 18 * 0.772;
        const double tileH = back.height() / 3775.0 * 22 * 0.774;
        const QSize tileSize(std::max(1, int(nearest((tileW + overlap) * v.UnitPixelsX))),
                             std::max(1, int(nearest((tileH + overlap) * v.UnitPixelsY))));
        const QImage tile = scalePicture(back, tileSize);
        for (int ty = 0; ty * tileH <= ScaleHeight; ++ty)
            for (int tx = 0; tx * tileW <= ScaleWidth; ++tx) {
                const QPointF at = v.toPixels({tx * tileW, ty * tileH});
                painter.drawImage(QPoint(int(nearest(at.x())), int(nearest(at.y()))), tile);
            }
    }
    if (m_switches.ShowBackMenu)
        buildHexTile(backgroundSquare(properties, image ? back : QImage()));

    // The sheet frame: white below and right of the sheet, the sheet in MapColor when there is no
    // image, and its black outline.
    auto box = [&](double x1, double y1, double x2, double y2) {
        return QRectF(v.toPixels({x1, y1}), v.toPixels({x2, y2}));
    };
    painter.setPen(Qt::NoPen);
    painter.fillRect(box(-2, SheetBottom, 15.5, 18.05), Qt::white);
    painter.fillRect(box(SheetRight, 0, 17, 18.05), Qt::white);
    if (!image && m_switches.ShowBackMenu)
        painter.fillRect(box(0, 0, SheetRight, SheetBottom), colourOf(properties.MapColor));
    QPen frame(Qt::black);
    frame.setWidth(2);
    painter.setPen(frame);
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(box(0, 0, SheetRight, SheetBottom));
    painter.end();
    m_background = canvas;
}

void ScreenRenderer::buildHexTile(const QImage& filledSquare)
{
    // The square through the hex mask: the background inside the hex, transparent outside.
    QImage tile = filledSquare;
    {
        QPainter painter(&tile);
        painter.setCompositionMode(QPainter::CompositionMode_DestinationIn);
        painter.drawImage(0, 0, hexMaskPicture());
    }
    m_hexTile = scalePicture(tile, QSize(m_view.HexPixels, m_view.HexPixels));
}

}  // namespace tavelin

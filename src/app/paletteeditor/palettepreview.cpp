/*
 * Draws a palette graphic into three kinds of label: a 144-pixel preview with an optional hex
 * outline, four 66-pixel variants (as drawn, mirrored, flipped, both) cut from that preview, and a
 * full-size copy in a separate tool window. showPicture renders every box from one image and then
 * calls setAllowedFlips, which shows or hides the variant boxes without moving them. A null image
 * clears every box.
 */
#include "app/paletteeditor/palettepreview.h"

#include <QGridLayout>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QPolygonF>

namespace tavelin {

namespace {

constexpr int GraphicSize = 287;  // a palette graphic's full size
constexpr int PreviewSize = 144;
constexpr int VariantSize = 66;

// The hex outline in the graphic's 287-pixel units.
QPolygonF hexOutline(double scale)
{
    // The six corners of a flat-topped hex whose left and right points sit at x 17 and 273 on a
    // 287-pixel square.
    const QPointF vertices[] = {{82, 33}, {209, 33}, {273, 144}, {209, 255}, {82, 255}, {17, 144}};
    QPolygonF outline;
    for (const QPointF& v : vertices)
        outline << v * scale;
    return outline;
}

QLabel* pictureBox(QWidget* parent, const char* name, int size, const char* tooltip)
{
    auto* box = new QLabel(parent);
    box->setObjectName(name);
    // The 4 extra pixels leave room for the sunken panel frame around the picture.
    box->setFixedSize(size + 4, size + 4);
    box->setFrameShape(QFrame::Panel);
    box->setFrameShadow(QFrame::Sunken);
    box->setAlignment(Qt::AlignCenter);
    if (tooltip)
        box->setToolTip(tooltip);
    return box;
}

}  // namespace

PalettePreview::PalettePreview(QWidget* parent) : QWidget(parent)
{
    m_previewBox = pictureBox(this, "PreviewPic", PreviewSize, nullptr);
    const char* tooltips[] = {"No mirror, no flip image", "Mirrored image", "Flipped image",
                              "Mirrored and flipped image"};
    auto* variants = new QGridLayout;
    for (int i = 0; i < 4; ++i) {
        m_variants[std::size_t(i)] =
            pictureBox(this, QString("SubPic%1").arg(i).toLatin1().constData(), VariantSize, tooltips[i]);
        variants->addWidget(m_variants[std::size_t(i)], i / 2, i % 2);
    }
    auto* layout = new QGridLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_previewBox, 0, 0);
    layout->addLayout(variants, 0, 1);

    // The enlarged picture is a window of its own beside the editor, so that it does not push the
    // fields about.
    m_enlarged = pictureBox(nullptr, "EnlargedPic", GraphicSize, nullptr);
    // Qt::Tool makes the label a separate window, and because this widget is its parent it is
    // destroyed with the preview.
    m_enlarged->setParent(this, Qt::Tool);
    m_enlarged->setWindowTitle("Preview");
    m_enlarged->hide();
}

void PalettePreview::showPicture(const QImage& picture, bool outline, int allowedFlips)
{
    m_picture = picture;
    if (picture.isNull()) {
        m_preview = QImage();
        m_previewBox->clear();
        for (QLabel* box : m_variants)
            box->clear();
        m_enlarged->clear();
        setAllowedFlips(allowedFlips);
        return;
    }
    // A transparent ARGB canvas keeps the see-through parts of the graphic see-through when it is
    // scaled.
    m_preview = QImage(PreviewSize, PreviewSize, QImage::Format_ARGB32_Premultiplied);
    m_preview.fill(Qt::transparent);
    QImage enlarged(GraphicSize, GraphicSize, QImage::Format_ARGB32_Premultiplied);
    enlarged.fill(Qt::transparent);
    {
        QPainter painter(&m_preview);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(QRect(0, 0, PreviewSize, PreviewSize), picture);
        if (outline) {
            painter.setRenderHint(QPainter::Antialiasing);
            painter.setPen(QPen(Qt::black, 2));
            painter.drawPolygon(hexOutline(double(PreviewSize) / GraphicSize));
        }
        QPainter full(&enlarged);
        full.drawImage(QRect(0, 0, GraphicSize, GraphicSize), picture);
    }
    m_previewBox->setPixmap(QPixmap::fromImage(m_preview));
    // The variants are scaled from the preview, so they carry the hex outline when the preview has
    // one.
    const QImage small = m_preview.scaled(VariantSize, VariantSize, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    m_variants[0]->setPixmap(QPixmap::fromImage(small));
    m_variants[1]->setPixmap(QPixmap::fromImage(small.mirrored(true, false)));
    m_variants[2]->setPixmap(QPixmap::fromImage(small.mirrored(false, true)));
    m_variants[3]->setPixmap(QPixmap::fromImage(small.mirrored(true, true)));
    m_enlarged->setPixmap(QPixmap::fromImage(enlarged));
    setAllowedFlips(allowedFlips);
}

void PalettePreview::setAllowedFlips(int allowedFlips)
{
    // The boxes keep their place when hidden, so the others do not move.
    const bool shown[] = {true, allowedFlips == 1 || allowedFlips == 3, allowedFlips == 2 || allowedFlips == 3,
                          allowedFlips == 3};
    for (int i = 0; i < 4; ++i) {
        QSizePolicy policy = m_variants[std::size_t(i)]->sizePolicy();
        // This is set on every call, so hiding a box never shifts the other boxes in the grid.
        policy.setRetainSizeWhenHidden(true);
        m_variants[std::size_t(i)]->setSizePolicy(policy);
        m_variants[std::size_t(i)]->setVisible(shown[i]);
    }
}

}  // namespace tavelin

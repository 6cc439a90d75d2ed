/*
 * Draws a whole palette onto one PNG contact sheet: each graphic group's pictures with their
 * numbers, each path type with its row of segment pictures, and the cliff, bank and wall side
 * graphics. The palette is loaded, then each picture from palettePictures is checked once, its
 * problems printed to stderr, and its decoded image kept by group, number and configuration, or in
 * a side slot. One render lambda lays out the page twice: first with no painter, to measure the
 * height, then on an image of that height. Problems with pictures never change the exit status;
 * only a failed load or a failed write does.
 */
#include "cli/palettepictures.h"

#include "model/numbers.h"
#include "model/pathconfig.h"
#include "platform/imagefiles.h"
#include "platform/keycolour.h"

#include <QFont>
#include <QFontMetrics>
#include <QPainter>

#include <iostream>
#include <map>

namespace tavelin {

namespace {

constexpr int SheetWidth = 1800;
constexpr int Margin = 24;
constexpr int GraphicCell = 174;   // a graphic's picture and its data
constexpr int GraphicPicture = 150;
constexpr int SegmentCell = 73;    // one of the 24 configurations of a path type
const QColor MapColour(179, 255, 179); // the default map colour, under every picture

QFont sheetFont(int pixelSize, bool bold = false)
{
    QFont font(QStringLiteral("Liberation Sans"));
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    return font;
}

QString text(const std::string& s)
{
    return QString::fromStdString(s);
}

// Positive values get a plus sign: 2 gives "+2", 0 gives "0" and -1 keeps its own "-1".
QString signedNumber(int v)
{
    return v > 0 ? QStringLiteral("+%1").arg(v) : QString::number(v);
}

// Palette types 1 and 2 name their base; every other value reads as standalone.
const char* kindText(int paletteType)
{
    switch (paletteType) {
    case 1: return "builds on Basic";
    case 2: return "builds on Intermediate";
    default: return "standalone";
    }
}

// A picture with its key colour left out, over the map colour, scaled into the box.
void drawPicture(QPainter& painter, const QImage& picture, const QRect& box)
{
    // The map colour goes down first, so key-colour pixels made transparent show it, as they would
    // on a map.
    painter.fillRect(box, MapColour);
    // A null image is drawn as a red cross. This is also what a missing key in the images map or
    // an empty side slot yields.
    if (picture.isNull()) {
        painter.setPen(QPen(QColor(200, 30, 30), 3));
        painter.drawLine(box.topLeft(), box.bottomRight());
        painter.drawLine(box.topRight(), box.bottomLeft());
        return;
    }
    // The aspect ratio is kept and the image is anchored at the box's top-left, so a picture that
    // is not square leaves map colour at the right or bottom.
    const QImage scaled = keyColourToAlpha(picture).scaled(box.size(), Qt::KeepAspectRatio, Qt::SmoothTransformation);
    painter.drawImage(box.topLeft(), scaled);
}

} // namespace

int writePaletteSheet(CliContext& context, const std::string& name, const std::string& output)
{
    if (!context.loadPalette(name, -1))
        return ExitFile;
    const PaletteTables& tables = context.palette;
    // Graphics are stored with configuration -1, so lookups below use {g, n, -1} for graphics and
    // {g, t, k} for path segments.
    std::map<std::tuple<int, int, int>, QImage> images;
    QImage sides[3][7];
    int sideIndex = 0;
    for (const PalettePicture& picture : palettePictures(context)) {
        QImage image;
        // A problem is reported, but the picture still goes on the sheet with whatever image was
        // decoded; a null one shows a red cross.
        const std::string problem = checkPalettePicture(picture, image);
        if (!problem.empty())
            std::cerr << picture.label << ": " << problem << "\n";
        if (picture.group >= 0)
            images[{picture.group, picture.number, picture.configuration}] = image;
        else if (picture.fileName != "na.gif" && sideIndex < 18) {
            // The first palette of the chain with side graphics is the one the designer uses.
            sides[sideIndex / 6][picture.number] = image;
            ++sideIndex;
        }
    }

    // (1800 - 2 * 24) / 174 = 10 graphics to a row.
    const int columns = (SheetWidth - 2 * Margin) / GraphicCell;
    // The layout is run first with a null painter to measure. Every change to y lies outside the
    // painter checks, so the measured height matches the drawn one, and any new y step must stay
    // outside them too.
    const auto render = [&](QPainter* painter) {
        int y = Margin;
        const auto heading = [&](const QString& line, int size) {
            if (painter) {
                painter->setFont(sheetFont(size, true));
                painter->setPen(QColor(30, 34, 40));
                painter->drawText(QRect(Margin, y, SheetWidth - 2 * Margin, size + 10), Qt::AlignLeft | Qt::AlignVCenter, line);
            }
            // A 30-pixel heading takes 44 pixels of height; a 22-pixel one takes 36.
            y += size + 14;
        };
        heading(QStringLiteral("Palette %1 (%2)").arg(text(tables.CurrentPalette), kindText(tables.PaletteType)), 30);
        for (int g = 0; g < GroupCountMax; ++g) {
            if (g == 5)
                continue;
            const int count = tables.GroupCount[std::size_t(g)];
            heading(QStringLiteral("%1 (group %2): %3 %4").arg(GroupFolders[std::size_t(g)]).arg(g).arg(count)
                        .arg(isPathGroup(g) ? "path types" : "graphics"), 22);
            if (!isPathGroup(g)) {
                for (int n = 1; n <= count; ++n) {
                    // Graphic n sits in column (n - 1) % 10. With 23 graphics, rows end at n = 10,
                    // 20 and 23, each adding 150 + 52 = 202 pixels; a group with no graphics adds
                    // none.
                    const int col = (n - 1) % columns;
                    const int x = Margin + col * GraphicCell;
                    if (painter) {
                        const PaletteGraphic& r = tables.graphic(g, n);
                        drawPicture(*painter, images[{g, n, -1}], QRect(x, y, GraphicPicture, GraphicPicture));
                        painter->setPen(QColor(30, 30, 30));
                        painter->setFont(sheetFont(12, true));
                        const QFontMetrics bold(painter->font());
                        // The number and description are elided to the cell width so a long
                        // description cannot run into the next cell.
                        painter->drawText(QRect(x, y + GraphicPicture + 2, GraphicCell - 6, 16), Qt::AlignLeft,
                                          bold.elidedText(QStringLiteral("%1  %2").arg(n).arg(text(r.Description)), Qt::ElideRight, GraphicCell - 6));
                        painter->setFont(sheetFont(11));
                        const QStringList lines = {
                            QStringLiteral("%1 %2  Move %3  Hit %4").arg(g == 1 ? "Depth" : g == 8 ? "Level" : "Ht")
                                .arg(r.Height).arg(signedNumber(r.MoveMod), signedNumber(r.ToHitMod)),
                            QStringLiteral("CF %1  Flips %2  \"%3\"").arg(r.CF).arg(r.AllowedFlips).arg(text(r.HexText)),
                        };
                        for (int i = 0; i < lines.size(); ++i)
                            painter->drawText(QRect(x, y + GraphicPicture + 18 + 14 * i, GraphicCell - 6, 14), Qt::AlignLeft, lines[i]);
                    }
                    if (col == columns - 1 || n == count)
                        y += GraphicPicture + 52;
                }
            } else {
                for (int t = 1; t <= count; ++t) {
                    const PathGraphic& p = tables.path(g, t);
                    if (painter) {
                        painter->setFont(sheetFont(14, true));
                        painter->setPen(QColor(30, 30, 30));
                        painter->drawText(QRect(Margin, y, SheetWidth - 2 * Margin, 18), Qt::AlignLeft,
                                          QStringLiteral("%1  %2    Height %3  Move %4  Hit %5  CF %6  \"%7\"  %8")
                                              .arg(t).arg(text(p.Description)).arg(p.Height).arg(signedNumber(p.MoveMod))
                                              .arg(signedNumber(p.ToHitMod)).arg(p.CF).arg(text(p.HexText), text(p.GameRules)));
                    }
                    y += 20;
                    // The painter check sits in the loop condition, so the measuring pass skips
                    // the segment row entirely; its height is added after the loop either way.
                    for (int k = 0; k < PathConfigurations && painter; ++k) {
                        const int x = Margin + k * SegmentCell;
                        drawPicture(*painter, images[{g, t, k}], QRect(x, y, SegmentCell - 3, SegmentCell - 3));
                        painter->setFont(sheetFont(10));
                        painter->drawText(QRect(x, y + SegmentCell - 2, SegmentCell - 3, 12), Qt::AlignHCenter,
                                          k == 0 ? QStringLiteral("0 button") : QStringLiteral("%1: %2").arg(k).arg(configurationSides(k)));
                    }
                    // Each path type takes 20 + 73 + 18 = 111 pixels: the title line, the segment
                    // row and its labels.
                    y += SegmentCell + 18;
                }
            }
            y += 8;
        }
        heading(QStringLiteral("Side graphics: cliffs, banks, walls (sides 1 N to 6 NW)"), 22);
        const char* families[] = {"Cliffs", "Banks", "Walls"};
        for (int f = 0; f < 3; ++f) {
            for (int side = 1; side <= 6 && painter; ++side) {
                // The family name takes a 100-pixel box at the left, so side s starts at 24 + 110
                // * s, with a 6-pixel gap between 104-pixel pictures.
                const int x = Margin + 110 + (side - 1) * 110;
                drawPicture(*painter, sides[f][side], QRect(x, y, 104, 104));
            }
            if (painter) {
                painter->setFont(sheetFont(14, true));
                painter->drawText(QRect(Margin, y, 100, 104), Qt::AlignLeft | Qt::AlignVCenter, families[f]);
            }
            y += 112;
        }
        return y + Margin;
    };

    // Measuring pass: nothing is drawn and only the returned height is used.
    const int height = render(nullptr);
    QImage sheet(SheetWidth, height, QImage::Format_RGB32);
    sheet.fill(QColor(250, 250, 246));
    {
        QPainter painter(&sheet);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::TextAntialiasing);
        render(&painter);
    }
    if (std::string error = writePicture(output, sheet, "PNG"); !error.empty()) {
        std::cerr << "tavelin-cli: " << error << "\n";
        return ExitFile;
    }
    return ExitOk;
}

} // namespace tavelin

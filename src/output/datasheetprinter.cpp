/*
 * Lays out and paints the map data sheet on any paged Qt device, working in inches on the page's
 * printable area. SheetPainter converts inches to device pixels from the device's logical DPI and
 * wraps text through takeWrappedLine. DataSheetLayout keeps the running y position and the page
 * number and draws the title block, the column header, each row with its picture, and the footer.
 * printMapDataSheet builds all rows first, then starts a new page with a fresh column header
 * whenever the next row would not fit above the footer; saveMapDataSheetPdf runs the same printing
 * into an in-memory PDF and writes it to a file.
 */
#include "output/datasheetprinter.h"

#include "model/binaryio.h"
#include "model/mapmodel.h"
#include "model/programinfo.h"
#include "output/datasheet.h"
#include "output/printing.h"
#include "palette/graphicsstore.h"
#include "render/composer.h"
#include "platform/scaling.h"

#include <QBuffer>
#include <QFont>
#include <QFontMetricsF>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>

#include <algorithm>
#include <cmath>
#include <vector>

namespace tavelin {

namespace {

// Column stops in inches from the left of the printable area; the last one, x9, is UW - 0.05.
constexpr double X1 = 0.2, X2 = 0.9, X3 = 2.2, X4 = 2.5, X5 = 2.8, X6 = 3.1, X7 = 3.4, X8 = 4.8;
// The margin on each side: measure takes it twice from each dimension, and the layout starts its
// rows this far down.
constexpr double Margin = 0.2;
constexpr double HeaderRowHeight = 0.2;
// Every table row has this fixed height; fittedLines shrinks text to fit it rather than growing
// the row.
constexpr double RowHeight = 0.7;
constexpr double TextInset = 0.02;  // text starts this far below a row's top
constexpr double BodyPoints = 10.0;
constexpr double TitlePoints = 12.0;
constexpr double SmallestPoints = 3.0;
// The picture is drawn into a square of RowHeight inches, so this pixel size only sets its detail.
constexpr int PicturePixels = 287;
// Arial's metric twin, named directly so that every machine prints the same.
const char* const SheetFont = "Liberation Sans";

QString qs(const std::string& utf8)
{
    // Decodes the bytes as UTF-8 using the string's stored length.
    return QString::fromUtf8(utf8.data(), qsizetype(utf8.size()));
}

QFont sheetFont(double points, bool bold = false)
{
    QFont font(QString::fromLatin1(SheetFont));
    font.setPointSizeF(points);
    font.setBold(bold);
    return font;
}

// A line of wrapped text and the size it prints at.
struct PrintedLine {
    QString text;
    double points = BodyPoints;
    bool bold = false;
};

// Draws in inches on the printable area of the device.
class SheetPainter {
public:
    // Measures at once so DPI and usable size are set before any drawing; resetView measures again
    // for each page.
    SheetPainter(QPainter& painter, QPagedPaintDevice& device) : m_painter(painter), m_device(device) { measure(); }

    void measure()
    {
        // Clamped to at least 1 so the divisions by DPI below never divide by zero.
        m_dpiX = std::max(1, m_device.logicalDpiX());
        m_dpiY = std::max(1, m_device.logicalDpiY());
        // Example: a device 8.5 inches wide gives 8.1 usable inches and puts x9 at 8.05.
        usableWidth = m_device.width() / double(m_dpiX) - 2 * Margin;
        usableHeight = m_device.height() / double(m_dpiY) - 2 * Margin;
        x9 = usableWidth - 0.05;
    }

    double textWidth(const QString& text, const QFont& font) const
    {
        // Widths use the device's own font metrics so they match what is drawn on it, then are
        // converted to inches.
        return QFontMetricsF(font, &m_device).horizontalAdvance(text) / m_dpiX;
    }
    double lineHeight(const QFont& font) const { return QFontMetricsF(font, &m_device).lineSpacing() / m_dpiY; }

    // Text whose top is at (x, y).
    void text(double x, double y, const QString& text, const QFont& font)
    {
        m_painter.setFont(font);
        // drawText places the baseline, so the font's ascent is added to make y the top of the
        // text.
        m_painter.drawText(QPointF(x * m_dpiX, y * m_dpiY + QFontMetricsF(font, &m_device).ascent()), text);
    }
    void box(double left, double top, double right, double bottom)
    {
        m_painter.setBrush(Qt::NoBrush);
        m_painter.drawRect(QRectF(QPointF(left * m_dpiX, top * m_dpiY), QPointF(right * m_dpiX, bottom * m_dpiY)));
    }
    void line(double x0, double y0, double x1, double y1)
    {
        m_painter.drawLine(QPointF(x0 * m_dpiX, y0 * m_dpiY), QPointF(x1 * m_dpiX, y1 * m_dpiY));
    }
    void picture(double x, double y, double size, const QImage& image)
    {
        m_painter.drawImage(QRectF(x * m_dpiX, y * m_dpiY, size * m_dpiX, size * m_dpiY), image);
    }

    // Wraps a text into lines at `width`. With the shrink rule a line still wider than the column
    // (a single long word) gets the size that makes it fit.
    std::vector<PrintedLine> wrap(const std::string& text, double width, double points, bool bold,
                                  bool shrinkLongWords) const
    {
        const QFont font = sheetFont(points, bold);
        const TextWidth measure = [&](std::string_view part) { return textWidth(qs(std::string(part)), font); };
        std::vector<PrintedLine> lines;
        // Notes typed over several lines keep their line breaks; each paragraph wraps on its own.
        std::size_t start = 0;
        // Runs while start is at most the length so the part after a final newline is visited; an
        // empty text or empty last part adds no line, while an empty part before a newline adds a
        // blank line.
        while (start <= text.size()) {
            const std::size_t end = std::min(text.find('\n', start), text.size());
            std::string rest = text.substr(start, end - start);
            std::replace(rest.begin(), rest.end(), '\t', ' ');
            std::erase(rest, '\r');
            if (rest.empty() && end < text.size())
                lines.push_back({QString(), points, bold});
            while (!rest.empty()) {
                PrintedLine line{qs(takeWrappedLine(rest, width, measure)).trimmed(), points, bold};
                const double lineWidth = textWidth(line.text, font);
                // Example: a 10-point word 2 inches wide in a 1.5-inch column prints at 7.5
                // points; the text is not rewrapped at the new size.
                if (shrinkLongWords && lineWidth > width)
                    line.points = points * width / lineWidth;
                lines.push_back(line);
            }
            start = end + 1;
        }
        return lines;
    }

    double linesHeight(const std::vector<PrintedLine>& lines) const
    {
        double height = 0;
        for (const PrintedLine& line : lines)
            height += lineHeight(sheetFont(line.points, line.bold));
        return height;
    }

    // Prints lines downwards from y; returns the y below the last.
    double printLines(double x, double y, const std::vector<PrintedLine>& lines)
    {
        for (const PrintedLine& line : lines) {
            const QFont font = sheetFont(line.points, line.bold);
            text(x, y, line.text, font);
            y += lineHeight(font);
        }
        return y;
    }

    double usableWidth = 0, usableHeight = 0, x9 = 0;

private:
    QPainter& m_painter;
    QPagedPaintDevice& m_device;
    int m_dpiX = 1, m_dpiY = 1;
};

// The lines of a row's column at the Part's size, made smaller in quarter points when they would run
// past the bottom of the row into the next one.
std::vector<PrintedLine> fittedLines(const SheetPainter& sheet, const std::vector<std::string>& texts, double width,
                                     double points, bool shrinkLongWords)
{
    // The row height less the inset at top and bottom: 0.7 - 0.04 = 0.66 inches.
    const double room = RowHeight - 2 * TextInset;
    for (;;) {
        std::vector<PrintedLine> lines;
        for (const std::string& text : texts) {
            const std::vector<PrintedLine> part = sheet.wrap(text, width, points, false, shrinkLongWords);
            lines.insert(lines.end(), part.begin(), part.end());
        }
        // Ends when the lines fit or at 3 points, where they are returned even if they still
        // overflow; from 10 points at most 29 sizes are tried.
        if (points <= SmallestPoints || sheet.linesHeight(lines) <= room)
            return lines;
        points = std::max(SmallestPoints, points - 0.25);
    }
}

// The picture of a row: the graphic as the map composes it, on white, 287 pixels square.
QImage rowPicture(const DataSheetRow& row, const MapModel& map, const GraphicsStore& store)
{
    QImage picture(PicturePixels, PicturePixels, QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::white);
    if (row.pictureKind == DataSheetAddOn) {
        // The add-on's shape scaled so that its longer side fills the square: a wide one at the top
        // left, a tall one centred across; turned, mirrored and flipped as it lies on the map.
        const QImage* image = store.addOnPicture(row.pictureNumber);
        // Add-on numbers are 1-based positions in map.AddOns, as addAddOnRows assigns them; a
        // number out of range or a missing image leaves the square white.
        const int index = row.pictureNumber - 1;
        if (image && !image->isNull() && index >= 0 && index < map.addOnCount()) {
            const AddOnRecord& record = map.AddOns[std::size_t(index)].record;
            const bool sideways = addOnSideways(record);
            const AddOnExtent extent = addOnExtent(record);
            double w = extent.across, h = extent.down;
            // Without a stored extent the image's own size is used, swapped when the add-on lies
            // sideways.
            if (w <= 0 || h <= 0) {
                w = sideways ? image->height() : image->width();
                h = sideways ? image->width() : image->height();
            }
            // Example: an extent of 2 by 1 gives a fit of 143.5 and a 287 by 144 picture at the
            // left edge; 1 by 2 gives 144 by 287 placed at x 71.
            const double fit = PicturePixels / std::max(w, h);
            const QSize size(std::clamp(int(std::lround(w * fit)), 1, PicturePixels),
                             std::clamp(int(std::lround(h * fit)), 1, PicturePixels));
            const int variant = addOnVariant(record.ScaleX < 0, record.ScaleY < 0, record.QuarterTurns);
            // A sideways add-on is scaled at the transposed size before the turn, mirror and flip
            // of its variant are applied.
            const QImage scaled =
                addOnVariantPicture(scalePicture(*image, sideways ? size.transposed() : size), variant);
            const int left = size.width() >= size.height() ? 0 : (PicturePixels - size.width()) / 2;
            TransparentBlit(picture, scaled, QPoint(left, 0));
        }
    } else {
        const int kind = row.pictureKind == DataSheetWallButton ? GraphicKind::WallButton : row.pictureKind;
        ComposeGraphic(picture, store, kind, row.pictureNumber, 0, 0, PicturePixels, PicturePixels);
    }
    // After the white fill the alpha channel carries nothing, so the picture is handed on without
    // it.
    return picture.convertToFormat(QImage::Format_RGB32);
}

class DataSheetLayout {
public:
    DataSheetLayout(QPainter& painter, QPagedPaintDevice& device, const MapModel& map, const GraphicsStore& store)
        : m_painter(painter), m_device(device), m_sheet(painter, device), m_map(map), m_store(store)
    {
    }

    void header(const std::string& mapPath)
    {
        // The header starts at the top margin of the current page.
        m_y = Margin;
        const QFont title = sheetFont(TitlePoints, true);
        const QString heading = QStringLiteral("Map Data Sheet");
        m_sheet.text(m_sheet.usableWidth / 2 - m_sheet.textWidth(heading, title) / 2, m_y, heading, title);
        // Leaves one blank body line below the title.
        m_y += m_sheet.lineHeight(title) + m_sheet.lineHeight(sheetFont(BodyPoints));

        const MapProperties& p = m_map.Properties;
        const std::pair<const char*, const std::string*> fields[] = {{"Map Title:", &p.MapTitle},
                                                                     {"Source:", &p.MapCredits},
                                                                     {"Filename:", &mapPath},
                                                                     {"Notes:", &p.MapDescription}};
        const double width = m_sheet.x9 - X2;
        for (const auto& [label, value] : fields) {
            m_sheet.text(X1, m_y, QString::fromLatin1(label), sheetFont(BodyPoints));
            // Values print bold with long words shrunk; an empty value yields no lines, so y moves
            // down one body line to keep the next label below this one.
            const std::vector<PrintedLine> lines = m_sheet.wrap(*value, width, BodyPoints, true, true);
            m_y = lines.empty() ? m_y + m_sheet.lineHeight(sheetFont(BodyPoints)) : m_sheet.printLines(X2, m_y, lines);
        }
        m_y += 0.1;
    }

    void columnHeader()
    {
        // The header row is framed like a data row, so its labels line up above the values.
        const double top = m_y, bottom = m_y + HeaderRowHeight;
        frame(top, bottom);
        const QFont font = sheetFont(BodyPoints, true);
        const std::pair<double, const char*> labels[] = {
            {X1 + 0.05, "Graphic:"}, {X2 + 0.05, "Description:"}, {X3 + 0.05, "CF:"},    {X4 + 0.02, "Hgt:"},
            {X5 + 0.03, "MP:"},      {X6 + 0.04, "TH:"},          {X7 + 0.05, "Rules:"}, {X8 + 0.05, "Hex Locations:"}};
        for (const auto& [x, label] : labels)
            m_sheet.text(x, top + TextInset, QString::fromLatin1(label), font);
        m_y = bottom;
    }

    void row(const DataSheetRow& row)
    {
        const double top = m_y;
        const double textTop = top + TextInset;
        std::vector<std::string> described{row.description};
        if (!row.classLine.empty())
            described.push_back(row.classLine);
        if (!row.capacityLine.empty())
            described.push_back(row.capacityLine);
        // Class and capacity lines go under the description in the same column and shrink together
        // with it.
        m_sheet.printLines(X2 + 0.05, textTop, fittedLines(m_sheet, described, X3 - X2 - 0.07, BodyPoints, true));

        const QFont body = sheetFont(BodyPoints);
        const std::pair<std::pair<double, double>, const std::string*> numbers[] = {
            {{X3, X4}, &row.cf}, {{X4, X5}, &row.height}, {{X5, X6}, &row.mp}, {{X6, X7}, &row.th}};
        for (const auto& [column, value] : numbers) {
            const QString text = qs(*value);
            // Each number is centred between its two column stops.
            m_sheet.text((column.first + column.second) / 2 - m_sheet.textWidth(text, body) / 2, textTop, text, body);
        }
        if (!row.rules.empty())
            m_sheet.printLines(X7 + 0.05, textTop, fittedLines(m_sheet, {row.rules}, X8 - X7 - 0.07, BodyPoints, true));
        // The hex list starts at the size from hexListPointSize and, without long-word shrinking,
        // only the whole list shrinks in quarter-point steps.
        m_sheet.printLines(X8 + 0.05, textTop,
                           fittedLines(m_sheet, {row.hexList()}, m_sheet.x9 - X8 - 0.07, row.hexPointSize, false));

        // The picture is drawn after the text and before the frame, so the frame lines lie over
        // its edges.
        m_sheet.picture(X1, top, RowHeight, rowPicture(row, m_map, m_store));
        frame(top, top + RowHeight);
        m_y = top + RowHeight;
    }

    // Whether a row of the table still fits above the footer of this page.
    bool rowFits() const { return m_y + RowHeight + HeaderRowHeight <= m_sheet.usableHeight; }

    void footer()
    {
        const QFont font = sheetFont(BodyPoints);
        // The footer sits 0.15 inches above the usable height, below the lowest row end that
        // rowFits allows.
        const double y = m_sheet.usableHeight - 0.15;
        m_sheet.text(X1, y, QStringLiteral("Printed by ") + QString::fromLatin1(ProgramTitle), font);
        const QString page = QStringLiteral("Page %1").arg(m_page);
        m_sheet.text(m_sheet.x9 - m_sheet.textWidth(page, font), y, page, font);
    }

    bool newPage()
    {
        // A device that cannot start a page stops the sheet; the page counter then stays
        // unchanged.
        if (!m_device.newPage())
            return false;
        resetView();
        ++m_page;
        m_y = Margin;
        return true;
    }

    // The painter draws in device pixels over the whole printable area of the current page, which
    // may have changed size with its orientation.
    void resetView()
    {
        // With viewport and window both equal to the device rectangle, painter coordinates are
        // device pixels, which SheetPainter's inch conversion expects.
        const QRect area(0, 0, m_device.width(), m_device.height());
        m_painter.resetTransform();
        m_painter.setViewport(area);
        m_painter.setWindow(area);
        m_painter.setClipping(false);
        // The pen is 0.01 inch wide, e.g. 3 pixels at 300 DPI.
        m_painter.setPen(QPen(Qt::black, 0.01 * std::max(1, m_device.logicalDpiX())));
        m_painter.setRenderHint(QPainter::SmoothPixmapTransform);
        m_painter.setRenderHint(QPainter::Antialiasing);
        // Measuring again after a page change makes usableWidth, usableHeight and x9 follow the
        // new page.
        m_sheet.measure();
    }

    int page() const { return m_page; }
    const SheetPainter& sheet() const { return m_sheet; }

private:
    // The row's outline and its column separators.
    void frame(double top, double bottom)
    {
        // Boxes around alternate columns draw the separators at X2 through X7 without a line per
        // stop; X8 gets its own line.
        m_sheet.box(X1, top, m_sheet.x9, bottom);
        m_sheet.box(X2, top, X3, bottom);
        m_sheet.box(X4, top, X5, bottom);
        m_sheet.box(X6, top, X7, bottom);
        m_sheet.line(X8, top, X8, bottom);
    }

    QPainter& m_painter;
    QPagedPaintDevice& m_device;
    SheetPainter m_sheet;
    const MapModel& m_map;
    const GraphicsStore& m_store;
    // Running top of the next item in inches; starts at the margin and is reset on each new page.
    double m_y = Margin;
    // Counts from 1 for the page the sheet starts on; printMapDataSheet reports it.
    int m_page = 1;
};

}  // namespace

DataSheetPrinted printMapDataSheet(QPainter& painter, QPagedPaintDevice& device, const MapModel& map,
                                   const PaletteTables& palette, const GraphicsStore& store, const std::string& mapPath,
                                   DataSheetStart start)
{
    DataSheetPrinted printed;
    // The rows are built in full before the painter is touched; painting only reads them.
    const std::vector<DataSheetRow> rows = mapDataSheetRows(map, palette);
    // save and restore bracket every way out of this function, so the caller's painter state,
    // viewport and window included, comes back.
    painter.save();
    DataSheetLayout layout(painter, device, map, store);
    // For a new page the orientation is set to portrait first; if the device refuses the page, the
    // result is returned untouched and nothing is drawn.
    if (start == DataSheetStart::NewPage) {
        device.setPageOrientation(QPageLayout::Portrait);
        if (!device.newPage()) {
            painter.restore();
            return printed;
        }
    }
    layout.resetView();
    // Taken after resetView, so the size reflects the page the sheet starts on.
    printed.usableWidth = layout.sheet().usableWidth;
    printed.usableHeight = layout.sheet().usableHeight;

    layout.header(mapPath);
    layout.columnHeader();
    bool ok = true;
    bool rowOnPage = true;  // the first page's header counts: a very long header pushes the rows on
    for (const DataSheetRow& row : rows) {
        // A page full of rows ends with its footer; the next starts with the column header again.
        if (rowOnPage && !layout.rowFits()) {
            layout.footer();
            if (!layout.newPage()) {
                ok = false;
                break;
            }
            layout.columnHeader();
            // Cleared so the first row on a fresh page is always printed; a row that does not fit
            // even on an empty page is printed anyway instead of starting page after page.
            rowOnPage = false;
        }
        layout.row(row);
        rowOnPage = true;
    }
    // After a failed page break no footer is drawn, as there is no page to draw it on.
    if (ok)
        layout.footer();
    // Counts every page the layout started, from 1 for the page the sheet began on.
    printed.pages = layout.page();
    printed.ok = ok;
    painter.restore();
    return printed;
}

std::string saveMapDataSheetPdf(const MapModel& map, const PaletteTables& palette, const GraphicsStore& store,
                                const std::string& mapPath, const QPageSize& paper, const std::filesystem::path& file)
{
    // The PDF is built in memory, and the file is written only after painting has ended without
    // error.
    QByteArray bytes;
    {
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        QPdfWriter writer(&buffer);
        writer.setTitle(QStringLiteral("Map Data Sheet"));
        writer.setCreator(QString::fromLatin1(ProgramTitle));
        writer.setPageLayout(
            QPageLayout(QPageSize(paper), QPageLayout::Portrait, QMarginsF(0.25, 0.25, 0.25, 0.25), QPageLayout::Inch));
        QPainter painter;
        if (!painter.begin(&writer))
            return "cannot make the PDF of " + file.string();
        const DataSheetPrinted printed =
            printMapDataSheet(painter, writer, map, palette, store, mapPath, DataSheetStart::CurrentPage);
        if (!painter.end() || !printed.ok)
            return "cannot make the PDF of " + file.string();
    }
    // On success the result is whatever writeFileAtomically returns for the bytes.
    return writeFileAtomically(
        file, std::span(reinterpret_cast<const std::uint8_t*>(bytes.constData()), std::size_t(bytes.size())));
}

}  // namespace tavelin

#include "output/printing.h"

#include "model/binaryio.h"
#include "model/numbers.h"
#include "model/programinfo.h"
#include "output/assemblyguide.h"
#include "output/datasheetprinter.h"
#include "output/sheetmarks.h"
#include "render/textstyle.h"

#include <QBuffer>
#include <QPagedPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <QPdfWriter>

#include <algorithm>
#include <span>
#include <vector>

namespace tavelin {

namespace {

QPageLayout::Orientation qtOrientation(PrintOrientation orientation)
{
    return orientation == PrintOrientation::Landscape ? QPageLayout::Landscape : QPageLayout::Portrait;
}

QPageLayout withOrientation(QPageLayout page, QPageLayout::Orientation orientation)
{
    page.setOrientation(orientation);
    return page;
}

// Printers and PDF files take a page of another size or orientation in the middle of a job; a
// print preview keeps the first page's for all (and says so on every try).
bool pagesMayDiffer(QPagedPaintDevice& device)
{
    const QPaintEngine* engine = device.paintEngine();
    return engine && engine->type() == QPaintEngine::Pdf;
}

// One job on one device: pages are begun as sheets need them, so a job ends without a blank page.
class SheetPrinter {
public:
    SheetPrinter(QPainter& painter, QPagedPaintDevice& device) : m_painter(painter), m_device(device) {}

    // Starts the next page (the first page is the one the painter began on, laid out before).
    // `page`: the next page's paper and orientation, when it differs from the page before.
    bool nextPage(const QPageLayout* page = nullptr)
    {
        if (m_pageUsed) {
            if (page && !(m_device.pageLayout() == *page) && pagesMayDiffer(m_device))
                m_device.setPageLayout(*page);
            if (!m_device.newPage())
                return false;
        }
        m_pageUsed = true;
        return true;
    }
    bool pageUsed() const { return m_pageUsed; }
    double dpiX() const { return m_device.logicalDpiX(); }
    double dpiY() const { return m_device.logicalDpiY(); }
    QPainter& painter() { return m_painter; }
    // The printable area of the page in inches.
    PageSize printable() const
    {
        const QRectF area = m_device.pageLayout().paintRect(QPageLayout::Inch);
        return {area.width(), area.height()};
    }

    // A rectangle of the printable area given in inches, in the painter's units.
    QRectF onPage(const PageRect& target) const
    {
        const double dpiX = m_device.logicalDpiX(), dpiY = m_device.logicalDpiY();
        return {target.left * dpiX, target.top * dpiY, target.width * dpiX, target.height * dpiY};
    }

    // Paints a rectangle of the picture into a rectangle of the printable area given in inches,
    // scaled to fill it.
    void paint(const QImage& picture, const QRectF& source, const PageRect& target)
    {
        m_painter.setRenderHint(QPainter::SmoothPixmapTransform);
        m_painter.drawImage(onPage(target), picture, source);
    }

private:
    QPainter& m_painter;
    QPagedPaintDevice& m_device;
    bool m_pageUsed = false;
};

// A render as printed: its pixels are opaque, so it goes to the printer without an alpha mask.
QImage opaque(QImage canvas)
{
    canvas.reinterpretAsFormat(QImage::Format_RGB32);
    return canvas;
}

// The part of a single sheet's window that lies on the map, and the page rectangle it takes at the
// same scale: a sheet larger than the whole map prints the map, not a canvas of blank paper.
struct ClippedSheet {
    QRectF source;
    PageRect target;
};
ClippedSheet clipToMap(const QRectF& window, const QSizeF& map, const PageRect& page)
{
    const QRectF clipped = window.intersected(QRectF(QPointF(0, 0), map));
    PageRect target = page;
    if (window.width() > 0 && window.height() > 0) {
        target.width = page.width * clipped.width() / window.width();
        target.height = page.height * clipped.height() / window.height();
    }
    return {clipped, target};
}

class MapSheetJob {
public:
    MapSheetJob(SheetPrinter& printer, LargeRenderer& renderer, const PrintJob& job, const QPageLayout& paper)
        : m_printer(printer), m_renderer(renderer), m_job(job), m_layout(job.layout), m_paper(paper),
          m_sheetPage(withOrientation(paper, qtOrientation(job.layout.orientation)))
    {
        m_options = job.render;
        m_options.footer = true;
        m_options.title = true;
        // The renders hold the pictures; lines and text are drawn over them on the page.
        m_options.linesAndText = false;
    }

    std::string run()
    {
        if (m_layout.printsAssemblyGuide()) {
            const QPageLayout portrait = withOrientation(m_paper, QPageLayout::Portrait);
            if (!m_printer.nextPage(&portrait))
                return pageFailed();
            drawAssemblyGuide(m_printer.painter(), m_printer.dpiX(), m_printer.dpiY(), m_printer.printable(), m_layout,
                              guidePicture(), m_job.mapTitle);
        }
        if (m_layout.poster)
            return poster();
        switch (printMethod(m_layout)) {
        case PrintMethod::FullResolutionSheets:
            return fullResolutionSheets();
        case PrintMethod::FullResolutionSingle:
            return fullResolutionSingle();
        case PrintMethod::HalfResolutionSheets:
        case PrintMethod::HalfResolutionSingle:
        case PrintMethod::FitToOneSheet:
            break;
        }
        return halfResolution();
    }

private:
    void progress(int done, int total) const
    {
        if (m_job.progress)
            m_job.progress(done, total);
    }

    static std::string pageFailed() { return "The printer could not start a new page."; }

    bool nextSheetPage() { return m_printer.nextPage(&m_sheetPage); }

    // The whole map at half resolution, rendered once for every use.
    const QImage& halfMap()
    {
        if (m_halfMap.isNull())
            m_halfMap = opaque(m_renderer.UpdateLargeMapSeq(previewWindow(4), m_options));
        return m_halfMap;
    }

    // The assembly page's small picture of the whole map: the half-resolution render with its
    // lines and text drawn in.
    QImage guidePicture()
    {
        QImage picture = halfMap();
        QPainter painter(&picture);
        m_renderer.drawLinesAndText(painter, previewWindow(4), m_options);
        return picture;
    }

    // Prints the part `source` of a render into `target` on the page, then the lines and text of
    // that part of the map over it, drawn at the printer's resolution rather than scaled up with
    // the render's pixels. `origin`: the image pixel at the render's top-left; `reduction`: the
    // render's (its pixels are those of the full image or of its half-resolution form).
    void printMapPart(const QImage& canvas, QPoint origin, int reduction, const QRectF& source,
                      const PageRect& target)
    {
        m_printer.paint(canvas, source, target);
        if (source.isEmpty())
            return;
        const QRectF image = source.translated(origin);
        const QRect covered = image.toAlignedRect();
        const LargeWindow window{covered.x(), covered.y(), covered.width(), covered.height(), reduction};
        const QRectF page = m_printer.onPage(target);
        QPainter& painter = m_printer.painter();
        painter.save();
        painter.setClipRect(page);
        painter.translate(page.topLeft());
        painter.scale(page.width() / source.width(), page.height() / source.height());
        painter.translate(window.startX - image.x(), window.startY - image.y());
        m_renderer.drawLinesAndText(painter, window, m_options);
        painter.restore();
    }
    void printMapPart(const QImage& canvas, QPoint origin, int reduction, const PageRect& target)
    {
        printMapPart(canvas, origin, reduction, QRectF(canvas.rect()), target);
    }

    // The marks around a sheet printed at `target`, when they are chosen.
    void marks(int sheet, const PageRect& target)
    {
        if (!m_layout.alignmentMarks)
            return;
        const bool one = m_layout.singleSheet || printMethod(m_layout) == PrintMethod::FitToOneSheet;
        SheetMarks marks;
        marks.map = target;
        marks.printable = {m_layout.PW, m_layout.PH};  // where the sheets are centred
        marks.at = one ? SheetPosition{} : sheetPosition(sheet, m_layout.columns);
        marks.rows = one ? 1 : m_layout.rows;
        marks.columns = one ? 1 : m_layout.columns;
        marks.sheet = one ? 1 : sheet;
        marks.sheets = one ? 1 : m_layout.sheets();
        marks.overlap = one ? 0.0 : m_layout.sheetOverlap();
        marks.title = m_job.mapTitle;
        drawSheetMarks(m_printer.painter(), m_printer.dpiX(), m_printer.dpiY(), marks);
    }

    // The whole map on one page of its own size with crop marks at its corners.
    std::string poster()
    {
        progress(0, 1);
        const int reduction = m_layout.highResolution ? 1 : 2;
        const QImage canvas = m_layout.highResolution
                                  ? opaque(m_renderer.UpdateLargeMapSeq({0, 0, FullMapWidth, FullMapHeight, 1}, m_options))
                                  : halfMap();
        progress(1, 1);
        const QPageLayout page = posterPageLayout(m_layout);
        if (!m_printer.nextPage(&page))
            return pageFailed();
        printMapPart(canvas, {}, reduction, posterMapRect(m_layout));
        drawCropMarks(m_printer.painter(), m_printer.dpiX(), m_printer.dpiY(), posterMapRect(m_layout),
                      posterPageSize(m_layout));
        return {};
    }

    // Each sheet rendered on its own, so that no more than one sheet's pixels are held at a time.
    std::string fullResolutionSheets()
    {
        const std::vector<int> sheets = selectedSheets(m_layout);
        const int total = int(sheets.size());
        progress(0, total);
        int done = 0;
        for (const int sheet : sheets) {
            const PixelWindow w = fullResolutionSheetWindow(m_layout, sheet);
            const QImage canvas = opaque(m_renderer.UpdateLargeMapSeq({w.x, w.y, w.width, w.height, 1}, m_options));
            if (!nextSheetPage())
                return pageFailed();
            printMapPart(canvas, {w.x, w.y}, 1, centredSheetRect(m_layout));
            marks(sheet, centredSheetRect(m_layout));
            progress(++done, total);
        }
        return {};
    }

    std::string fullResolutionSingle()
    {
        progress(0, 1);
        const PixelWindow w = singleSheetWindow(m_layout);
        const ClippedSheet sheet =
            clipToMap(QRectF(0, 0, w.width, w.height), QSizeF(FullMapWidth, FullMapHeight), singleSheetRect(m_layout));
        const QRect window = sheet.source.toAlignedRect();
        if (window.isEmpty())
            return {};
        const QImage canvas =
            opaque(m_renderer.UpdateLargeMapSeq({0, 0, window.width(), window.height(), 1}, m_options));
        if (!nextSheetPage())
            return pageFailed();
        printMapPart(canvas, {}, 1, sheet.target);
        marks(1, sheet.target);
        progress(1, 1);
        return {};
    }

    // The whole map rendered once at half resolution; every sheet is cut from that one picture.
    std::string halfResolution()
    {
        progress(0, 1);
        const QImage& canvas = halfMap();
        progress(1, 1);
        switch (printMethod(m_layout)) {
        case PrintMethod::FitToOneSheet:
            if (!nextSheetPage())
                return pageFailed();
            printMapPart(canvas, {}, 2, centredSheetRect(m_layout));
            marks(1, centredSheetRect(m_layout));
            return {};
        case PrintMethod::HalfResolutionSingle: {
            // At half scale the part of the map that fits on one sheet is half the single
            // sheet's full-resolution window.
            const PixelWindow w = singleSheetWindow(m_layout);
            const ClippedSheet sheet = clipToMap(QRectF(0, 0, w.width / 2.0, w.height / 2.0), QSizeF(canvas.size()),
                                                 singleSheetRect(m_layout));
            if (sheet.source.isEmpty())
                return {};
            if (!nextSheetPage())
                return pageFailed();
            printMapPart(canvas, {}, 2, sheet.source, sheet.target);
            marks(1, sheet.target);
            return {};
        }
        default:
            break;
        }
        const double cellWidth = double(canvas.width()) / m_layout.columns;
        const double cellHeight = double(canvas.height()) / m_layout.rows;
        for (const int i : selectedSheets(m_layout)) {
            const SheetPosition at = sheetPosition(i, m_layout.columns);
            if (!nextSheetPage())
                return pageFailed();
            QRectF source((at.column - 1) * cellWidth, (at.row - 1) * cellHeight, cellWidth, cellHeight);
            if (m_layout.sheetOverlap() > 0) {
                const MapFraction f = sheetMapFraction(m_layout, i);
                source = QRectF(f.x * canvas.width(), f.y * canvas.height(), f.width * canvas.width(),
                                f.height * canvas.height());
            }
            printMapPart(canvas, {}, 2, source, centredSheetRect(m_layout));
            marks(i, centredSheetRect(m_layout));
        }
        return {};
    }

    SheetPrinter& m_printer;
    LargeRenderer& m_renderer;
    const PrintJob& m_job;
    const PrintLayout& m_layout;
    const QPageLayout m_paper;      // the paper the job was given
    const QPageLayout m_sheetPage;  // the paper in the sheets' orientation
    LargeMapOptions m_options;
    QImage m_halfMap;
};

}  // namespace

QPageLayout posterPageLayout(const PrintLayout& layout)
{
    const PageSize size = posterPageSize(layout);
    return QPageLayout(QPageSize(QSizeF(size.width, size.height), QPageSize::Inch, "Poster", QPageSize::ExactMatch),
                       QPageLayout::Portrait, QMarginsF(0, 0, 0, 0), QPageLayout::Inch);
}

QPageLayout pdfPageLayout(const QPageSize& paper, PrintOrientation orientation)
{
    return QPageLayout(paper, qtOrientation(orientation),
                       QMarginsF(PdfMarginInches, PdfMarginInches, PdfMarginInches, PdfMarginInches),
                       QPageLayout::Inch);
}

QPageSize paperNamed(std::string_view name)
{
    const std::string lower = lowerAscii(name);
    if (lower == "letter")
        return QPageSize(QPageSize::Letter);
    if (lower == "legal")
        return QPageSize(QPageSize::Legal);
    if (lower == "tabloid")
        return QPageSize(QPageSize::Tabloid);
    if (lower == "a4")
        return QPageSize(QPageSize::A4);
    if (lower == "a3")
        return QPageSize(QPageSize::A3);
    return {};
}

void setPrintableArea(PrintLayout& layout, const QPageLayout& page)
{
    const QRectF area = page.paintRect(QPageLayout::Inch);
    layout.PW = area.width();
    layout.PH = area.height();
}

std::string printedCreditLine(std::string_view webSite)
{
    std::string line = std::string("Designed and Printed using ") + ProgramTitle + ", " + MakersNotice;
    if (!trimmed(webSite).empty())
        line += " " + trimmed(webSite);
    return line;
}

ExtraPages mapInformationSheet(const MapModel& map, const PaletteTables& palette, const GraphicsStore& store,
                               const std::string& mapPath, PrintedArea* usable)
{
    return
        [&map, &palette, &store, mapPath, usable](QPainter& painter, QPagedPaintDevice& device, bool afterMapSheets) {
            const DataSheetPrinted printed =
                printMapDataSheet(painter, device, map, palette, store, mapPath,
                                  afterMapSheets ? DataSheetStart::NewPage : DataSheetStart::CurrentPage);
            if (usable && printed.ok)
                *usable = {printed.usableWidth, printed.usableHeight};
            return printed.ok ? std::string()
                              : std::string("The printer could not start a page of the map information sheet.");
        };
}

std::string printMap(QPagedPaintDevice& device, LargeRenderer& renderer, const PrintJob& job)
{
    const PrintLayout& layout = job.layout;
    const bool infoSheet = layout.printInfoSheet && job.infoSheet;
    if (!layout.printMapSheets && !infoSheet)
        return {};
    if (layout.printMapSheets) {
        if (const std::string refusal = layoutRefusal(layout); !refusal.empty())
            return "The map cannot be printed: " + refusal + ".";
    }
    // The first page: the assembly page and the information sheet alone are portrait, a poster
    // has a page of its own size.
    const QPageLayout paper = device.pageLayout();
    if (layout.printsAssemblyGuide() || !layout.printMapSheets)
        device.setPageLayout(withOrientation(paper, QPageLayout::Portrait));
    else if (layout.poster)
        device.setPageLayout(posterPageLayout(layout));
    else
        device.setPageOrientation(qtOrientation(layout.orientation));
    QPainter painter;
    if (!painter.begin(&device))
        return "The printer could not be started.";
    SheetPrinter printer(painter, device);
    std::string error;
    if (layout.printMapSheets)
        error = MapSheetJob(printer, renderer, job, paper).run();
    // The information sheet goes back to the job's paper after a poster.
    if (error.empty() && infoSheet && layout.printMapSheets && layout.poster && pagesMayDiffer(device))
        device.setPageLayout(withOrientation(paper, QPageLayout::Portrait));
    if (error.empty() && infoSheet)
        error = job.infoSheet(painter, device, printer.pageUsed());
    // The job is ended whatever happened, so that nothing stays half sent.
    if (!painter.end() && error.empty())
        error = "The printer could not finish the print job.";
    return error;
}

std::string printMapToPdf(const std::filesystem::path& file, const QPageLayout& page, LargeRenderer& renderer,
                          const PrintJob& job, const std::string& title)
{
    QByteArray document;
    {
        QBuffer buffer(&document);
        buffer.open(QIODevice::WriteOnly);
        QPdfWriter writer(&buffer);
        writer.setCreator(ProgramTitle);
        if (!title.empty())
            writer.setTitle(qtext(title));
        writer.setPageLayout(page);
        if (const std::string error = printMap(writer, renderer, job); !error.empty())
            return error;
    }
    if (document.isEmpty())
        return "Nothing was printed into " + file.string() + ".";
    return writeFileAtomically(
        file, std::span(reinterpret_cast<const std::uint8_t*>(document.constData()), std::size_t(document.size())));
}

}  // namespace tavelin

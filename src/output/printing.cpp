#include "output/printing.h"

#include "model/binaryio.h"
#include "model/numbers.h"
#include "model/programinfo.h"
#include "output/datasheetprinter.h"
#include "render/textstyle.h"

#include <QBuffer>
#include <QPagedPaintDevice>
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

// One job on one device: pages are begun as sheets need them, so a job ends without a blank page.
class SheetPrinter {
public:
    SheetPrinter(QPainter& painter, QPagedPaintDevice& device) : m_painter(painter), m_device(device) {}

    // Starts the next page (the first page is the one the painter began on).
    bool nextPage()
    {
        if (m_pageUsed && !m_device.newPage())
            return false;
        m_pageUsed = true;
        return true;
    }
    bool pageUsed() const { return m_pageUsed; }

    // Paints a rectangle of the picture into a rectangle of the printable area given in inches,
    // scaled to fill it.
    void paint(const QImage& picture, const QRectF& source, const PageRect& target)
    {
        const double dpiX = m_device.logicalDpiX(), dpiY = m_device.logicalDpiY();
        const QRectF onPage(target.left * dpiX, target.top * dpiY, target.width * dpiX, target.height * dpiY);
        m_painter.setRenderHint(QPainter::SmoothPixmapTransform);
        m_painter.drawImage(onPage, picture, source);
    }
    void paint(const QImage& picture, const PageRect& target) { paint(picture, QRectF(picture.rect()), target); }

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
    MapSheetJob(SheetPrinter& printer, LargeRenderer& renderer, const PrintJob& job)
        : m_printer(printer), m_renderer(renderer), m_job(job), m_layout(job.layout)
    {
        m_options = job.render;
        m_options.footer = true;
        m_options.title = true;
    }

    std::string run()
    {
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
            if (!m_printer.nextPage())
                return pageFailed();
            m_printer.paint(canvas, centredSheetRect(m_layout));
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
        if (!m_printer.nextPage())
            return pageFailed();
        m_printer.paint(canvas, sheet.target);
        progress(1, 1);
        return {};
    }

    // The whole map rendered once at half resolution; every sheet is cut from that one picture.
    std::string halfResolution()
    {
        progress(0, 1);
        const QImage canvas = opaque(m_renderer.UpdateLargeMapSeq(previewWindow(4), m_options));
        progress(1, 1);
        switch (printMethod(m_layout)) {
        case PrintMethod::FitToOneSheet:
            if (!m_printer.nextPage())
                return pageFailed();
            m_printer.paint(canvas, centredSheetRect(m_layout));
            return {};
        case PrintMethod::HalfResolutionSingle: {
            // At half scale the part of the map that fits on one sheet is half the single
            // sheet's full-resolution window.
            const PixelWindow w = singleSheetWindow(m_layout);
            const ClippedSheet sheet = clipToMap(QRectF(0, 0, w.width / 2.0, w.height / 2.0), QSizeF(canvas.size()),
                                                 singleSheetRect(m_layout));
            if (sheet.source.isEmpty())
                return {};
            if (!m_printer.nextPage())
                return pageFailed();
            m_printer.paint(canvas, sheet.source, sheet.target);
            return {};
        }
        default:
            break;
        }
        const double cellWidth = double(canvas.width()) / m_layout.columns;
        const double cellHeight = double(canvas.height()) / m_layout.rows;
        for (const int i : selectedSheets(m_layout)) {
            const SheetPosition at = sheetPosition(i, m_layout.columns);
            if (!m_printer.nextPage())
                return pageFailed();
            m_printer.paint(canvas,
                            QRectF((at.column - 1) * cellWidth, (at.row - 1) * cellHeight, cellWidth, cellHeight),
                            centredSheetRect(m_layout));
        }
        return {};
    }

    SheetPrinter& m_printer;
    LargeRenderer& m_renderer;
    const PrintJob& m_job;
    const PrintLayout& m_layout;
    LargeMapOptions m_options;
};

}  // namespace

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
    // The information sheet alone prints on portrait pages.
    device.setPageOrientation(layout.printMapSheets ? qtOrientation(layout.orientation) : QPageLayout::Portrait);
    QPainter painter;
    if (!painter.begin(&device))
        return "The printer could not be started.";
    SheetPrinter printer(painter, device);
    std::string error;
    if (layout.printMapSheets)
        error = MapSheetJob(printer, renderer, job).run();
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

#pragma once

// Printing the map to scale: the map is rendered at full or half resolution, cut into the printer
// sheets of the print layout, and each sheet is printed at its exact size; pages a caller adds (the
// map information sheet) follow in the same job. Works on any paged device: a printer or a PDF.

#include "output/printlayout.h"
#include "render/largerenderer.h"

#include <QPageLayout>
#include <QPageSize>

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

class QPagedPaintDevice;
class QPainter;

namespace tavelin {

class GraphicsStore;
struct MapModel;
struct PaletteTables;

// The entry of the printer list that prints into a PDF file; always offered, so that a machine
// without a printer still prints.
inline constexpr const char* PdfPrinterName = "Print to PDF file";

// A PDF's printable area is the paper less a quarter inch on every side (letter landscape: 10.5 x 8).
inline constexpr double PdfMarginInches = 0.25;
QPageLayout pdfPageLayout(const QPageSize& paper, PrintOrientation orientation);
// A poster's page: the map and its margin on every side, nothing left unprintable.
QPageLayout posterPageLayout(const PrintLayout& layout);

// The paper sizes `tavelin-cli print --paper` and the PDF printer know by name: letter, legal,
// tabloid, a4, a3. An invalid page size for any other name.
QPageSize paperNamed(std::string_view name);
// Those names as a refusal lists them.
inline constexpr const char* PaperNames = "letter, legal, tabloid, a4 or a3";

// PW and PH from the drawable area of a page layout in its orientation.
void setPrintableArea(PrintLayout& layout, const QPageLayout& page);

// The credit line of printed sheets: "Designed and Printed using Korvane Map, " + the maker's notice,
// then the web address when there is one.
std::string printedCreditLine(std::string_view webSite);

// Pages a job prints after the map sheets, on the painter the job keeps active. `afterMapSheets`:
// map sheets were printed, so the pages must start a new page of their own; otherwise they begin on
// the job's first page (portrait). Returns an empty text, otherwise why they could not be printed.
using ExtraPages = std::function<std::string(QPainter& painter, QPagedPaintDevice& device, bool afterMapSheets)>;

// The usable area of the information sheet's pages, in inches (UW x UH: the printable area less its
// margins); 0 x 0 until it has printed. The designer's print layout takes it as its printable area
// until the Print dialog is next used, as after any print of the sheet.
struct PrintedArea {
    double width = 0.0;
    double height = 0.0;
};

// The map information sheet (the map data sheet) of the map as such pages; `usable`, when given,
// receives the area its pages used.
ExtraPages mapInformationSheet(const MapModel& map, const PaletteTables& palette, const GraphicsStore& store,
                               const std::string& mapPath, PrintedArea* usable = nullptr);

// Progress while sheets render: renders done of the renders the job makes.
using PrintProgress = std::function<void(int done, int total)>;

struct PrintJob {
    PrintLayout layout;
    LargeMapOptions render;  // footer and title are always printed
    ExtraPages infoSheet;    // the map information sheet; empty when there is none to print
    PrintProgress progress;
    std::string mapTitle;  // named by the sheets' labels and the assembly page
};

// Prints the job on the device: the assembly page when chosen, the map sheets by the layout's method
// (or the poster, on a page of its own size), then the information sheet, in one job. The full-resolution methods hold one sheet's pixels at a time; the half-resolution
// ones render the map once and cut every sheet from it. Returns an empty text on success,
// otherwise the reason. The device's page size is kept; its orientation is the layout's.
std::string printMap(QPagedPaintDevice& device, LargeRenderer& renderer, const PrintJob& job);

// Prints the job into a PDF file on the paper named in `page`: the document is made in memory and
// the file replaced atomically, so a failed print leaves an earlier file as it was.
std::string printMapToPdf(const std::filesystem::path& file, const QPageLayout& page, LargeRenderer& renderer,
                          const PrintJob& job, const std::string& title = {});

}  // namespace tavelin

#pragma once

// The printed map data sheet ("Map Information Sheet"): a header with the map's title, source,
// file and notes, then one 0.7-inch row per group of mapDataSheetRows with the graphic's picture,
// over as many portrait pages as it takes, each with the column header row and a footer. Laid out
// in inches on any paged device, so that a printer and a PDF file get the same pages.
//
// How to call it:
//   - In a print job that has already printed map sheets: keep the painter active and pass
//     DataSheetStart::NewPage. The device is turned to portrait and a new page is started before the
//     first line, so the caller must not start one itself after its last sheet.
//   - As a job of its own (a PDF of the data sheet alone): set portrait on the device, begin the
//     painter, and pass DataSheetStart::CurrentPage.
// The painter stays the caller's: it is neither begun nor ended here, and its state is restored on
// return. The caller ends the document (QPainter::end) and reports a failed job.

#include <QPageSize>

#include <filesystem>
#include <string>

class QPainter;
class QPagedPaintDevice;

namespace tavelin {

class GraphicsStore;
struct MapModel;
struct PaletteTables;

enum class DataSheetStart { CurrentPage, NewPage };

struct DataSheetPrinted {
    int pages = 0;              // pages printed, 0 when the device refused a new page
    double usableWidth = 0.0;   // UW and UH of the pages, in inches: the printable area less the
    double usableHeight = 0.0;  // 0.2-inch margin on every side
    bool ok = false;            // false when the device could not start a page
};

// What the header shows besides the map's properties: the map's full file path ("Filename:").
DataSheetPrinted printMapDataSheet(QPainter& painter, QPagedPaintDevice& device, const MapModel& map,
                                   const PaletteTables& palette, const GraphicsStore& store, const std::string& mapPath,
                                   DataSheetStart start);

// The data sheet alone as a PDF file of portrait pages of `paper`, the printable area 0.25 inch
// inside every edge. The file is replaced only when the whole PDF has been made; returns an empty
// text on success, otherwise the reason.
std::string saveMapDataSheetPdf(const MapModel& map, const PaletteTables& palette, const GraphicsStore& store,
                                const std::string& mapPath, const QPageSize& paper, const std::filesystem::path& file);

}  // namespace tavelin

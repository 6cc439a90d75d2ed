/*
 * Carries a print from the Print dialog to a printer or a PDF file. print() builds the layout from
 * the settings on first use and opens PrintDialog with a PrinterAccess whose callbacks list
 * printers, read page layouts, open page setup, store the printer choice and show a preview. Once
 * the dialog is accepted, print() saves the settings and calls printJob, which renders through
 * LargeRenderer with a job from jobFor. A single QPrinter is made at first use and reused,
 * retargeted by printerNamed. m_pdfPaper keeps the PDF paper between calls, and both are put back
 * when the dialog is cancelled.
 */
#include "app/commands/printcommands.h"

#include "app/common/designershell.h"
#include "app/common/designerstate.h"
#include "app/dialogs/printdialog.h"
#include "app/common/prompts.h"
#include "editing/editsession.h"
#include "model/numbers.h"
#include "model/programinfo.h"

#include <QApplication>
#include <QPageSetupDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPrinterInfo>

#include <filesystem>
#include <vector>

namespace tavelin {

namespace {

// The hourglass while the map renders and prints.
class WaitPointer {
public:
    // Ties the wait cursor to a scope, so it is restored on every way out; copying is deleted so
    // that each set is matched by exactly one restore.
    WaitPointer() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitPointer() { QApplication::restoreOverrideCursor(); }
    WaitPointer(const WaitPointer&) = delete;
    WaitPointer& operator=(const WaitPointer&) = delete;
};

// Any orientation other than Landscape maps to Portrait.
QPageLayout::Orientation qtOrientation(PrintOrientation orientation)
{
    return orientation == PrintOrientation::Landscape ? QPageLayout::Landscape : QPageLayout::Portrait;
}

// A page that holds every page of the job whole, for a preview that shows all pages in one frame:
// the job's page when its pages share one, else the smallest page around all of them.
QPageLayout previewFrame(const PrintLayout& layout, const QPageLayout& paper)
{
    // A copy of the printer's paper, with its size and margins, turned to the given orientation.
    const auto paperIn = [&paper](QPageLayout::Orientation orientation) {
        QPageLayout page = paper;
        page.setOrientation(orientation);
        return page;
    };
    std::vector<QPageLayout> pages;
    // Map sheets print either as a poster, on its own page layout, or on the paper in the job's
    // orientation.
    if (layout.printMapSheets)
        pages.push_back(layout.poster ? posterPageLayout(layout) : paperIn(qtOrientation(layout.orientation)));
    // The portrait page is also added when no map sheets print, so the list is never empty and
    // pages.front() below is valid.
    if (layout.printsAssemblyGuide() || layout.printInfoSheet || !layout.printMapSheets)
        pages.push_back(paperIn(QPageLayout::Portrait));
    // Grows to the largest width and the largest height, in inches; Letter portrait (8.5 x 11)
    // plus Letter landscape (11 x 8.5) gives 11 x 11.
    QSizeF bounds;
    for (const QPageLayout& page : pages)
        bounds = bounds.expandedTo(page.fullRect(QPageLayout::Inch).size());
    // With one page, or when the first page is already the largest both ways, no custom frame is
    // needed.
    if (pages.size() == 1 || bounds == pages.front().fullRect(QPageLayout::Inch).size())
        return pages.front();
    // Each page is drawn at the frame's margin: the frame grows by it.
    const QMarginsF margins = paper.margins(QPageLayout::Inch);
    // ExactMatch keeps the custom size instead of letting Qt snap it to a standard paper.
    return QPageLayout(QPageSize(bounds + QSizeF(margins.left(), margins.top()), QPageSize::Inch, "Preview",
                                 QPageSize::ExactMatch),
                       QPageLayout::Portrait, margins, QPageLayout::Inch);
}

}  // namespace

PrintCommands::PrintCommands(DesignerShell& shell) : m_shell(shell) {}

PrintCommands::~PrintCommands() = default;

QStringList PrintCommands::printerNames()
{
    // The PDF entry always comes last, after the installed printers.
    QStringList names = QPrinterInfo::availablePrinterNames();
    names << PdfPrinterName;
    return names;
}

QString PrintCommands::currentPrinterOf(const std::string& stored)
{
    const QStringList names = printerNames();
    const QString name = QString::fromStdString(stored);
    // An empty or no longer installed stored name falls through to the system default.
    if (!name.isEmpty() && names.contains(name))
        return name;
    const QString system = QPrinterInfo::defaultPrinterName();
    return !system.isEmpty() && names.contains(system) ? system : QString(PdfPrinterName);
}

QPrinter& PrintCommands::printerNamed(const QString& name)
{
    // Made at first use and then kept, so that page setup choices survive between calls.
    if (!m_printer)
        m_printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    // Read before retargeting, so that a switch to PDF keeps the orientation the printer had.
    const QPageLayout::Orientation orientation = m_printer->pageLayout().orientation();
    if (name == PdfPrinterName) {
        m_printer->setOutputFormat(QPrinter::PdfFormat);
        m_printer->setPageLayout(pdfPageLayout(m_pdfPaper, orientation == QPageLayout::Landscape
                                                               ? PrintOrientation::Landscape
                                                               : PrintOrientation::Portrait));
    } else {
        // Native output is set again so that an earlier PDF target does not stay in effect.
        m_printer->setOutputFormat(QPrinter::NativeFormat);
        m_printer->setPrinterName(name);
    }
    return *m_printer;
}

PrinterAccess PrintCommands::printerAccess()
{
    PrinterAccess access;
    access.names = printerNames();
    // Every callback works on this object's single printer, retargeting it by name on each call.
    access.pageLayout = [this](const QString& name, PrintOrientation orientation) {
        QPrinter& printer = printerNamed(name);
        printer.setPageOrientation(qtOrientation(orientation));
        return printer.pageLayout();
    };
    access.properties = [this](const QString& name) {
        QPrinter& printer = printerNamed(name);
        // An invalid printer gets no page setup dialog, and false is returned.
        if (!printer.isValid())
            return false;
        QPageSetupDialog setup(&printer, m_shell.dialogParent());
        m_shell.prompts().exec(setup);
        // The paper chosen for the PDF entry is kept, because each retarget to PDF rebuilds its
        // layout from m_pdfPaper.
        if (name == PdfPrinterName)
            m_pdfPaper = printer.pageLayout().pageSize();
        return true;
    };
    access.chosen = [this](const QString& name) {
        DesignerState& state = m_shell.state();
        state.settings.Printing.CurrentPrinter = name.toStdString();
        // The in-memory choice stays even when writing it to the ini file fails; that only warns.
        const std::string error = state.ini().writeText("Printing", "CurrentPrinter", name.toStdString());
        if (!error.empty())
            m_shell.prompts().showMessage(MessageIcon::Warning, "Settings Not Saved",
                                          "The printer choice could not be stored." + std::string(TwoLineBreaks) +
                                              error);
    };
    access.preview = [this](const PrintLayout& layout) {
        QPrinter& printer = printerNamed(QString::fromStdString(layout.currentPrinter));
        // Saved here so that each repaint starts from it, and the printer gets it back once the
        // preview closes.
        const QPageLayout paper = printer.pageLayout();
        QPrintPreviewDialog preview(&printer, m_shell.dialogParent());
        preview.setWindowTitle("Print Preview");
        // The preview shows the job page for page as it prints: the assembly page, the sheets or
        // the poster, and the information sheet, each page in its own size and orientation.
        QObject::connect(&preview, &QPrintPreviewDialog::paintRequested, &preview,
                         [this, layout, paper](QPrinter* device) {
                             // A previous paint left the preview frame on the device; the job must
                             // start again from the real paper.
                             device->setPageLayout(paper);
                             LargeRenderer renderer(m_shell.state().map, m_shell.state().palette,
                                                    m_shell.state().graphics);
                             // The job is built afresh from the current state on every paint
                             // request.
                             printMap(*device, renderer, jobFor(layout));
                             // The preview frames every page alike, in the layout the job ends with:
                             // one that holds each of its pages whole.
                             device->setPageLayout(previewFrame(layout, paper));
                         });
        m_shell.prompts().exec(preview);
        printer.setPageLayout(paper);
    };
    return access;
}

PrintJob PrintCommands::jobFor(const PrintLayout& layout)
{
    const DesignerState& state = m_shell.state();
    PrintJob job;
    job.layout = layout;
    job.render.markers = state.markers;
    job.render.BaseElevNum = state.BaseElevNum;
    // The credit line is derived from the help web site in the state.
    job.render.creditLine = printedCreditLine(state.help.webSite);
    // Built without reporting its area; printJob rebuilds the sheet when it needs that.
    job.infoSheet = mapInformationSheet(state.map, state.palette, state.graphics, state.CurrentMapPath);
    job.mapTitle = trimmed(state.map.Properties.MapTitle);
    return job;
}

void PrintCommands::print()
{
    m_shell.session().mapFocusLost();
    DesignerState& state = m_shell.state();
    if (!m_layout)
        m_layout = printLayoutFromSettings(state.settings.Printing);
    // The stored choice is resolved against the printers listed now.
    m_layout->currentPrinter = currentPrinterOf(state.settings.Printing.CurrentPrinter).toStdString();
    // Cleared so that only a confirmation given in this dialog run counts at the check below.
    m_layout->confirmed = false;

    // Cancel puts back the paper and orientation the dialog opened with, whatever its Properties
    // and orientation options set meanwhile.
    const QPageSize pdfPaper = m_pdfPaper;
    // No printer yet means that a cancel also drops any printer the dialog created.
    const std::optional<QPageLayout> printerPage =
        m_printer ? std::optional<QPageLayout>(m_printer->pageLayout()) : std::nullopt;
    PrintDialog dialog(*m_layout, printerAccess(), m_shell.mapPicture(), m_shell.prompts(), m_shell.dialogParent());
    const int result = m_shell.prompts().exec(dialog);
    if (result != QDialog::Accepted || !dialog.layout().confirmed) {
        m_pdfPaper = pdfPaper;
        if (printerPage)
            m_printer->setPageLayout(*printerPage);
        else
            m_printer.reset();
        return;
    }
    m_layout = dialog.layout();
    // A settings write failure warns, but printing goes on.
    if (const std::string error = writePrintingSettings(state.ini(), *m_layout); !error.empty())
        m_shell.prompts().showMessage(MessageIcon::Warning, "Settings Not Saved",
                                      "The print settings could not be stored." + std::string(TwoLineBreaks) + error);
    // With nothing chosen to print, the settings are stored but no job runs.
    if (!m_layout->printMapSheets && !m_layout->printInfoSheet)
        return;
    // The information sheet's pages leave their usable area as the printable area, until the
    // dialog reads the printer again.
    if (const PrintedArea sheet = printJob(*m_layout); sheet.width > 0 && sheet.height > 0) {
        m_layout->PW = sheet.width;
        m_layout->PH = sheet.height;
    }
}

PrintedArea PrintCommands::printJob(const PrintLayout& layout)
{
    DesignerState& state = m_shell.state();
    // Title order: the trimmed map title, then the current map name, then the program title.
    const std::string title = trimmed(state.map.Properties.MapTitle).empty()
                                  ? (state.CurrentMapName.empty() ? std::string(ProgramTitle) : state.CurrentMapName)
                                  : trimmed(state.map.Properties.MapTitle);
    const QString printer = QString::fromStdString(layout.currentPrinter);
    std::filesystem::path pdf;
    if (printer == PdfPrinterName) {
        // The suggested name is the map's own path with .pdf, or Untitled.pdf in the maps folder
        // for an unsaved map.
        const std::filesystem::path map = state.CurrentMapPath.empty()
                                              ? state.folders.maps / "Untitled.pdf"
                                              : std::filesystem::path(state.CurrentMapPath).replace_extension(".pdf");
        const QString chosen =
            m_shell.prompts().saveFileName(PdfPrinterName, "PDF files (*.pdf)", QString::fromStdString(map.string()));
        // A cancelled save dialog prints nothing and returns an empty area.
        if (chosen.isEmpty())
            return {};
        pdf = chosen.toStdString();
        // ".pdf" is added only when the chosen name has no extension at all.
        if (!pdf.has_extension())
            pdf += ".pdf";
    }

    std::string error;
    PrintedArea sheetArea;
    {
        WaitPointer wait;
        PrintJob job = jobFor(layout);
        // Rebuilt with &sheetArea so that the information sheet reports the area it used.
        job.infoSheet = mapInformationSheet(state.map, state.palette, state.graphics, state.CurrentMapPath, &sheetArea);
        job.progress = [this](int done, int total) { m_shell.showProgress("Printing...", done, total); };
        LargeRenderer renderer(state.map, state.palette, state.graphics);
        if (!pdf.empty()) {
            error = printMapToPdf(pdf, pdfPageLayout(m_pdfPaper, layout.orientation), renderer, job, title);
        } else {
            QPrinter& device = printerNamed(printer);
            device.setDocName(QString::fromStdString(title));
            error = printMap(device, renderer, job);
            // printMap can succeed while the device ends in its Error state, so that state is
            // checked as well.
            if (error.empty() && device.printerState() == QPrinter::Error)
                error = "The printer " + layout.currentPrinter + " reported an error.";
        }
        m_shell.endProgress();
    }
    if (!error.empty()) {
        m_shell.prompts().showMessage(MessageIcon::Error, "Print Failed",
                                      "The map could not be printed." + std::string(TwoLineBreaks) + error);
        // A failure returns an empty area, so print() leaves PW and PH as they were.
        return {};
    }
    return sheetArea;
}

}  // namespace tavelin

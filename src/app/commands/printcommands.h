#pragma once

#include "output/printing.h"

#include <QPageSize>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

class QPrinter;

namespace tavelin {

class DesignerShell;
struct PrinterAccess;

// "&Print..." (Ctrl+P): the Print dialog, then the map sheets and the map information sheet printed
// on the chosen printer, or into a PDF file. The print layout lives here from the first print to
// the end of the program.
class PrintCommands {
public:
    explicit PrintCommands(DesignerShell& shell);
    ~PrintCommands();
    PrintCommands(const PrintCommands&) = delete;
    PrintCommands& operator=(const PrintCommands&) = delete;

    void print();

    // The installed printers and "Print to PDF file", as the dialog lists them.
    static QStringList printerNames();
    // The printer CurrentPrinter names when it is installed, else the system's default printer,
    // else "Print to PDF file".
    static QString currentPrinterOf(const std::string& stored);

    const PrintLayout& layout() const { return *m_layout; }

private:
    QPrinter& printerNamed(const QString& name);
    PrinterAccess printerAccess();
    PrintJob jobFor(const PrintLayout& layout);
    // Prints; the area the information sheet's pages used (0 x 0 when it was not printed).
    PrintedArea printJob(const PrintLayout& layout);

    DesignerShell& m_shell;
    std::optional<PrintLayout> m_layout;      // made from the settings at the first print
    std::unique_ptr<QPrinter> m_printer;      // the current printer
    QPageSize m_pdfPaper{QPageSize::Letter};  // the PDF's paper, as its properties set it
};

}  // namespace tavelin

#pragma once

#include "output/printlayout.h"

#include <QDialog>
#include <QImage>
#include <QPageLayout>
#include <QStringList>

#include <functional>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace tavelin {

class DialogHints;
class Prompts;
class SheetPreview;

// What the Print dialog needs of the printers: their names in the list, the page layout of one in an
// orientation, its properties sheet, and what follows a choice or the Preview button.
struct PrinterAccess {
    QStringList names;  // the installed printers, then "Print to PDF file"
    std::function<QPageLayout(const QString& name, PrintOrientation orientation)> pageLayout;
    std::function<bool(const QString& name)> properties;  // false: the printer could not be opened
    std::function<void(const QString& name)> chosen;      // a printer chosen in the list
    std::function<void(const PrintLayout& layout)> preview;
};

// The "Print" dialog: the printer and its orientation, what to print, the printed size of the map,
// the units and the resolution, and the rows and columns of printer sheets, with a picture of the map
// divided into its numbered sheets; and for sheets that tape together the overlap, the alignment
// marks and the assembly page, or the whole map on one poster page. OK hands back a layout that fits
// the printable area. The layout is worked out again each time the dialog becomes the active
// window, as the printer may have changed meanwhile.
class PrintDialog : public QDialog {
    Q_OBJECT
public:
    // `mapPicture`: the screen map as it is shown now, cut to the map sheet for the preview.
    PrintDialog(const PrintLayout& layout, PrinterAccess printers, const QImage& mapPicture, Prompts& prompts,
                QWidget* parent = nullptr);

    // The layout as the dialog holds it; `confirmed` is set by OK.
    const PrintLayout& layout() const { return m_layout; }
    // The status-bar panel "Info".
    QString infoText() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    bool event(QEvent* event) override;

private:
    void buildControls();
    void readPrintableArea();
    void showLayout();
    void showLengths();
    void mapSizeChosen(int type);
    void printerChosen(int index);
    void propertiesClicked();
    void countEntered(QLineEdit* box, SheetCount which);
    void lengthEntered(QLineEdit* box, LengthBox which);
    bool numberKey(QLineEdit* box, QKeyEvent* key);
    void numberBoxLeft(QLineEdit* box);
    void okClicked();
    void posterClicked(bool on);
    void overlapEntered(QLineEdit* box);
    // The choices of the dialog's check boxes and page list in a copy of the layout.
    PrintLayout chosenLayout() const;
    QString area(double height, double width) const;

    PrintLayout m_layout;
    PrinterAccess m_printers;
    Prompts& m_prompts;
    bool m_loading = true;  // option and check-box clicks are ignored while the dialog fills itself

    QComboBox* m_printerDrop = nullptr;
    QPushButton* m_properties = nullptr;
    QRadioButton* m_orient[2] = {};
    QLabel* m_printerArea = nullptr;
    QCheckBox* m_printWhat[2] = {};
    QComboBox* m_printPages = nullptr;
    QRadioButton* m_mapSize[4] = {};
    QRadioButton* m_resolution[2] = {};  // 0 Medium, 1 High
    QRadioButton* m_units[2] = {};
    QLineEdit* m_height = nullptr;
    QLineEdit* m_width = nullptr;
    QLineEdit* m_flats = nullptr;
    QLabel* m_heightLabel = nullptr;
    QLabel* m_widthLabel = nullptr;
    QLabel* m_flatsLabel = nullptr;
    QCheckBox* m_singleSheet = nullptr;
    QLineEdit* m_rows = nullptr;
    QLineEdit* m_columns = nullptr;
    QLineEdit* m_sheets = nullptr;
    QLabel* m_sheetSize = nullptr;
    QCheckBox* m_poster = nullptr;
    QCheckBox* m_marks = nullptr;
    QCheckBox* m_guide = nullptr;
    QLineEdit* m_overlap = nullptr;
    QLabel* m_overlapLabel = nullptr;
    SheetPreview* m_preview = nullptr;
    DialogHints* m_hints = nullptr;
};

}  // namespace tavelin

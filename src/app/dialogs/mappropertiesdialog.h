#pragma once

#include "model/mapmodel.h"
#include "model/settings.h"
#include "render/hexlines.h"

#include <QDialog>
#include <QImage>

#include <array>

class QAbstractButton;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;

namespace tavelin {

class DialogHints;
class Prompts;

// "Map Properties": how the map's lines and text are drawn at full resolution, the order of terrain
// and elevation graphics, the title, credits and description, the first hex number, the
// line-of-sight marker and the base elevation, with a full-size sample hex that follows every
// change. OK (accept) leaves the caller to apply the values; "Set as Default" emits
// defaultsRequested and stays open.
class MapPropertiesDialog : public QDialog {
    Q_OBJECT
public:
    // `background` is the map's background picture while it uses one (null otherwise).
    MapPropertiesDialog(const MapProperties& properties, const ProgramWideProperties& wide, const QImage* background,
                        Prompts& prompts, QWidget* parent = nullptr);

    // SetMapPropValues: the dialog's values written into the map's properties and the program-wide
    // ones. A first hex number that is not four digits leaves FirstHex as it was.
    void SetMapPropValues(MapProperties& properties, ProgramWideProperties& wide) const;

    // The sample hex as it is shown now.
    QImage sample() const { return m_sample; }
    QTabWidget* tabs() const { return m_tabs; }
    // The text of the status-bar panel "Info".
    QString infoText() const;

signals:
    // "Set as Default" was clicked.
    void defaultsRequested();

protected:
    void changeEvent(QEvent* event) override;

private:
    QWidget* hexLinesTab();
    QWidget* levelsTab();
    QWidget* titleTab();
    QWidget* textTab();
    // The size list, bold box and (for types 1..3, and 0 for the hex numbers) the text type buttons
    // of a style, with its colour box.
    QWidget* styleControls(int style, bool withTypes, bool withNone);
    QPushButton* colourBox(const QString& name, QColor* colour);
    QComboBox* dropList(const QString& name, const QStringList& items);
    void load(const MapProperties& p, const ProgramWideProperties& wide);
    void chooseColour(QPushButton* box, QColor* colour);
    void paintColourBox(QPushButton* box, QColor colour);
    void leaveHexNumber();
    void leaveBaseElevation();
    // The values as the dialog holds them now.
    void values(MapProperties& p, ProgramWideProperties& wide) const;
    void ShowImage();

    Prompts& m_prompts;
    MapProperties m_original;
    const QImage* m_background = nullptr;
    bool m_loading = true;

    // Working values.
    int m_lineType = 1;
    int m_losType = 0;
    int m_blackSize = 5;  // as loaded; the size lists hold the sizes chosen since
    int m_whiteSize = 9;
    std::array<int, 5> m_textTypes{};
    QColor m_lineColour;
    std::array<QColor, 5> m_fontColours;

    QTabWidget* m_tabs = nullptr;
    QButtonGroup* m_lineTypes = nullptr;
    QComboBox* m_lineWidth = nullptr;
    QPushButton* m_colourBox = nullptr;
    QButtonGroup* m_losTypes = nullptr;
    QComboBox* m_blackDrop = nullptr;
    QCheckBox* m_whiteCheck = nullptr;
    QComboBox* m_whiteDrop = nullptr;
    QButtonGroup* m_levelOrder = nullptr;
    QLineEdit* m_baseElevation = nullptr;
    QLineEdit* m_title = nullptr;
    QPlainTextEdit* m_credits = nullptr;
    QPlainTextEdit* m_description = nullptr;
    QLineEdit* m_hexNumber = nullptr;
    std::array<QComboBox*, 5> m_fontSizes{};
    std::array<QCheckBox*, 5> m_bold{};
    std::array<QPushButton*, 5> m_fontColourBoxes{};
    std::array<QButtonGroup*, 5> m_textTypeButtons{};  // TextTypeOpt of each style, ids 4 x style + type
    QComboBox* m_bldgDrop = nullptr;
    QComboBox* m_waterDrop = nullptr;
    QComboBox* m_levelDrop = nullptr;
    QLabel* m_preview = nullptr;
    QCheckBox* m_hideBackground = nullptr;
    DialogHints* m_hints = nullptr;
    QImage m_sample;
};

}  // namespace tavelin

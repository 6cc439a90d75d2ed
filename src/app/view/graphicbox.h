#pragma once

#include <QImage>
#include <QWidget>

#include <array>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QToolButton;

namespace tavelin {

class EditSession;
class GraphicsStore;
struct MapModel;
struct PaletteTables;

// The graphic box on the right of the main window: the selected graphic's preview square (over the
// map's background and with a hex outline when those options are checked), the four variant buttons
// the graphic allows, the variant policy, and the graphic's data with the CF and height that the
// next placements store. It shows the edit session's state and reports the user's choices.
class GraphicBox : public QWidget {
    Q_OBJECT
public:
    explicit GraphicBox(QWidget* parent = nullptr);

    void setSession(const EditSession& session);
    void setSources(const MapModel& map, const PaletteTables& palette, const GraphicsStore& graphics);
    // The session's selection or data changed.
    void refresh();

    // Shows a 287 x 287 picture in the preview square (the add-on selected in the add-on list).
    void showPicture(const QImage& square);
    // The preview square as shown (287 x 287 before it is fitted to the box); null without a graphic.
    const QImage& preview() const { return m_preview; }
    QToolButton* variantButton(int index) const { return m_variants[std::size_t(index)]; }
    QCheckBox* option(int index) const { return m_options[std::size_t(index)]; }
    // "Fill": clicks on the map fill connected hexes instead of painting one (fill layers only).
    QCheckBox* fillOption() const { return m_fill; }
    QComboBox* cfBox() const { return m_cf; }
    QLineEdit* heightBox() const { return m_height; }
    QString description() const;
    // The box keeps its width beside a zoomed map and takes what the whole map leaves over.
    QSize sizeHint() const override;

signals:
    void variantClicked(int index);
    void policyClicked(int index);
    void fillModeChosen(bool on);
    void cfChosen(int cf);
    void heightEntered(const QString& text);
    void hint(const QString& text);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void watch(QWidget* control, const char* hintText);
    QImage backgroundSquare() const;
    void drawPreview();

    const EditSession* m_session = nullptr;
    const MapModel* m_map = nullptr;
    const PaletteTables* m_palette = nullptr;
    const GraphicsStore* m_graphics = nullptr;
    QImage m_preview;
    QLabel* m_description = nullptr;
    QLabel* m_picture = nullptr;
    std::array<QCheckBox*, 2> m_options{};
    QWidget* m_flipFrame = nullptr;
    std::array<QToolButton*, 4> m_variants{};
    QButtonGroup* m_variantGroup = nullptr;
    QButtonGroup* m_policies = nullptr;
    QCheckBox* m_fill = nullptr;
    QLabel* m_hexText = nullptr;
    QLabel* m_movement = nullptr;
    QLabel* m_rules = nullptr;
    QComboBox* m_cf = nullptr;
    QLabel* m_heightCaption = nullptr;
    QLineEdit* m_height = nullptr;
};

}  // namespace tavelin

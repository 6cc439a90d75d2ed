#pragma once

#include <QWidget>

class QButtonGroup;
class QCheckBox;
class QLabel;
class QSlider;

namespace tavelin {

// The zoom tool's panel: the three zoom modes with the manual zoom slider, the zoom label, "Hide
// Map Graphic Info" and "Save as Default". It reports choices; the main window lays the map out.
class ZoomPanel : public QWidget {
    Q_OBJECT
public:
    explicit ZoomPanel(QWidget* parent = nullptr);

    // Shows the zoom in use without reporting it back.
    void showZoom(int zoomType, int zoomNumber, bool hideGraphicInfo, const QString& zoomLabel);
    int zoomType() const;
    int zoomNumber() const;
    bool hideGraphicInfo() const;
    QString zoomLabel() const;

    // For tests and the main window's wiring.
    QSlider* slider() const { return m_slider; }

signals:
    void zoomTypeChosen(int zoomType);
    void zoomNumberChosen(int zoomNumber);
    void hideGraphicInfoChosen(bool hide);
    void saveAsDefault();
    void hint(const QString& text);

private:
    QButtonGroup* m_types = nullptr;
    QSlider* m_slider = nullptr;
    QLabel* m_label = nullptr;
    QCheckBox* m_hide = nullptr;
};

}  // namespace tavelin

#pragma once

#include <QImage>
#include <QWidget>

class QPainter;

namespace tavelin {

// The Print dialog's picture of the map divided into printer sheets: the screen map cut to the map
// sheet and stretched over the picture, the sheet grid, and each sheet's number in black outlined in
// white, as it will print.
class SheetPreview : public QWidget {
    Q_OBJECT
public:
    explicit SheetPreview(QWidget* parent = nullptr);

    // The main window's map picture; the part holding the map sheet is shown.
    void setMapPicture(const QImage& picture);
    // rows x columns sheets, neighbours sharing these fractions of the map's width and height; or
    // the one single sheet spanning these fractions of the map.
    void showSheets(int rows, int columns, double overlapX = 0.0, double overlapY = 0.0);
    void showSingleSheet(double widthFraction, double heightFraction);

    QSize sizeHint() const override { return {240, 295}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void drawOverlappingSheets(QPainter& painter, const QRectF& area);

    QImage m_background;
    int m_rows = 1;
    int m_columns = 1;
    double m_overlapX = 0.0;
    double m_overlapY = 0.0;
    bool m_single = false;
    double m_singleWidth = 1.0;
    double m_singleHeight = 1.0;
};

}  // namespace tavelin

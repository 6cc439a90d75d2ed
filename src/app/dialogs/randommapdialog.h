#pragma once

#include "editing/randommap.h"

#include <QDialog>

#include <array>
#include <functional>

class QLineEdit;
class QPushButton;
class QSlider;

namespace tavelin {

// One "Covered Area:" bar: the percentage as a number and a bar filled to it in yellow, or filled
// completely in red above 100.
class CoverageBar : public QWidget {
    Q_OBJECT
public:
    explicit CoverageBar(QWidget* parent = nullptr);
    void setPercent(int percent);
    int percent() const { return m_percent; }
    bool over() const { return m_percent > 100; }
    QString text() const { return QString::number(m_percent) + "%"; }
    QSize sizeHint() const override { return {220, 20}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int m_percent = 0;
};

// "Random Map Designer": eleven sliders with text boxes, the two coverage bars, "Create", "Cancel"
// and "I'm Feeling Lucky!  ;-)".
class RandomMapDialog : public QDialog {
    Q_OBJECT
public:
    enum Outcome { Cancelled = 0, Created = 1, Lucky = 2 };

    // `mayReplaceMap` is asked before the map is replaced; false keeps the dialog open.
    RandomMapDialog(const RandomValues& values, std::function<bool()> mayReplaceMap, QWidget* parent = nullptr);

    // The sliders' values.
    RandomValues values() const;
    Outcome outcome() const { return m_outcome; }

    // What the dialog shows, for tests.
    QString boxText(int index) const;
    bool boxIsRed(int index) const;
    const CoverageBar& featureWaterBar() const { return *m_featureBar; }
    const CoverageBar& elevationWaterBar() const { return *m_elevationBar; }
    bool createEnabled() const;

    // The user's actions.
    void moveSlider(int index, int value);
    void typeValue(int index, const QString& text);  // typed, then the focus leaves the box
    void pressCreate();
    void pressLucky();

private:
    void boxLeft(int index);
    void updateTotals();

    std::function<bool()> m_mayReplaceMap;
    std::array<QSlider*, 11> m_sliders{};
    std::array<QLineEdit*, 11> m_boxes{};
    CoverageBar* m_featureBar = nullptr;
    CoverageBar* m_elevationBar = nullptr;
    QPushButton* m_create = nullptr;
    Outcome m_outcome = Cancelled;
};

}  // namespace tavelin

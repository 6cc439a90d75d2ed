#pragma once

#include "editing/statistics.h"

#include <QDialog>

class QLabel;
class QTreeWidget;

namespace tavelin {

// "Map Statistics": every graphic used on the map, layer by layer, with the hexes it covers and
// their share of the 248 hexes of a sheet, and the total below the list.
class StatisticsDialog : public QDialog {
    Q_OBJECT
public:
    StatisticsDialog(const MapStatistics& statistics, QWidget* parent = nullptr);

    // The list as shown: one row of four texts per item, the header item first.
    QList<QStringList> rows() const;
    QString totalText() const;

private:
    QTreeWidget* m_list = nullptr;
    QLabel* m_total = nullptr;
};

}  // namespace tavelin

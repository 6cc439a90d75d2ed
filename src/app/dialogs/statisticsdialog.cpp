/*
 * Shows map statistics as a flat four-column list, one row per StatisticsItem in the order given:
 * description, group, count and percent. Each row is painted with its item's background and black
 * text, and header items are bold, with a fixed white and black palette under them. A bold label
 * below holds the total text, and rows() and totalText() read the shown texts back.
 */
#include "app/dialogs/statisticsdialog.h"

#include "app/common/qtconvert.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace tavelin {

StatisticsDialog::StatisticsDialog(const MapStatistics& statistics, QWidget* parent) : QDialog(parent)
{
    setWindowTitle("Map Statistics");

    m_list = new QTreeWidget(this);
    m_list->setObjectName("HexList");
    m_list->setColumnCount(4);
    m_list->setHeaderHidden(true);  // the first item is the list's own header line
    m_list->setRootIsDecorated(false);
    m_list->setSelectionMode(QAbstractItemView::NoSelection);
    m_list->setFocusPolicy(Qt::NoFocus);
    // Base and text colours are fixed, so the list does not follow the desktop palette under the
    // rows' own colours.
    QPalette colours = m_list->palette();
    colours.setColor(QPalette::Base, Qt::white);
    colours.setColor(QPalette::Text, Qt::black);
    m_list->setPalette(colours);
    for (const StatisticsItem& item : statistics.items) {
        auto* row =
            new QTreeWidgetItem(m_list, {qs(item.description), qs(item.group), qs(item.countText), qs(item.percent)});
        // The count and percent columns are right-aligned so their digits line up.
        row->setTextAlignment(2, Qt::AlignRight | Qt::AlignVCenter);
        row->setTextAlignment(3, Qt::AlignRight | Qt::AlignVCenter);
        // All four columns get the same background and black text, so each row shows as a single
        // band of colour.
        for (int column = 0; column < 4; ++column) {
            row->setBackground(column, colorOf(item.background));
            row->setForeground(column, Qt::black);
            // Items marked as headers are bold in every column.
            if (item.header) {
                QFont bold = row->font(column);
                bold.setBold(true);
                row->setFont(column, bold);
            }
        }
    }
    QHeaderView* header = m_list->header();
    // Column 0 takes the spare width and the others keep fixed pixel widths; stretching the last
    // section is turned off so the percent column stays at 60.
    header->setStretchLastSection(false);
    header->setSectionResizeMode(0, QHeaderView::Stretch);
    header->resizeSection(1, 110);
    header->resizeSection(2, 50);
    header->resizeSection(3, 60);

    m_total = new QLabel(qs(statisticsTotalText(statistics.total)), this);
    m_total->setObjectName("Label1");
    QFont bold = m_total->font();
    bold.setBold(true);
    bold.setPointSizeF(9.75);
    m_total->setFont(bold);

    auto* close = new QPushButton("Close", this);
    close->setObjectName("CancelButton");
    close->setDefault(true);
    // Close is the only button and rejects, because the dialog has nothing to accept.
    connect(close, &QPushButton::clicked, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel("This map includes the following graphics in the numbered hexes:", this));
    layout->addWidget(new QLabel("Hex Item:", this));
    layout->addWidget(m_list, 1);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(m_total, 1);
    bottom->addWidget(close);
    layout->addLayout(bottom);
    resize(520, 440);
}

QList<QStringList> StatisticsDialog::rows() const
{
    QList<QStringList> list;
    // Header rows are read back too, so the list matches the items one for one.
    for (int i = 0; i < m_list->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* item = m_list->topLevelItem(i);
        list.append({item->text(0), item->text(1), item->text(2), item->text(3)});
    }
    return list;
}

QString StatisticsDialog::totalText() const
{
    return m_total->text();
}

}  // namespace tavelin

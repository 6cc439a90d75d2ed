/*
 * Lists kept copies of unsaved work in a single-selection table and lets the user recover one,
 * discard one or postpone the decision. m_shown maps each visible row to its index in m_entries,
 * so rows removed by Discard do not shift which entry a later row stands for. Recover stores the
 * chosen entry index and accepts. Discard asks the callback to remove the copy, drops the row only
 * when it succeeds, and rejects once no rows remain. Decide Later just rejects.
 */
#include "app/dialogs/recoverdialog.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace tavelin {

RecoverDialog::RecoverDialog(std::vector<Entry> entries, DiscardCopy discard, QWidget* parent)
    : QDialog(parent), m_entries(std::move(entries)), m_discard(std::move(discard))
{
    setWindowTitle("Recover Unsaved Work");

    auto* text = new QLabel("Korvane Map ended before this work was saved. A copy of it was kept.\n"
                            "Recover opens the copy as an unsaved map; Save then writes it to its own file.",
                            this);
    // Plain text keeps the label from interpreting the message as rich text.
    text->setTextFormat(Qt::PlainText);

    m_list = new QTreeWidget(this);
    m_list->setColumnCount(3);
    m_list->setHeaderLabels({"Title", "Original file", "Time"});
    m_list->setRootIsDecorated(false);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    for (int i = 0; i < int(m_entries.size()); ++i) {
        const Entry& entry = m_entries[std::size_t(i)];
        auto* item = new QTreeWidgetItem(m_list, {entry.title, entry.original, entry.time});
        // The original path also goes into a tooltip, since the stretched column may cut it short.
        item->setToolTip(1, entry.original);
        m_shown.push_back(i);
    }
    QHeaderView* header = m_list->header();
    header->setStretchLastSection(false);
    header->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    header->setSectionResizeMode(1, QHeaderView::Stretch);
    header->setSectionResizeMode(2, QHeaderView::ResizeToContents);
    connect(m_list, &QTreeWidget::itemSelectionChanged, this, &RecoverDialog::selectionChanged);
    // A double-click recovers the clicked row. It takes the same path as the Recover button, which
    // acts on the current item.
    connect(m_list, &QTreeWidget::itemDoubleClicked, this, &RecoverDialog::recover);

    m_recover = new QPushButton("&Recover", this);
    m_recover->setDefault(true);
    m_discardButton = new QPushButton("&Discard", this);
    m_later = new QPushButton("Decide &Later", this);
    connect(m_recover, &QPushButton::clicked, this, &RecoverDialog::recover);
    connect(m_discardButton, &QPushButton::clicked, this, &RecoverDialog::discard);
    connect(m_later, &QPushButton::clicked, this, &QDialog::reject);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_recover);
    buttons->addWidget(m_discardButton);
    buttons->addWidget(m_later);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(text);
    layout->addWidget(m_list, 1);
    layout->addLayout(buttons);
    resize(640, 300);

    // The first row starts selected so Recover works at once. With no entries, selectionChanged
    // leaves both action buttons disabled.
    if (m_list->topLevelItemCount() > 0)
        m_list->setCurrentItem(m_list->topLevelItem(0));
    selectionChanged();
}

QList<QStringList> RecoverDialog::rows() const
{
    QList<QStringList> list;
    for (int i = 0; i < m_list->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* item = m_list->topLevelItem(i);
        list.append({item->text(0), item->text(1), item->text(2)});
    }
    return list;
}

void RecoverDialog::selectRow(int row)
{
    if (QTreeWidgetItem* item = m_list->topLevelItem(row))
        m_list->setCurrentItem(item);
}

void RecoverDialog::pressRecover()
{
    // click() does nothing on a disabled button, so these presses follow the same enabled state as
    // a user's click.
    m_recover->click();
}

void RecoverDialog::pressDiscard()
{
    m_discardButton->click();
}

void RecoverDialog::pressLater()
{
    m_later->click();
}

void RecoverDialog::selectionChanged()
{
    // A current item can exist without being selected, so both are required before Recover and
    // Discard are enabled.
    const bool selected = m_list->currentItem() != nullptr && m_list->currentItem()->isSelected();
    m_recover->setEnabled(selected);
    m_discardButton->setEnabled(selected);
}

void RecoverDialog::recover()
{
    const int row = m_list->indexOfTopLevelItem(m_list->currentItem());
    // With no current item, indexOfTopLevelItem returns -1 and nothing happens.
    if (row < 0)
        return;
    m_chosen = m_shown[std::size_t(row)];
    accept();
}

void RecoverDialog::discard()
{
    const int row = m_list->indexOfTopLevelItem(m_list->currentItem());
    // The row stays when no callback is set or when the callback reports failure.
    if (row < 0 || !m_discard || !m_discard(m_shown[std::size_t(row)]))
        return;
    delete m_list->takeTopLevelItem(row);
    // The index list is erased at the same row as the item, so rows and entries stay aligned.
    m_shown.erase(m_shown.begin() + row);
    // Nothing left to decide about.
    if (m_shown.empty())
        reject();
    else
        selectionChanged();
}

}  // namespace tavelin

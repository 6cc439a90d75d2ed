/*
 * Lists the shortcut table as a read-only two-level tree: one bold top-level line per group
 * caption, with a child line of command caption and keys for each table entry. rows() walks the
 * tree back into flat lines, repeating the group name on each.
 */
#include "app/dialogs/shortcutsdialog.h"

#include "app/common/shortcuts.h"

#include <QDialogButtonBox>
#include <QHash>
#include <QHeaderView>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace tavelin {

ShortcutsDialog::ShortcutsDialog(QWidget* parent) : QDialog(parent)
{
    setWindowTitle("Keyboard Shortcuts");

    m_list = new QTreeWidget(this);
    m_list->setObjectName("ShortcutList");
    m_list->setColumnCount(2);
    m_list->setHeaderLabels({"Command", "Keys"});
    m_list->setSelectionMode(QAbstractItemView::NoSelection);
    m_list->setRootIsDecorated(false);
    m_list->setItemsExpandable(false);

    // Groups in the order of their first line in the table.
    QHash<QString, QTreeWidgetItem*> groups;
    // groups[name] inserts a null pointer for a name not seen before, so the first entry of a
    // group creates its line, and later entries join it even when they are not adjacent in the
    // table.
    for (const Shortcut& shortcut : Shortcuts) {
        // Groups are keyed by their shown caption, so two groups whose captions show the same text
        // share one line.
        const QString name = QString::fromStdString(shownCaption(shortcut.group));
        QTreeWidgetItem*& group = groups[name];
        if (!group) {
            group = new QTreeWidgetItem(m_list, {name});
            group->setFirstColumnSpanned(true);
            QFont bold = group->font(0);
            bold.setBold(true);
            group->setFont(0, bold);
        }
        new QTreeWidgetItem(group, {QString::fromStdString(shownCaption(shortcut.caption)), shownKeys(shortcut)});
    }
    // Expansion is needed because items cannot be expanded by hand and carry no decoration.
    m_list->expandAll();
    m_list->header()->setSectionResizeMode(0, QHeaderView::Stretch);
    m_list->header()->setSectionResizeMode(1, QHeaderView::ResizeToContents);
    // Last-section stretching is turned off so that the command column takes the spare width and
    // Keys keeps the width of its contents.
    m_list->header()->setStretchLastSection(false);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    buttons->button(QDialogButtonBox::Close)->setDefault(true);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_list, 1);
    layout->addWidget(buttons);
    resize(460, 560);
}

QList<QStringList> ShortcutsDialog::rows() const
{
    QList<QStringList> list;
    // Every group is created together with its first child, so each top-level line gives at least
    // one row.
    for (int g = 0; g < m_list->topLevelItemCount(); ++g) {
        const QTreeWidgetItem* group = m_list->topLevelItem(g);
        for (int i = 0; i < group->childCount(); ++i)
            list.append({group->text(0), group->child(i)->text(0), group->child(i)->text(1)});
    }
    return list;
}

}  // namespace tavelin

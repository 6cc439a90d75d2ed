#pragma once

#include <QDialog>
#include <QString>

#include <functional>
#include <vector>

class QPushButton;
class QTreeWidget;

namespace tavelin {

// "Recover Unsaved Work": the recovery copies a designer left when it ended without saving, one
// line each (title, the map's own file, when the copy was written). "Recover" opens the selected
// copy, "Discard" deletes it (the dialog stays for the others), "Decide Later" keeps them all for
// the next start.
class RecoverDialog : public QDialog {
    Q_OBJECT
public:
    struct Entry {
        QString title;
        QString original;
        QString time;
    };
    // Deletes copy `index` (of the entries as given); false when it could not be deleted (the
    // caller has said why).
    using DiscardCopy = std::function<bool(int index)>;

    RecoverDialog(std::vector<Entry> entries, DiscardCopy discard, QWidget* parent = nullptr);

    // The copy chosen with Recover (an index of the entries as given), or -1.
    int chosen() const { return m_chosen; }

    // The list as shown: three texts a line.
    QList<QStringList> rows() const;
    // What a user does, for tests: select line `row` of the list, press a button.
    void selectRow(int row);
    void pressRecover();
    void pressDiscard();
    void pressLater();

private:
    void recover();
    void discard();
    void selectionChanged();

    std::vector<Entry> m_entries;
    std::vector<int> m_shown;  // the entry of each line of the list
    DiscardCopy m_discard;
    QTreeWidget* m_list = nullptr;
    QPushButton* m_recover = nullptr;
    QPushButton* m_discardButton = nullptr;
    QPushButton* m_later = nullptr;
    int m_chosen = -1;
};

}  // namespace tavelin

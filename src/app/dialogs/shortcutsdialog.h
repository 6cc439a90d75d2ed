#pragma once

#include <QDialog>
#include <QList>
#include <QStringList>

class QTreeWidget;

namespace tavelin {

// Help > "Keyboard Shortcuts": every shortcut of the shortcut table, grouped by menu, then the
// keys and clicks of the map and the preview window.
class ShortcutsDialog : public QDialog {
    Q_OBJECT
public:
    explicit ShortcutsDialog(QWidget* parent = nullptr);

    // The list as shown: group, command and keys of each line.
    QList<QStringList> rows() const;

private:
    QTreeWidget* m_list = nullptr;
};

}  // namespace tavelin

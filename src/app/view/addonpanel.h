#pragma once

#include <QWidget>

#include <map>
#include <string>
#include <vector>

class QCheckBox;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace tavelin {

// The add-on tool's panel: the check-box list of the map's add-ons ("(None)" when there are none;
// the tick says whether an add-on is drawn on the screen map), "Add", "Edit", "Delete",
// "Relocate", the anchor hex box, "Hide Add-Ons", "Identify Add-On" and the note on Shift- and
// Ctrl-clicks. It shows what it is given and reports the user's clicks; the add-on commands act.
class AddOnPanel : public QWidget {
    Q_OBJECT
public:
    explicit AddOnPanel(QWidget* parent = nullptr);

    // Fills the list (one line each, with its tick) and selects line `selected` (0-based, -1 none).
    // List clicks are not reported while it is filled.
    void setLines(const std::vector<std::string>& lines, const std::vector<bool>& ticks, int selected);
    int selectedLine() const;
    bool lineTicked(int line) const;
    // The anchor hex box: its text, and whether it takes typing (while a relocation is armed).
    void setHexText(const QString& text);
    QString hexText() const;
    void setHexBoxEnabled(bool enabled);
    bool hideAddOns() const;
    bool identifyAddOn() const;
    void setIdentifyAddOn(bool on);
    void setHideAddOns(bool on);
    // The focus goes to "Relocate" when the map has add-ons, to "Add" otherwise.
    void focusFirstButton(bool haveAddOns);

    QListWidget* list() const { return m_list; }
    QPushButton* addButton() const { return m_add; }
    QPushButton* editButton() const { return m_edit; }
    QPushButton* deleteButton() const { return m_delete; }
    QPushButton* relocateButton() const { return m_relocate; }
    QLineEdit* hexBox() const { return m_hexBox; }
    QCheckBox* hideBox() const { return m_hide; }
    QCheckBox* identifyBox() const { return m_identify; }

signals:
    void lineClicked(int line);  // a click on a line or its tick
    void addClicked();
    void editClicked();
    void deleteClicked();
    void relocateClicked();
    void relocateLeft();  // "Relocate" lost the focus
    void hexEntered(const QString& text);
    void hideClicked(bool hide);
    void identifyClicked(bool identify);
    void hint(const QString& text);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void watch(QWidget* control, const char* hintText);

    QListWidget* m_list = nullptr;
    QPushButton* m_add = nullptr;
    QPushButton* m_edit = nullptr;
    QPushButton* m_delete = nullptr;
    QPushButton* m_relocate = nullptr;
    QLineEdit* m_hexBox = nullptr;
    QCheckBox* m_hide = nullptr;
    QCheckBox* m_identify = nullptr;
    std::map<QObject*, QString> m_hints;
    QString m_remembered;
    bool m_filling = false;
};

}  // namespace tavelin

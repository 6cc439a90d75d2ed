#pragma once

#include <QObject>
#include <QString>

class QDialog;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QStatusBar;
class QWidget;

namespace tavelin {

// The status bar of a dialog, with its panel keyed "Info" that shows a one-line hint for the control
// that has the focus, and the number boxes' shared manners: a number box selects its whole text when
// it receives the focus and remembers that text, so that an entry refused when the focus leaves can
// be put back; leaving it emits numberBoxLeft, where the dialog checks the entry.
class DialogHints : public QObject {
    Q_OBJECT
public:
    // The status bar is made here; the dialog places it (usually at the bottom of its layout).
    explicit DialogHints(QDialog& dialog);

    QStatusBar* statusBar() const { return m_bar; }
    QString infoText() const;
    // A hint that follows a click rather than the focus.
    void setInfoText(const QString& text);

    // The control shows `hint` in the panel while it has the focus.
    void add(QWidget* control, const char* hint);
    // The same for a number box, which also selects its text and remembers it on focus.
    void addNumberBox(QLineEdit* box, const char* hint);
    // A new number box of the dialog: named `name`, narrow, with its hint and manners.
    QLineEdit* numberBox(const char* name, const char* hint);

    // The text a number box had when it last received the focus (its current text if it never had it).
    static QString focusText(const QLineEdit* box);

signals:
    // A number box lost the focus: the dialog checks what was typed.
    void numberBoxLeft(QLineEdit* box);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QDialog& m_dialog;
    QStatusBar* m_bar = nullptr;
    QLabel* m_info = nullptr;
};

// A dialog's row of buttons: `leading` at its left, then the confirming button (the default one,
// named OkayButton) and "Cancel" (CancelButton, which rejects the dialog) at its right. What the
// confirming button does is the dialog's.
struct ButtonRow {
    QHBoxLayout* layout = nullptr;
    QPushButton* ok = nullptr;
    QPushButton* cancel = nullptr;
};
ButtonRow confirmButtons(QDialog& dialog, const QString& okCaption = "OK", QWidget* leading = nullptr);

}  // namespace tavelin

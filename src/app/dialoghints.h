#pragma once

#include <QObject>
#include <QString>

class QDialog;
class QLabel;
class QLineEdit;
class QStatusBar;
class QWidget;

namespace tavelin {

// The status bar of a dialog, with its panel keyed "Info" that shows a one-line hint for the control
// that has the focus, and the number boxes' shared manners: a number box selects its whole text when
// it receives the focus and remembers that text, so that an entry refused when the focus leaves can
// be put back.
class DialogHints : public QObject {
    Q_OBJECT
public:
    // The status bar is made here; the dialog places it (usually at the bottom of its layout).
    explicit DialogHints(QDialog& dialog);

    QStatusBar* statusBar() const { return m_bar; }
    QString infoText() const;

    // The control shows `hint` in the panel while it has the focus.
    void add(QWidget* control, const char* hint);
    // The same for a number box, which also selects its text and remembers it on focus.
    void addNumberBox(QLineEdit* box, const char* hint);

    // The text a number box had when it last received the focus (its current text if it never had it).
    static QString focusText(const QLineEdit* box);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QStatusBar* m_bar = nullptr;
    QLabel* m_info = nullptr;
};

}  // namespace tavelin

/*
 * Gives a dialog a status bar whose Info label shows the focused control's hint, and builds its
 * OK/Cancel button row. Each control carries its hint and number-box flag as Qt dynamic
 * properties. A single event filter, this object, reads them on every focus change, so hints must
 * be registered with add or addNumberBox. On focus in, a number box also stores its text for
 * focusText; on focus out it emits numberBoxLeft.
 */
#include "app/common/dialoghints.h"

#include <QDialog>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QTimer>

namespace tavelin {

namespace {

constexpr const char* HintProperty = "hint";
constexpr const char* FocusTextProperty = "focusText";
constexpr const char* NumberBoxProperty = "numberBox";
constexpr int NumberBoxWidth = 70;

}  // namespace

// Parented to the dialog, so this object, the status bar and the label are deleted with it.
DialogHints::DialogHints(QDialog& dialog) : QObject(&dialog), m_dialog(dialog)
{
    m_bar = new QStatusBar(&dialog);
    m_bar->setSizeGripEnabled(false);
    m_info = new QLabel(m_bar);
    m_info->setObjectName("Info");
    m_info->setTextFormat(Qt::PlainText);
    m_bar->addWidget(m_info, 1);
}

QString DialogHints::infoText() const
{
    return m_info->text();
}

void DialogHints::setInfoText(const QString& text)
{
    m_info->setText(text);
}

void DialogHints::add(QWidget* control, const char* hint)
{
    control->setProperty(HintProperty, QString::fromUtf8(hint));
    control->installEventFilter(this);
}

void DialogHints::addNumberBox(QLineEdit* box, const char* hint)
{
    box->setProperty(NumberBoxProperty, true);
    add(box, hint);
}

QLineEdit* DialogHints::numberBox(const char* name, const char* hint)
{
    auto* box = new QLineEdit(&m_dialog);
    box->setObjectName(name);
    box->setMaximumWidth(NumberBoxWidth);
    addNumberBox(box, hint);
    return box;
}

QString DialogHints::focusText(const QLineEdit* box)
{
    const QVariant remembered = box->property(FocusTextProperty);
    // The property is only set on focus in, so a box that never had the focus falls back to its
    // current text.
    return remembered.isValid() ? remembered.toString() : box->text();
}

bool DialogHints::eventFilter(QObject* watched, QEvent* event)
{
    const bool numberBox = watched->property(NumberBoxProperty).toBool();
    if (event->type() == QEvent::FocusIn) {
        m_info->setText(watched->property(HintProperty).toString());
        if (numberBox) {
            auto* box = static_cast<QLineEdit*>(watched);
            box->setProperty(FocusTextProperty, box->text());
            // At once for keys typed straight away, and again after the focus change is done, or the
            // click that gave the focus would place the cursor.
            box->selectAll();
            QTimer::singleShot(0, box, &QLineEdit::selectAll);
        }
    } else if (event->type() == QEvent::FocusOut && numberBox) {
        emit numberBoxLeft(static_cast<QLineEdit*>(watched));
    }
    // The event is passed on unhandled, so the control still receives its own focus events.
    return QObject::eventFilter(watched, event);
}

ButtonRow confirmButtons(QDialog& dialog, const QString& okCaption, QWidget* leading)
{
    ButtonRow row;
    row.ok = new QPushButton(okCaption, &dialog);
    row.ok->setObjectName("OkayButton");
    row.ok->setDefault(true);
    row.cancel = new QPushButton("Cancel", &dialog);
    row.cancel->setObjectName("CancelButton");
    // Only Cancel is wired here; the dialog must connect the OK button itself.
    QObject::connect(row.cancel, &QPushButton::clicked, &dialog, &QDialog::reject);
    row.layout = new QHBoxLayout;
    if (leading)
        row.layout->addWidget(leading);
    row.layout->addStretch(1);
    row.layout->addWidget(row.ok);
    row.layout->addWidget(row.cancel);
    return row;
}

}  // namespace tavelin

/*
 * Shows a one-line hint for the focused control in a status-bar label, and gives number boxes a
 * select-all on focus and a remembered text. add and addNumberBox tag a control with dynamic
 * properties and install this object as its event filter. On each FocusIn the filter copies the
 * hint into the label and, for a number box, stores its text, which focusText reads back later.
 */
#include "app/dialoghints.h"

#include <QDialog>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QStatusBar>
#include <QTimer>

namespace tavelin {

namespace {

// Dynamic property names set on the watched controls; the filter and focusText read them back
// under the same names.
constexpr const char* HintProperty = "hint";
constexpr const char* FocusTextProperty = "focusText";
constexpr const char* NumberBoxProperty = "numberBox";

}  // namespace

DialogHints::DialogHints(QDialog& dialog) : QObject(&dialog)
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

QString DialogHints::focusText(const QLineEdit* box)
{
    const QVariant remembered = box->property(FocusTextProperty);
    // Before a box's first focus the property is invalid, so the live text stands in.
    return remembered.isValid() ? remembered.toString() : box->text();
}

bool DialogHints::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusIn) {
        m_info->setText(watched->property(HintProperty).toString());
        if (watched->property(NumberBoxProperty).toBool()) {
            auto* box = static_cast<QLineEdit*>(watched);
            box->setProperty(FocusTextProperty, box->text());
            // After the focus change is done, or the click that gave the focus would place the cursor.
            QTimer::singleShot(0, box, &QLineEdit::selectAll);
        }
    }
    // The base filter returns false, so the focus event still reaches the control.
    return QObject::eventFilter(watched, event);
}

}  // namespace tavelin

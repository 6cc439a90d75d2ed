#pragma once

// A dialog's controls found by their object names and worked as the user works them: a click where
// the user clicks, keys typed into a box that was clicked into, the focus moved on with Tab.

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QString>
#include <QTest>
#include <QWidget>

namespace tavelin::test {

// The named control. A missing one stops the test program: every later step would act on nothing.
template <typename T> T* child(QWidget& parent, const QString& name)
{
    T* found = parent.findChild<T*>(name);
    if (!found)
        qFatal("no control %s of type %s", qPrintable(name), T::staticMetaObject.className());
    return found;
}

// A click near the left end of a button: on a check box or option button laid out wider than its
// text, the middle of the control is empty space that a click does not reach the button through.
inline void click(QWidget& parent, const QString& name)
{
    auto* button = child<QAbstractButton>(parent, name);
    QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(4, button->height() / 2));
}

// What a box or label shows; "(no NAME)" when the dialog has neither by that name.
inline QString text(QWidget& parent, const QString& name)
{
    if (auto* box = parent.findChild<QLineEdit*>(name))
        return box->text();
    if (auto* label = parent.findChild<QLabel*>(name))
        return label->text();
    return "(no " + name + ")";
}

// Types into a box as the user does: a click into it selects its whole text (so the keys replace
// it), the keys, then Tab to leave it, which is when the dialog takes the value. The user's click
// also activates the box's window; without that the box would never be told it has the focus.
inline void typeInto(QWidget& parent, const QString& name, const QString& keys)
{
    auto* box = child<QLineEdit>(parent, name);
    if (!box->window()->isActiveWindow()) {
        box->window()->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(box->window()));
    }
    if (!box->hasFocus())  // a box that Tab moved into has its text selected already
        QTest::mouseClick(box, Qt::LeftButton);
    QTRY_COMPARE(box->selectedText(), box->text());  // the selection follows the focus
    QTest::keyClicks(box, keys);
    QTest::keyClick(box, Qt::Key_Tab);
    QApplication::processEvents();
}

// Replaces a text box's text without leaving it (a file name box the dialog reads when OK is pressed).
inline void replaceText(QWidget& parent, const QString& name, const QString& text)
{
    auto* box = child<QLineEdit>(parent, name);
    box->setFocus();
    box->selectAll();
    QTest::keyClicks(box, text);
}

// Shows a window and waits until it is active, so that its controls can take the focus.
inline void showActive(QWidget& window)
{
    window.show();
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));
}

// A click on a line of a list, where the user sees it (scrolled into view first). The press makes the
// line current before it is selected, which is the order a list's owner must handle. The owner may
// rebuild the list on the click (a file gone since it was listed), so the line is not looked at after.
inline void clickListItem(QListWidget& list, const QString& line)
{
    const QList<QListWidgetItem*> items = list.findItems(line, Qt::MatchExactly);
    QVERIFY2(items.size() == 1, qPrintable(line));
    list.scrollToItem(items[0]);
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, list.visualItemRect(items[0]).center());
}

}  // namespace tavelin::test

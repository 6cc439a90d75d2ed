/*
 * Builds the add-on tool's panel and turns its clicks, typing and focus changes into signals; it
 * keeps no add-on data of its own. setLines fills the check-box list under the m_filling guard, so
 * that filling is never reported as a user click, while the list's click and tick handlers both
 * report the line. An event filter that watch() installs on each control emits that control's hint
 * on focus-in. On focus-out the filter reports the hex box's text, but only when it differs from
 * the text remembered at focus-in or set by setHexText.
 */
#include "app/view/addonpanel.h"

#include "app/common/qtconvert.h"

#include <QCheckBox>
#include <QEvent>
#include <QFocusEvent>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace tavelin {

AddOnPanel::AddOnPanel(QWidget* parent) : QWidget(parent)
{
    setObjectName("AddOnFrame");
    m_list = new QListWidget(this);
    m_list->setObjectName("AddOnList");
    m_add = new QPushButton("Add", this);
    m_add->setObjectName("AddOnAdd");
    m_edit = new QPushButton("Edit", this);
    m_edit->setObjectName("AddOnEdit");
    m_delete = new QPushButton("Delete", this);
    m_delete->setObjectName("AddOnDelete");
    m_relocate = new QPushButton("Relocate", this);
    m_relocate->setObjectName("LocateButton");
    m_hexBox = new QLineEdit(this);
    m_hexBox->setObjectName("AddOnHexLoc");
    // A typed hex location is limited to four characters.
    m_hexBox->setMaxLength(4);
    m_hexBox->setAlignment(Qt::AlignCenter);
    m_hexBox->setEnabled(false);
    m_hide = new QCheckBox("Hide Add-Ons", this);
    m_hide->setObjectName("HideAddOns");
    m_identify = new QCheckBox("Identify Add-On", this);
    m_identify->setObjectName("IdentifyAddOn");
    auto* note = new QLabel("Shift-Click on hex to Relocate, Ctrl-Click on hex to Clone Add-On.", this);
    note->setWordWrap(true);

    watch(m_add, " Add a new Add-on graphic for map.");
    watch(m_edit, " Edit the currently selected Add-On Graphic.");
    watch(m_delete, " Delete the currently selected Add-on graphic.");
    watch(m_relocate, " Click to Relocate selected Add-On, then click on the map where you want it, or type in hex "
                      "number.");
    watch(m_hexBox, " Type in hex location of Add-on graphic or use Cursor by clicking 'Click to Locate'.");
    watch(m_list, " Uncheck to hide graphic. Choose the Add-On graphic you want to edit, delete or locate.");
    watch(m_hide, " Check to hide all Add-On graphics while working on map.");
    watch(m_identify, " Check to display a red cross over selected Add-On graphic.");

    auto* buttons = new QGridLayout;
    buttons->addWidget(m_add, 0, 0);
    buttons->addWidget(m_edit, 0, 1);
    buttons->addWidget(m_delete, 1, 0);
    buttons->addWidget(m_relocate, 1, 1);
    auto* hex = new QHBoxLayout;
    hex->addWidget(new QLabel("Hex:", this));
    hex->addWidget(m_hexBox);
    hex->addStretch(1);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->addWidget(m_list, 1);
    layout->addLayout(buttons);
    layout->addLayout(hex);
    layout->addWidget(m_hide);
    layout->addWidget(m_identify);
    layout->addWidget(note);

    // A click on a line, and a click on its tick, both select the line and run the list click.
    connect(m_list, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
        if (!m_filling)
            emit lineClicked(m_list->row(item));
    });
    // itemChanged also fires for each setCheckState call in setLines; m_filling keeps those calls
    // from being reported as clicks.
    connect(m_list, &QListWidget::itemChanged, this, [this](QListWidgetItem* item) {
        if (m_filling)
            return;
        // A tick change alone does not move the selection, so the item is made current first, and
        // selectedLine() then matches the reported line.
        m_list->setCurrentItem(item);
        emit lineClicked(m_list->row(item));
    });
    connect(m_add, &QPushButton::clicked, this, &AddOnPanel::addClicked);
    connect(m_edit, &QPushButton::clicked, this, &AddOnPanel::editClicked);
    connect(m_delete, &QPushButton::clicked, this, &AddOnPanel::deleteClicked);
    connect(m_relocate, &QPushButton::clicked, this, &AddOnPanel::relocateClicked);
    connect(m_hide, &QCheckBox::clicked, this, &AddOnPanel::hideClicked);
    connect(m_identify, &QCheckBox::clicked, this, &AddOnPanel::identifyClicked);
    connect(m_hexBox, &QLineEdit::returnPressed, this, [this] { emit hexEntered(m_hexBox->text()); });
}

void AddOnPanel::watch(QWidget* control, const char* hintText)
{
    // Hints are keyed by the control's address; watching the same control twice keeps the later
    // hint.
    m_hints[control] = QString::fromUtf8(hintText);
    control->installEventFilter(this);
}

bool AddOnPanel::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusIn) {
        // The focus coming back with the window (after a dialog) keeps the hint a command left.
        const bool windowReturned = static_cast<QFocusEvent*>(event)->reason() == Qt::ActiveWindowFocusReason;
        if (const auto found = m_hints.find(watched); found != m_hints.end() && !windowReturned)
            emit hint(found->second);
        if (watched == m_hexBox) {
            // The text at focus-in is what the focus-out test compares against, so leaving the box
            // untouched reports nothing.
            m_remembered = m_hexBox->text();
            // Again once the focus change is done: the click that gave the focus places the cursor.
            m_hexBox->selectAll();
            QTimer::singleShot(0, m_hexBox, &QLineEdit::selectAll);
        }
    } else if (event->type() == QEvent::FocusOut) {
        // Relocate losing the focus is reported wherever the focus goes.
        if (watched == m_relocate)
            emit relocateLeft();
        else if (watched == m_hexBox && m_hexBox->isEnabled() && m_hexBox->text() != m_remembered)
            emit hexEntered(m_hexBox->text());
    }
    // The event is never consumed, so every watched control still does its own focus handling.
    return QWidget::eventFilter(watched, event);
}

void AddOnPanel::setLines(const std::vector<std::string>& lines, const std::vector<bool>& ticks, int selected)
{
    // m_filling stays true through clear(), item creation and setCurrentRow, so every itemChanged
    // raised while filling is ignored.
    m_filling = true;
    m_list->clear();
    for (std::size_t i = 0; i < lines.size(); ++i) {
        auto* item = new QListWidgetItem(qs(lines[i]), m_list);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        // A missing tick counts as unticked: with lines {"a","b"} and ticks {true}, "b" is shown
        // unchecked.
        item->setCheckState(i < ticks.size() && ticks[i] ? Qt::Checked : Qt::Unchecked);
    }
    // An out-of-range selected value, including -1, leaves no current row after clear().
    if (selected >= 0 && selected < m_list->count())
        m_list->setCurrentRow(selected);
    m_filling = false;
}

int AddOnPanel::selectedLine() const
{
    // -1 when no row is current.
    return m_list->currentRow();
}

bool AddOnPanel::lineTicked(int line) const
{
    const QListWidgetItem* item = m_list->item(line);
    // An out-of-range line gives a null item, and so false.
    return item && item->checkState() == Qt::Checked;
}

void AddOnPanel::setHexText(const QString& text)
{
    m_hexBox->setText(text);
    // Text set here becomes the remembered text, so a later focus-out without any typing emits no
    // hexEntered.
    m_remembered = text;
}

QString AddOnPanel::hexText() const
{
    return m_hexBox->text();
}

void AddOnPanel::setHexBoxEnabled(bool enabled)
{
    m_hexBox->setEnabled(enabled);
    // Selecting the text lets typing replace the whole current hex.
    if (enabled)
        m_hexBox->selectAll();
}

bool AddOnPanel::hideAddOns() const
{
    return m_hide->isChecked();
}

bool AddOnPanel::identifyAddOn() const
{
    return m_identify->isChecked();
}

void AddOnPanel::setIdentifyAddOn(bool on)
{
    m_identify->setChecked(on);
}

void AddOnPanel::setHideAddOns(bool on)
{
    m_hide->setChecked(on);
}

void AddOnPanel::focusFirstButton(bool haveAddOns)
{
    (haveAddOns ? m_relocate : m_add)->setFocus();
}

}  // namespace tavelin

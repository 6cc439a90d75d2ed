/*
 * Shows the installed palettes in a list and, depending on the mode, returns one of four things: a
 * palette to load, a new name for a copy, a palette to delete, or the map's palette plus two
 * options. The constructor picks captions for the mode, fills the list from the palettes folder,
 * bolds the two header lines and adds the mode's extra controls. pressButton is reached from the
 * action button or a double click. It checks the choice and, if it passes, stores it in m_result
 * and accepts; otherwise the dialog stays open.
 */
#include "app/dialogs/choosepalettedialog.h"

#include "app/common/prompts.h"
#include "app/common/qtconvert.h"
#include "palette/palettefolders.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace tavelin {

namespace {

// The header lines sit in the list like palette names. They are only told apart by their text,
// which is used here both to bold them and to refuse them as a choice.
bool isHeaderLine(const QString& entry)
{
    return entry == StandardPalettesHeader || entry == CustomPalettesHeader;
}

}  // namespace

ChoosePaletteDialog::ChoosePaletteDialog(Mode mode, const std::filesystem::path& palettesFolder,
                                         const QString& currentPalette, Prompts& prompts, QWidget* parent)
    : QDialog(parent), m_mode(mode), m_prompts(prompts)
{
    // These defaults serve Load. The switch overrides them per mode, and ChangeMapPalette keeps
    // the Load caption and button text.
    QString caption = "Choose Palette (now '" + currentPalette + "')";
    QString listLabel = "Select Palette to use or load:";
    QString explanation = "Select the palette you would like to view, modify or use for the current map.";
    QString button = "Load";
    switch (mode) {
    case SaveAs:
        caption = "Save Palette as";
        listLabel = "Current palettes:";
        explanation = "Enter a palette name for the new palette. All files from the current palette will be copied "
                      "to create it. You can then modify the new palette as desired.";
        button = "Save";
        break;
    case Delete:
        caption = "Delete Palette";
        listLabel = "Select Palette to Delete:";
        explanation = "Choose the palette you want to permanently delete from your hard drive, including all "
                      "folders and files. (You cannot delete the Basic or currently loaded palettes.)";
        button = "Delete";
        break;
    case ChangeMapPalette:
        listLabel = "Select Palette to use:";
        explanation = "Select the palette you would like to use for the current map.";
        break;
    case Load:
        break;
    }
    setWindowTitle(caption);

    m_list = new QListWidget(this);
    m_list->setObjectName("PaletteList");
    // Delete lists from listCustomPalettes; every other mode lists from listPalettes.
    const std::vector<std::string> names =
        mode == Delete ? listCustomPalettes(palettesFolder) : listPalettes(palettesFolder);
    for (const std::string& name : names) {
        auto* item = new QListWidgetItem(qs(name), m_list);
        if (isHeaderLine(item->text())) {
            QFont bold = item->font();
            bold.setBold(true);
            item->setFont(bold);
        }
    }
    // Preselects the current palette if it is listed. Delete starts with nothing selected, so
    // pressing Delete at once does nothing.
    if (mode != Delete)
        selectEntry(currentPalette);
    // A double click acts exactly like the action button, including its checks.
    connect(m_list, &QListWidget::itemDoubleClicked, this, [this] { pressButton(); });

    auto* text = new QLabel(explanation, this);
    text->setWordWrap(true);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(listLabel, this));
    layout->addWidget(m_list, 1);
    layout->addWidget(text);

    if (mode == SaveAs) {
        // In SaveAs the list is disabled and only shows existing names; the new name comes from
        // the text box.
        m_list->setEnabled(false);
        m_name = new QLineEdit(this);
        m_name->setObjectName("NewNameText");
        layout->addWidget(new QLabel("Enter a new palette name:", this));
        layout->addWidget(m_name);
    }
    // Only mode 5 creates the check boxes. In the other modes they stay null, and the accessors
    // and setters below check for that.
    if (mode == ChangeMapPalette) {
        m_startup = new QCheckBox("Use as Startup Palette", this);
        m_reload = new QCheckBox("Reload Graphics", this);
        layout->addWidget(m_startup);
        layout->addWidget(m_reload);
    }

    auto* action = new QPushButton(button, this);
    action->setObjectName("ActionButton");
    action->setDefault(true);
    auto* cancel = new QPushButton("Cancel", this);
    connect(action, &QPushButton::clicked, this, &ChoosePaletteDialog::pressButton);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(action);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);
    resize(380, 420);

    // Focus goes to the name box in SaveAs, otherwise to the list.
    if (m_name)
        m_name->setFocus();
    else
        m_list->setFocus();
}

bool ChoosePaletteDialog::useAsStartup() const
{
    // False whenever the box does not exist, that is, outside mode 5.
    return m_startup && m_startup->isChecked();
}

bool ChoosePaletteDialog::reloadGraphics() const
{
    return m_reload && m_reload->isChecked();
}

QStringList ChoosePaletteDialog::entries() const
{
    QStringList list;
    for (int i = 0; i < m_list->count(); ++i)
        list << m_list->item(i)->text();
    return list;
}

void ChoosePaletteDialog::selectEntry(const QString& name)
{
    const QList<QListWidgetItem*> found = m_list->findItems(name, Qt::MatchExactly);
    if (!found.isEmpty())
        m_list->setCurrentItem(found.first());
}

void ChoosePaletteDialog::setNewName(const QString& name)
{
    if (m_name)
        m_name->setText(name);
}

void ChoosePaletteDialog::setUseAsStartup(bool on)
{
    if (m_startup)
        m_startup->setChecked(on);
}

void ChoosePaletteDialog::setReloadGraphics(bool on)
{
    if (m_reload)
        m_reload->setChecked(on);
}

// The list choice counts only while the current item is selected. A header line beeps in every
// mode but SaveAs, where the list is not used.
void ChoosePaletteDialog::pressButton()
{
    const QListWidgetItem* item = m_list->currentItem();
    const QString selected = item && item->isSelected() ? item->text() : QString();
    if (m_mode != SaveAs && isHeaderLine(selected)) {
        m_prompts.beep();
        return;
    }
    switch (m_mode) {
    case Load:
    case ChangeMapPalette:
        // Load and ChangeMapPalette accept even with nothing selected, leaving m_result empty,
        // which reads the same as a cancel.
        m_result = selected;
        accept();
        return;
    case SaveAs: {
        // Leading and trailing spaces are dropped. "basic" in any mix of case is refused without a
        // message.
        const QString name = m_name->text().trimmed();
        if (name.compare("basic", Qt::CaseInsensitive) == 0)
            return;
        // The check is case-sensitive against every shown entry, header lines included: with
        // "Desert" listed, "desert" passes. An empty name is accepted and leaves m_result empty.
        if (entries().contains(name)) {
            m_prompts.showMessage(MessageIcon::Information, "Palette Exists",
                                  "The palette " + utf8(name) +
                                      " already exists. Please choose another name for your new palette.");
            return;
        }
        m_result = name;
        accept();
        return;
    }
    case Delete: {
        // With nothing selected the button does nothing.
        if (selected.isEmpty())
            return;
        const Answer answer = m_prompts.ask(MessageIcon::Question, "Completely Delete Palette and Files?",
                                            "Deleting the " + utf8(selected) +
                                                " palette removes all files and folders which comprise the palette." +
                                                TwoLineBreaks + "Are you sure?");
        // Any answer but Yes leaves the dialog open with the same selection.
        if (answer == Answer::Yes) {
            m_result = selected;
            accept();
        }
        return;
    }
    }
}

}  // namespace tavelin

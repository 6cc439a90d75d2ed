/*
 * Connects the add-on panel's list and buttons to edits of the map's add-ons and keeps the panel,
 * the graphic box and the map view in step. m_selected holds the 1-based number of the chosen
 * add-on, or 0 for none, while panel lines count from 0, so line = number - 1 throughout. Each
 * command changes the map through the editing functions, updates the picture store to match,
 * refills the list, reselects through listClick and redraws. Relocating takes two steps: relocate
 * arms it, and a map press through the session hook set in connectPanel, or a typed hex, ends it
 * in placed, which disarms.
 */
#include "app/commands/addoncommands.h"

#include "app/dialogs/addondialog.h"
#include "app/view/addonpanel.h"
#include "app/common/designershell.h"
#include "app/common/designerstate.h"
#include "app/view/graphicbox.h"
#include "app/common/prompts.h"
#include "app/common/qtconvert.h"
#include "editing/addons.h"
#include "editing/editsession.h"
#include "editing/geometry.h"
#include "model/numbers.h"
#include "render/composer.h"

#include <QCoreApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

namespace tavelin {

namespace {

// Side in pixels of the square preview drawn into the graphic box.
constexpr int PreviewSide = 287;

}  // namespace

AddOnCommands::AddOnCommands(DesignerShell& shell, AddOnPanel& panel, GraphicBox& graphicBox, RedrawSink& view)
    : m_shell(shell), m_panel(panel), m_graphicBox(graphicBox), m_view(view)
{
}

void AddOnCommands::connectPanel()
{
    // Every connection uses the panel as its context object, so Qt drops them when the panel is
    // destroyed.
    QObject::connect(&m_panel, &AddOnPanel::lineClicked, &m_panel, [this](int line) { listClick(line); });
    QObject::connect(&m_panel, &AddOnPanel::addClicked, &m_panel, [this] { add(); });
    QObject::connect(&m_panel, &AddOnPanel::editClicked, &m_panel, [this] { edit(); });
    QObject::connect(&m_panel, &AddOnPanel::deleteClicked, &m_panel, [this] { remove(); });
    QObject::connect(&m_panel, &AddOnPanel::relocateClicked, &m_panel, [this] { relocate(); });
    // Leaving "Relocate" disarms, once the events that moved the focus (a press on the map) are done.
    QObject::connect(&m_panel, &AddOnPanel::relocateLeft, &m_panel,
                     [this] { QTimer::singleShot(0, &m_panel, [this] { setArmed(false); }); });
    QObject::connect(&m_panel, &AddOnPanel::hexEntered, &m_panel, [this](const QString& text) { hexEntered(text); });
    QObject::connect(&m_panel, &AddOnPanel::hideClicked, &m_panel, [this](bool hide) { hideClicked(hide); });
    QObject::connect(&m_panel, &AddOnPanel::identifyClicked, &m_panel,
                     [this](bool identify) { identifyClicked(identify); });
    // The session asks this hook about map presses and gets back mapPress's answer.
    m_shell.session().addOnPress = [this](HexPos hex, int shift, bool armed) { return mapPress(hex, shift, armed); };
}

// Keeps this object's flag and the session's flag equal; change them only through here.
void AddOnCommands::setArmed(bool armed)
{
    m_relocateArmed = armed;
    m_shell.session().setRelocateArmed(armed);
}

// Clamps the selection after a deletion: with m_selected 5 and four add-ons left it becomes 4. The
// ticks follow the list order, and m_selected - 1 gives the panel line, -1 when nothing is
// selected.
void AddOnCommands::fillList()
{
    const MapModel& map = m_shell.state().map;
    if (m_selected > map.addOnCount())
        m_selected = map.addOnCount();
    std::vector<bool> ticks;
    for (const AddOn& addOn : map.AddOns)
        ticks.push_back(addOn.AddOnEnabled);
    m_panel.setLines(addOnListLines(map), ticks, m_selected - 1);
}

// The list is filled twice: first to clamp the selection, then again after an empty selection
// defaults to add-on 1, so that the highlighted line follows it.
void AddOnCommands::panelShown()
{
    fillList();
    const bool haveAddOns = m_shell.state().map.addOnCount() > 0;
    m_panel.focusFirstButton(haveAddOns);
    if (haveAddOns && m_selected == 0)
        m_selected = 1;
    fillList();
    if (m_selected > 0) {
        listClick(m_selected - 1);
    } else {
        // A map without add-ons (a new one, say): no hex of an earlier map's add-on stays shown.
        m_panel.setHexText(QString());
        showSelectedPreview();
    }
}

void AddOnCommands::showSelectedPreview()
{
    const DesignerState& state = m_shell.state();
    // The picture may be asked for with 0 or a stale number; the bounds are checked before the
    // record is read, and a blank picture is shown otherwise.
    const QImage* picture = state.graphics.addOnPicture(m_selected);
    if (!picture || picture->isNull() || m_selected < 1 || m_selected > state.map.addOnCount()) {
        m_graphicBox.showPicture(QImage());
        return;
    }
    QImage square(PreviewSide, PreviewSide, QImage::Format_ARGB32_Premultiplied);
    composeAddOnFitted(square, *picture, state.map.AddOns[std::size_t(m_selected - 1)].record,
                       {PreviewSide, PreviewSide});
    m_graphicBox.showPicture(square);
}

// line is 0-based; a line outside the list, such as -1, clears the selection and leaves the boxes
// alone. When the panel's tick differs from the add-on's enabled flag, the click changed the tick,
// so the map takes the panel's value and is redrawn.
void AddOnCommands::listClick(int line)
{
    MapModel& map = m_shell.state().map;
    m_selected = line + 1;
    if (m_selected < 1 || m_selected > map.addOnCount()) {
        m_selected = 0;
        return;
    }
    AddOn& addOn = map.AddOns[std::size_t(m_selected - 1)];
    m_panel.setHexText(qs(addOnHexText(addOn.record)));
    showSelectedPreview();
    if (m_panel.lineTicked(line) != addOn.AddOnEnabled) {
        setAddOnEnabled(map, m_selected, m_panel.lineTicked(line));
        m_shell.redrawWholeMap(false);
    }
    if (addOn.AddOnEnabled && m_panel.identifyAddOn()) {
        const MapPoint centre = hexCentre({addOn.record.AnchorColumn, addOn.record.AnchorRow});
        m_view.DrawHexOutline(centre.x, centre.y, true);
    }
}

// The selection is cleared first, so a cancelled dialog leaves nothing selected. After a
// successful add, the new add-on is selected and relocate arms, so the next press on the map
// places it.
void AddOnCommands::add()
{
    DesignerState& state = m_shell.state();
    m_selected = 0;
    AddOnDialog dialog(state.folders.app / "Add-Ons", nullptr, colorOf(state.map.Properties.MapColor),
                       m_shell.prompts(), m_shell.dialogParent());
    if (m_shell.prompts().exec(dialog) != QDialog::Accepted)
        return;
    const AddOnValues values = dialog.values();
    const int number = addAddOn(state.map, values);
    if (number == 0) {
        m_shell.prompts().beep();  // the list is full, or no picture was chosen
        return;
    }
    state.graphics.loadAddOnPictureNamed(number, values.FileName);
    m_selected = number;
    fillList();
    listClick(number - 1);
    m_shell.redrawWholeMap(false);
    m_shell.setInfoText(" Click on map to locate the new Add-on graphic.");
    relocate();
}

// Works on the panel's highlighted line, not on m_selected, and skips entries with no file name.
// The old file name is copied because record refers into the map that editAddOn changes, and the
// picture is reloaded only when that name changed.
void AddOnCommands::edit()
{
    DesignerState& state = m_shell.state();
    const int number = m_panel.selectedLine() + 1;
    if (number < 1 || number > state.map.addOnCount())
        return;
    const AddOnRecord& record = state.map.AddOns[std::size_t(number - 1)].record;
    if (trimmed(record.FileName).empty())
        return;
    m_selected = number;
    AddOnDialog dialog(state.folders.app / "Add-Ons", &record, colorOf(state.map.Properties.MapColor),
                       m_shell.prompts(), m_shell.dialogParent());
    if (m_shell.prompts().exec(dialog) != QDialog::Accepted)
        return;
    const AddOnValues values = dialog.values();
    const std::string oldFile = record.FileName;
    editAddOn(state.map, number, values);
    if (state.map.AddOns[std::size_t(number - 1)].record.FileName != oldFile)
        state.graphics.loadAddOnPictureNamed(number, values.FileName);
    fillList();
    m_panel.relocateButton()->setFocus();
    listClick(number - 1);
    m_shell.redrawWholeMap(false);
}

// After the deletion, the picture is dropped under the same number and the add-on before it is
// selected: deleting 3 selects 2, and deleting 1 leaves 0 with empty boxes.
void AddOnCommands::remove()
{
    DesignerState& state = m_shell.state();
    const int number = m_panel.selectedLine() + 1;
    if (number < 1 || number > state.map.addOnCount() ||
        trimmed(state.map.AddOns[std::size_t(number - 1)].record.FileName).empty()) {
        m_shell.prompts().beep();
        return;
    }
    const std::string title = trimmed(state.map.AddOns[std::size_t(number - 1)].record.Title);
    if (m_shell.prompts().ask(MessageIcon::Question, "Delete Add-On?", "Remove " + title + " from this map?") !=
        Answer::Yes)
        return;
    deleteAddOn(state.map, number);
    state.graphics.removeAddOnPicture(number);
    m_selected = number - 1;
    fillList();
    m_shell.redrawWholeMap(false);
    // The hex box and the graphic box show the add-on selected now, not the deleted one.
    if (m_selected > 0) {
        listClick(m_selected - 1);
    } else {
        m_panel.setHexText(QString());
        showSelectedPreview();
    }
}

// Does nothing without a valid selection; the hex box is enabled so that a hex can be typed
// instead of pressed on the map.
void AddOnCommands::relocate()
{
    if (m_selected < 1 || m_selected > m_shell.state().map.addOnCount())
        return;
    setArmed(true);
    m_panel.setHexBoxEnabled(true);
}

// Reads the add-on at m_selected - 1 without a bounds check, so m_selected must name an existing
// add-on.
void AddOnCommands::placed()
{
    const MapModel& map = m_shell.state().map;
    m_panel.setHexText(qs(addOnHexText(map.AddOns[std::size_t(m_selected - 1)].record)));
    fillList();
    setArmed(false);
    m_shell.redrawWholeMap(false);
    m_panel.setHexBoxEnabled(false);
    m_shell.setInfoText(QString());  // the hint to click on the map is done with
}

// Text that does not parse puts the selected add-on's current hex back into the box, and nothing
// moves.
void AddOnCommands::hexEntered(const QString& text)
{
    MapModel& map = m_shell.state().map;
    HexPos hex;
    if (m_selected < 1 || m_selected > map.addOnCount() || !parseAddOnHexText(utf8(text), hex)) {
        if (m_selected >= 1 && m_selected <= map.addOnCount())
            m_panel.setHexText(qs(addOnHexText(map.AddOns[std::size_t(m_selected - 1)].record)));
        return;
    }
    relocateAddOn(map, m_selected, hex);
    placed();
}

// A map without add-ons leaves every press alone. A clone gets the original's picture under its
// new number before it becomes the selection. Selecting returns false, as None does; relocating,
// cloning and refusing return true.
bool AddOnCommands::mapPress(HexPos hex, int shift, bool relocateArmed)
{
    MapModel& map = m_shell.state().map;
    if (map.addOnCount() == 0)
        return false;
    const AddOnPressResult result =
        addOnMapPress(map, m_selected, hex, relocateArmed, shift == Modifier::Shift, shift == Modifier::Ctrl);
    switch (result.action) {
    case AddOnPressAction::Relocated:
        placed();
        return true;
    case AddOnPressAction::Cloned: {
        GraphicsStore& graphics = m_shell.state().graphics;
        if (const QImage* picture = graphics.addOnPicture(m_selected))
            graphics.setAddOnPicture(result.selected, *picture);
        m_selected = result.selected;
        placed();
        listClick(m_selected - 1);
        return true;
    }
    case AddOnPressAction::Refused:
        m_shell.prompts().beep();
        return true;
    case AddOnPressAction::Selected:
        m_selected = result.selected;
        fillList();
        listClick(m_selected - 1);
        return false;
    case AddOnPressAction::None:
        break;
    }
    return false;
}

// The redraw is skipped when there are no add-ons. When add-ons are shown again, the identify mark
// is drawn anew because the redraw wiped it.
void AddOnCommands::hideClicked(bool hide)
{
    DesignerState& state = m_shell.state();
    state.view.hideAddOns = hide;
    m_shell.session().setHideAddOns(hide);
    m_shell.viewOptionsChanged();
    if (state.map.addOnCount() > 0)
        m_shell.redrawWholeMap(false);
    if (!hide && m_panel.identifyAddOn())
        identifyClicked(true);  // the mark comes back over the redrawn map
}

// Turning identify off redraws to erase the outline. Turning it on while add-ons are hidden
// unhides them: hideClicked(false) then sees identify ticked and calls back here, and hideAddOns
// is false by then, so the second call reaches listClick.
void AddOnCommands::identifyClicked(bool identify)
{
    m_shell.session().setIdentifyAddOn(identify);
    if (!identify) {
        m_shell.redrawWholeMap(false);
        return;
    }
    if (m_panel.hideAddOns()) {
        m_panel.setHideAddOns(false);
        hideClicked(false);
        return;
    }
    if (m_selected > 0)
        listClick(m_selected - 1);
}

}  // namespace tavelin

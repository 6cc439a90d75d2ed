#pragma once

#include "model/hexgrid.h"

class QString;

namespace tavelin {

class AddOnPanel;
class DesignerShell;
class GraphicBox;
class RedrawSink;

// What the add-on panel's buttons, list and boxes do, and the map presses of the add-on tool:
// adding, editing and deleting add-ons through the "Add-On Graphic Selection" dialog, selecting one
// (its preview in the graphic box, its anchor marked while "Identify Add-On" is checked), ticking it
// on and off the screen map, relocating it (Relocate then a click or a typed hex, or Shift-click)
// and cloning it (Ctrl-click).
class AddOnCommands {
public:
    AddOnCommands(DesignerShell& shell, AddOnPanel& panel, GraphicBox& graphicBox, RedrawSink& view);

    // Connects the panel's signals; once, when the designer's state exists.
    void connectPanel();
    // The add-on tool was chosen: the list is filled, the focus goes to "Relocate" (or "Add" on a
    // map without add-ons) and the list click runs.
    void panelShown();
    // A map press with the add-on tool or while a relocation is armed; true when it relocated or
    // cloned an add-on (or refused to), which ends the press.
    bool mapPress(HexPos hex, int shift, bool relocateArmed);

    int SelectedAddOn() const { return m_selected; }
    bool RelocateArmed() const { return m_relocateArmed; }

    void add();
    void edit();
    void remove();
    void listClick(int line);
    // The selected add-on's picture in the graphic box (cleared when none is selected).
    void showSelectedPreview();
    void relocate();
    void hexEntered(const QString& text);
    void hideClicked(bool hide);
    void identifyClicked(bool identify);

private:
    void fillList();
    void setArmed(bool armed);
    // After a relocation or a clone: the hex box and the list show the add-on where it is now.
    void placed();

    DesignerShell& m_shell;
    AddOnPanel& m_panel;
    GraphicBox& m_graphicBox;
    RedrawSink& m_view;
    int m_selected = 0;
    bool m_relocateArmed = false;
};

}  // namespace tavelin

#pragma once

#include "editing/region.h"

#include <QByteArray>
#include <QImage>

#include <optional>

class QMimeData;

namespace tavelin {

class DesignerShell;
class MapView;

// The Edit menu's region commands: Copy, Cut and Paste with the system clipboard, the stamp's
// picture, Select Same from the Select tool's right click, and Fill under the pointer. The copied
// hexes are kept here, in the main window, so that they outlive the map they came from.
class RegionCommands {
public:
    RegionCommands(DesignerShell& shell, MapView& view) : m_shell(shell), m_view(view) {}

    // "Copy Current Layer Only": copies and cuts take the current tool's layer only.
    void setCurrentLayerOnly(bool on) { m_currentLayerOnly = on; }

    // Copy changes nothing on the map; Cut clears what it copied as one undo step. Both put the
    // hexes on the system clipboard, in the program's own format and as a PNG picture.
    void copy();
    void cut();
    // Starts stamping the copied hexes: our format on the system clipboard first (hexes copied in
    // another designer), else the hexes copied last here. Hexes drawn with another palette keep
    // their graphic numbers; that is said once for each copied set.
    void paste();
    // Shift+F: fills from the hex under the pointer, when the pointer is over the map.
    void fillAtPointer();
    // Fills from `hex` with the current tool and graphic.
    void fillAt(HexPos hex);
    // The Select tool's right click on a hex: a small menu with "Select Same".
    void offerSelectSame(HexPos hex);

    // The hexes copied last, and the picture of them; none before the first copy.
    const std::optional<CopiedHexes>& copied() const { return m_copied; }
    const QImage& picture() const { return m_picture; }

    // The clipboard contents of copied hexes: the program's format and a PNG picture.
    static QMimeData* clipboardData(const QByteArray& hexes, const QImage& picture);

private:
    // The layer copies take: the current tool's, or every layer; false when the current tool
    // paints no layer while "Copy Current Layer Only" is checked.
    bool copyLayer(int& layer) const;
    void keep(const CopiedHexes& copied, QImage picture);
    // The hexes to paste; false (and said why) when there are none.
    bool hexesToPaste();
    void warnAboutPalette();

    DesignerShell& m_shell;
    MapView& m_view;
    bool m_currentLayerOnly = false;
    std::optional<CopiedHexes> m_copied;
    QImage m_picture;
    QByteArray m_encoded;  // m_copied as on the clipboard, to know our own copy there again
    bool m_paletteWarned = false;
};

}  // namespace tavelin

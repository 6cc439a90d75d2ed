/*
 * Links the edit session, the map view and the system clipboard for copy, cut, paste, fill and
 * Select Same. copy and cut take hexes from the session and pass them to keep, which stores the
 * set, its picture and its encoded bytes and puts both formats on the clipboard. paste gets its
 * hexes from hexesToPaste (the clipboard's hexes in the program's format, else the set kept last),
 * warns once per set about a different palette, and starts stamping. m_encoded lets the program's
 * own clipboard entry be reused with its picture instead of being decoded.
 */
#include "app/commands/regioncommands.h"

#include "app/common/designershell.h"
#include "app/common/designerstate.h"
#include "app/common/prompts.h"
#include "app/view/hexoverlay.h"
#include "app/view/mapview.h"
#include "editing/editsession.h"
#include "editing/hexclipboard.h"
#include "model/messages.h"
#include "model/numbers.h"

#include <QBuffer>
#include <QClipboard>
#include <QCursor>
#include <QGuiApplication>
#include <QMenu>
#include <QMimeData>
#include <QPointer>
#include <QTimer>

#include <span>

namespace tavelin {

namespace {

constexpr const char* PngMimeType = "image/png";
// A picture from another program larger than any screen map is not used for the stamp.
constexpr int LargestStampPicture = 4096;

// A view of the array's bytes, without copying, valid only while `data` lives.
std::span<const std::uint8_t> bytesOf(const QByteArray& data)
{
    return {reinterpret_cast<const std::uint8_t*>(data.constData()), std::size_t(data.size())};
}

}  // namespace

QMimeData* RegionCommands::clipboardData(const QByteArray& hexes, const QImage& picture)
{
    auto* data = new QMimeData;
    data->setData(CopiedHexesMimeType, hexes);
    // The PNG is added only for a non-null picture that encodes; the hexes format is always there.
    if (!picture.isNull()) {
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        if (picture.save(&buffer, "PNG"))
            data->setData(PngMimeType, png);
    }
    return data;
}

bool RegionCommands::copyLayer(int& layer) const
{
    // Every layer by default; the current tool chooses only when the option is on.
    layer = AllLayers;
    if (!m_currentLayerOnly)
        return true;
    const int tool = m_shell.session().CurrentTool();
    // Tool numbers below Layer::Count double as layer numbers; any other tool is refused with a
    // status message.
    if (tool < 0 || tool >= Layer::Count) {
        m_shell.setInfoText(" Copy Current Layer Only copies the layer of a painting tool: choose one first.");
        return false;
    }
    layer = tool;
    return true;
}

void RegionCommands::keep(const CopiedHexes& copied, QImage picture)
{
    m_copied = copied;
    m_picture = std::move(picture);
    const Bytes bytes = encodeCopiedHexes(copied);
    // Kept exactly as put on the clipboard, so that hexesToPaste can recognize its own copy.
    m_encoded = QByteArray(reinterpret_cast<const char*>(bytes.data()), qsizetype(bytes.size()));
    // A new set may get its palette warning again.
    m_paletteWarned = false;
    // Without a clipboard the set is still kept here for paste.
    if (QClipboard* clipboard = QGuiApplication::clipboard())
        clipboard->setMimeData(clipboardData(m_encoded, m_picture));
    m_shell.setInfoText(QString(" %1 hexes copied.").arg(copied.hexes.size()));
}

void RegionCommands::copy()
{
    EditSession& session = m_shell.session();
    int layer = AllLayers;
    if (session.selection().empty() || !copyLayer(layer))
        return;
    const CopiedHexes copied = session.copySelection(layer);
    keep(copied, m_view.hexesPicture(session.selection().hexes()));
}

void RegionCommands::cut()
{
    EditSession& session = m_shell.session();
    int layer = AllLayers;
    if (session.selection().empty() || !copyLayer(layer))
        return;
    // The picture is taken while the hexes are still on the map.
    QImage picture = m_view.hexesPicture(session.selection().hexes());
    const CopiedHexes copied = session.cutSelection(layer);
    keep(copied, std::move(picture));
    // Cut changed the map, so the undo items are refreshed.
    m_shell.updateUndoItems();
}

bool RegionCommands::hexesToPaste()
{
    const QClipboard* clipboard = QGuiApplication::clipboard();
    const QMimeData* data = clipboard ? clipboard->mimeData() : nullptr;
    if (data && data->hasFormat(CopiedHexesMimeType)) {
        const QByteArray bytes = data->data(CopiedHexesMimeType);
        // Same bytes as the last kept set: it is reused, with its picture, without decoding.
        if (m_copied && bytes == m_encoded)
            return true;  // our own copy, with its picture
        CopiedHexes decoded;
        if (const std::string error = decodeCopiedHexes(bytesOf(bytes), decoded); !error.empty()) {
            m_shell.prompts().showMessage(
                MessageIcon::Warning, "Cannot Paste",
                std::string("The hexes on the clipboard cannot be pasted.") + TwoLineBreaks + error);
            return false;
        }
        QImage picture;
        // A picture too large in either direction is dropped (5000 x 300 is dropped); a failed
        // load also leaves a null picture.
        if (data->hasFormat(PngMimeType) && picture.loadFromData(data->data(PngMimeType), "PNG") &&
            (picture.width() > LargestStampPicture || picture.height() > LargestStampPicture))
            picture = QImage();
        // The decoded set replaces the kept one, so later pastes use it even when the clipboard
        // changes.
        m_copied = std::move(decoded);
        m_picture = picture;
        m_encoded = bytes;
        m_paletteWarned = false;
        return true;
    }
    // A clipboard without the program's format falls back to the set kept last.
    if (m_copied)
        return true;
    m_shell.setInfoText(" Nothing to paste: select hexes with the Select tool and copy them first.");
    return false;
}

void RegionCommands::warnAboutPalette()
{
    const std::string here = trimmed(m_shell.state().palette.CurrentPalette);
    const std::string there = trimmed(m_copied->palette);
    // Trimmed names are compared; the warning shows once per set, until keep or a new clipboard
    // set clears the flag.
    if (m_paletteWarned || here == there)
        return;
    m_paletteWarned = true;
    m_shell.prompts().showMessage(
        MessageIcon::Warning, "Different Palette",
        "These hexes were copied from a map drawn with the " + there + " palette; this map uses the " + here +
            " palette." + TwoLineBreaks +
            "Graphic numbers are kept as they are, so the pasted hexes show this palette's graphics of the same "
            "numbers.");
}

void RegionCommands::paste()
{
    if (!hexesToPaste())
        return;
    warnAboutPalette();
    std::vector<HexPos> source;
    // Absolute positions are the anchor plus each offset: anchor (10,4) with offset (2,-1) gives
    // (12,3), and their bounds place the stamp picture.
    for (const CopiedHex& hex : m_copied->hexes)
        source.push_back({m_copied->anchor.col + hex.offset.col, m_copied->anchor.row + hex.offset.row});
    // The picture shows every layer: a one-layer stamp is shown by its outline only.
    m_view.setStampPicture(m_copied->layer == AllLayers ? m_picture : QImage(), hexesBounds(source));
    m_shell.session().startPasting(*m_copied);
    m_shell.setInfoText(" Click to paste the hexes, again and again; Escape or a right-click ends pasting.");
}

void RegionCommands::fillAt(HexPos hex)
{
    // A negative result means nothing was filled; the undo items are refreshed either way.
    if (m_shell.session().fill(hex) < 0)
        m_shell.setInfoText(" Fill works with the Terrain, Water, Features, Details and Levels tools, on the map.");
    m_shell.updateUndoItems();
}

void RegionCommands::fillAtPointer()
{
    // A pointer outside the view, or off the map within it, gets a message instead of a fill.
    const QPoint at = m_view.mapFromGlobal(QCursor::pos());
    MapPoint units;
    if (!m_view.rect().contains(at) || !m_view.toMapUnits(at, units)) {
        m_shell.setInfoText(" Shift+F fills from the hex under the pointer: point at the map first.");
        return;
    }
    fillAt(hexAtPoint(units));
}

void RegionCommands::offerSelectSame(HexPos hex)
{
    // The menu runs after the press has been handled, not inside the edit session's press.
    QPointer<MapView> view(&m_view);
    // A zero delay defers the menu to the event loop, and the QPointer skips it when the view is
    // gone by then.
    QTimer::singleShot(0, &m_view, [this, view, hex] {
        if (!view)
            return;
        QMenu menu(view);
        menu.setObjectName("SelectSameMenu");
        QAction* same = menu.addAction("Select Same");
        // exec blocks and returns the chosen action, or null when the menu is dismissed.
        if (menu.exec(QCursor::pos()) == same)
            m_shell.session().selectSame(hex);
    });
}

}  // namespace tavelin

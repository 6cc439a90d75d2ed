/*
 * Builds the right-hand tool panel and keeps it in step with the edit session. A header shows the
 * palette name, a group of tool buttons picks the tool, and a stacked widget below shows that
 * tool's panel: a grid of graphic buttons for painting tools, or the zoom, hex info or add-on
 * panel. setSources and setPictures must be called before refresh or setupTool do anything useful.
 * Clicks and focus changes on any button go out as signals (toolClicked, graphicClicked,
 * graphicRightPressed, hint). The session's current tool and selected graphic then come back
 * through refresh, which re-checks the buttons.
 */
#include "app/view/toolpanel.h"

#include "app/view/addonpanel.h"
#include "app/view/hexinfobox.h"
#include "app/common/qtconvert.h"
#include "app/view/zoompanel.h"
#include "editing/editsession.h"
#include "model/mapmodel.h"
#include "model/numbers.h"
#include "model/palettetables.h"
#include "palette/graphicsstore.h"

#include <QButtonGroup>
#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace tavelin {

namespace {

// The texts of one tool. layerName and clearTip are null for tools that have no graphics grid.
struct ToolText {
    const char* caption;
    const char* tooltip;
    const char* hint;
    const char* layerName;  // "Available " + this is the panel title of a painting tool
    const char* clearTip;   // the "[Clear]" button's tooltip
};

constexpr const char* PathHint =
    " Left-Click to draw each path segment. Right-click to end path. Shift-click to remove path.";

// Indexed by tool number, so an entry's position must match its Tool or Layer value. The first
// nine are the painting layers, the only ones panelTitle and fillGraphics read layerName and
// clearTip from.
const std::array<ToolText, Tool::Count> Tools{{
    {"Terrain", "Basic Terrain in hexes",
     " Left-click to Add Terrain, Shift-click to remove Terrain, Ctrl-Click to clear all.", "Terrains",
     "Clears only Terrains"},
    {"Water", "Large water bodies such as lakes",
     " Left-click to Add Lakes, Shift-click to remove Lake, Ctrl-Click to clear all.", "Water Depths",
     "Clears only Water Areas"},
    {"Rivers", "Natural Paths like Rivers", PathHint, "Natural Paths", "Clears only Natural Paths"},
    {"Features", "Features like Woods, Rough & Buildings",
     " Left-click to Add Feature, Shift-Click to remove Feature, Ctrl-Click to clear all.", "Features",
     "Clears only Features"},
    {"Lower Paths", "Lower Level Paths, like Roads or Railroads", PathHint, "Lower Paths", "Clears only Lower Paths"},
    {"Upper Paths", "Upper Level Paths, like Roads or Railroads", PathHint, "Upper Paths", "Clears only Upper Paths"},
    {"Details", "Bridges, Crossings, other Overlays",
     " Left-click to Add Details, Shift-click to remove only Details, Ctrl-Click to clear all.", "Details",
     "Clears only Details"},
    {"Walls", "Walls around the Outside of Hexes",
     " Left-click to Add Hex-side Walls, Shift-Click to remove only Walls, Ctrl-Click to clear all.", "Walls",
     "Clears only Walls"},
    {"Levels", "Change Elevation Levels", " Change hex elevations levels by right-clicking on elevation button.",
     "Elevations", "Clears only Elevation Levels to base level"},
    {"Background", "Change map background or color", " Change background graphics of choose a solid background.",
     nullptr, nullptr},
    {"Add-Ons", "Add multi-hex add-on graphics", " Add overlap graphics or add-ons to the existing map background.",
     nullptr, nullptr},
    {"Zoom", "Change Zoom or view of map", " Choose zoom method and properties.", nullptr, nullptr},
    {"Hex Info", "Examine or change specific Hex Info", " View information on all hex terrain and features.", nullptr,
     nullptr},
}};

// A graphic button is 47 pixels square with a 43-pixel picture inside, four to a row.
constexpr int GraphicButtonSide = 47;
constexpr int ButtonPictureSide = 43;
constexpr int ButtonsPerRow = 4;

// Panels of the stack below the tool buttons.
enum Page { GraphicsPage = 0, ZoomPage = 1, HexInfoPage = 2, AddOnPage = 3 };

// Turns a map value into button text; an empty result would hide the caption in
// paintButtonPictures.
QString numberText(long value)
{
    return QString::number(value);  // no leading blanks or zeros, a minus sign for negatives
}

}  // namespace

constexpr const char* MeasureTip = "Measure range and line of sight between two hexes (M)";
constexpr const char* MeasureHint =
    " Drag from hex to hex to measure range and line of sight. Escape or another tool ends measuring.";

constexpr const char* SelectTip = "Select hexes to copy, cut or fill (S)";
constexpr const char* SelectHint =
    " Drag to select hexes, Shift-drag to add, Ctrl-drag to remove; right-click for Select Same. Escape clears.";

// Select and Measure return their own texts before the table is read; any other number outside
// 0..Count-1 gives an empty tip.
QString ToolPanel::toolTip(int tool)
{
    if (tool == Tool::Select)
        return SelectTip;
    if (tool == Tool::Measure)
        return MeasureTip;
    return tool >= 0 && tool < Tool::Count ? QString::fromUtf8(Tools[std::size_t(tool)].tooltip) : QString();
}

QString ToolPanel::toolHint(int tool)
{
    if (tool == Tool::Select)
        return SelectHint;
    if (tool == Tool::Measure)
        return MeasureHint;
    return tool >= 0 && tool < Tool::Count ? QString::fromUtf8(Tools[std::size_t(tool)].hint) : QString();
}

// For example Water gives "Available Water Depths". Background and the Select and Measure tools
// give an empty title, which showPanelOf treats as "keep the current one".
QString ToolPanel::panelTitle(int tool)
{
    if (tool >= 0 && tool <= Layer::Levels)
        return "Available " + QString::fromUtf8(Tools[std::size_t(tool)].layerName);
    if (tool == Tool::AddOns)
        return "Add-On Graphics";
    if (tool == Tool::Zoom)
        return "Zoom Settings";
    if (tool == Tool::HexInfo)
        return "Hex Contents & Info";
    return {};
}

// The panel has a fixed width of 230 pixels; rows of fixed-size buttons stack under the header,
// with the tool panel stack taking all remaining height.
ToolPanel::ToolPanel(QWidget* parent) : QWidget(parent)
{
    setFixedWidth(230);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->setSpacing(3);

    auto* top = new QHBoxLayout;
    m_header = new QLabel(this);
    m_header->setObjectName("HeaderBox0");
    m_header->setFrameShape(QFrame::Panel);
    m_header->setFrameShadow(QFrame::Sunken);
    QFont bold = m_header->font();
    bold.setBold(true);
    m_header->setFont(bold);
    // The header has the room the longest standard palette's name needs; the button keeps the rest.
    m_header->setText("Intermediate Palette");
    m_header->setMinimumWidth(m_header->sizeHint().width());
    m_header->clear();
    m_refresh = new QPushButton("Refresh", this);
    m_refresh->setObjectName("RefreshButton");
    m_refresh->setToolTip("Refresh (Redraw) map for best looks");
    m_refresh->installEventFilter(this);
    // The 16 pixels of slack keep the caption from being clipped by the button's frame.
    m_refresh->setMinimumWidth(m_refresh->fontMetrics().horizontalAdvance(m_refresh->text()) + 16);
    top->setSpacing(3);
    top->addWidget(m_header, 1);
    top->addWidget(m_refresh);
    layout->addLayout(top);
    connect(m_refresh, &QPushButton::clicked, this, &ToolPanel::refreshClicked);

    m_tools = new QButtonGroup(this);
    // Exclusive, so checking one tool button in setupTool or refresh unchecks the one checked
    // before.
    m_tools->setExclusive(true);
    auto makeRow = [this, layout](std::initializer_list<int> tools) {
        auto* row = new QHBoxLayout;
        row->setSpacing(2);
        for (int tool : tools) {
            auto* button = new QToolButton(this);
            button->setText(QString::fromUtf8(Tools[std::size_t(tool)].caption));
            button->setObjectName(QString("MainBtn%1").arg(tool));
            button->setCheckable(true);
            button->setToolTip(toolTip(tool));
            button->setFixedSize(70, 46);
            QFont font = button->font();
            font.setPointSizeF(font.pointSizeF() * 0.85);
            button->setFont(font);
            // The filter turns focus on this button into the tool's hint (see eventFilter).
            button->installEventFilter(this);
            m_tools->addButton(button, tool);
            row->addWidget(button);
        }
        layout->addLayout(row);
    };
    makeRow({Tool::Background, Tool::AddOns, Tool::HexInfo});
    auto* contents = new QLabel("Hex Contents", this);
    contents->setObjectName("HeaderBox1");
    contents->setFont(bold);
    contents->setAlignment(Qt::AlignCenter);
    // Selecting and measuring work over the panel of the tool chosen before. Their buttons share
    // the heading's row so that the panel needs no more height than the smallest window gives it.
    auto* contentsRow = new QHBoxLayout;
    contentsRow->setSpacing(2);
    contentsRow->addWidget(contents, 1);
    // These two buttons join the same exclusive group, with their own widths of 52 and 60 pixels.
    for (const auto& [tool, caption] : {std::pair{Tool::Select, "Select"}, std::pair{Tool::Measure, "Measure"}}) {
        auto* button = new QToolButton(this);
        button->setText(caption);
        button->setObjectName(QString("MainBtn%1").arg(tool));
        button->setCheckable(true);
        button->setToolTip(toolTip(tool));
        QFont small = button->font();
        small.setPointSizeF(small.pointSizeF() * 0.85);
        button->setFont(small);
        button->setFixedSize(tool == Tool::Select ? 52 : 60, 22);
        button->installEventFilter(this);
        m_tools->addButton(button, tool);
        contentsRow->addWidget(button);
    }
    layout->addLayout(contentsRow);
    makeRow({Layer::Terrain, Layer::Water, Layer::NaturalPaths});
    makeRow({Layer::Features, Layer::LowerPaths, Layer::UpperPaths});
    makeRow({Layer::Details, Layer::Walls, Layer::Levels});
    // The zoom tool has no button of its own: "Zoom..." in the View menu chooses it.
    auto* zoomButton = new QToolButton(this);
    zoomButton->setCheckable(true);
    zoomButton->setToolTip(toolTip(Tool::Zoom));
    zoomButton->hide();
    m_tools->addButton(zoomButton, Tool::Zoom);
    // The hint goes out before toolClicked, so a handler that changes the hint on the tool switch
    // has the last word.
    connect(m_tools, &QButtonGroup::idClicked, this, [this](int tool) {
        emit hint(toolHint(tool));
        emit toolClicked(tool);
    });

    m_title = new QLabel(this);
    m_title->setObjectName("HeaderBox2");
    m_title->setFont(bold);
    m_title->setAlignment(Qt::AlignCenter);
    m_title->setTextFormat(Qt::PlainText);
    layout->addWidget(m_title);

    m_panels = new QStackedWidget(this);
    m_graphicArea = new QScrollArea(m_panels);
    m_graphicArea->setObjectName("ButtonFrame");
    m_graphicArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_graphicArea->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // The area's width is set in fillGraphics from the button box, so only vertical scrolling is
    // ever needed.
    m_graphicArea->verticalScrollBar()->setSingleStep(GraphicButtonSide);  // one row a click
    m_graphicArea->setWidgetResizable(false);
    m_buttonBox = new QWidget;
    m_buttonBox->setObjectName("ButtonBox");
    m_graphicArea->setWidget(m_buttonBox);
    m_graphicGroup = new QButtonGroup(this);
    m_graphicGroup->setExclusive(true);
    // After a graphic is picked, the status hint returns to the current tool's text.
    connect(m_graphicGroup, &QButtonGroup::idClicked, this, [this](int n) {
        emit graphicClicked(n);
        if (m_session)
            emit hint(toolHint(m_session->CurrentTool()));
    });
    m_zoom = new ZoomPanel(m_panels);
    m_hexInfo = new HexInfoBox(m_panels);
    m_addOns = new AddOnPanel(m_panels);
    // Inserted in Page order so that the enum values are the stack's indices in showPanelOf.
    m_panels->insertWidget(GraphicsPage, m_graphicArea);
    m_panels->insertWidget(ZoomPage, m_zoom);
    m_panels->insertWidget(HexInfoPage, m_hexInfo);
    m_panels->insertWidget(AddOnPage, m_addOns);
    layout->addWidget(m_panels, 1);
    connect(m_zoom, &ZoomPanel::hint, this, &ToolPanel::hint);
    connect(m_hexInfo, &HexInfoBox::hint, this, &ToolPanel::hint);
    connect(m_addOns, &AddOnPanel::hint, this, &ToolPanel::hint);
}

// Without these sources refresh returns at once and fillGraphics builds a single [Clear] button.
void ToolPanel::setSources(const PaletteTables& palette, const EditSession& session)
{
    m_palette = &palette;
    m_session = &session;
    m_hexInfo->setSession(session);
}

void ToolPanel::setPictures(const GraphicsStore& graphics, const MapModel& map)
{
    m_graphics = &graphics;
    m_map = &map;
    m_hexInfo->setPictures(graphics);
}

QAbstractButton* ToolPanel::toolButton(int tool) const
{
    return m_tools->button(tool);
}

// Counts only visible buttons: fillGraphics keeps buttons from larger groups but hides the extras.
int ToolPanel::graphicButtonCount() const
{
    int shown = 0;
    for (QToolButton* button : m_graphicButtons)
        shown += button->isHidden() ? 0 : 1;
    return shown;
}

QToolButton* ToolPanel::graphicButton(int n) const
{
    return n >= 0 && n < int(m_graphicButtons.size()) ? m_graphicButtons[std::size_t(n)] : nullptr;
}

QString ToolPanel::title() const
{
    return m_title->text();
}

// Installed on the tool buttons, the Refresh button and every graphic button.
bool ToolPanel::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusIn && watched == m_refresh) {
        emit hint(" Refresh/Redraw screen to update all graphics.");
    } else if (event->type() == QEvent::FocusIn) {
        if (auto* button = qobject_cast<QAbstractButton*>(watched)) {
            // A graphic button has no id in the tool group (-1), so its focus shows the current
            // tool's hint.
            const int tool = m_tools->id(button);
            if (tool >= 0)
                emit hint(toolHint(tool));
            else if (m_session)
                emit hint(toolHint(m_session->CurrentTool()));
        }
    } else if (event->type() == QEvent::MouseButtonPress) {
        auto* mouse = static_cast<QMouseEvent*>(event);
        // id() of a null pointer or of a button outside the graphic group is -1, so only graphic
        // buttons pass.
        const int n = m_graphicGroup->id(qobject_cast<QAbstractButton*>(watched));
        if (n >= 0 && mouse->button() == Qt::RightButton) {
            // Water and elevation buttons take a new depth or level value on a right click.
            emit graphicRightPressed(n);
            // Consumed, so the right click neither checks the button nor emits graphicClicked.
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

// The page stays as it is for tools with no page of their own, such as Background, Select and
// Measure.
void ToolPanel::showPanelOf(int tool)
{
    m_title->setText(panelTitle(tool).isEmpty() ? m_title->text() : panelTitle(tool));
    if (tool >= 0 && tool <= Layer::Levels)
        m_panels->setCurrentIndex(GraphicsPage);
    else if (tool == Tool::Zoom)
        m_panels->setCurrentIndex(ZoomPage);
    else if (tool == Tool::HexInfo)
        m_panels->setCurrentIndex(HexInfoPage);
    else if (tool == Tool::AddOns)
        m_panels->setCurrentIndex(AddOnPage);
}

// Checks the tool's button, updates the header and panel, rebuilds the graphics grid for a
// painting tool, then refresh re-syncs with the session.
void ToolPanel::setupTool(int tool)
{
    if (QAbstractButton* button = m_tools->button(tool))
        button->setChecked(true);
    if (m_palette)
        m_header->setText(qs(trimmed(m_palette->CurrentPalette)) + " Palette");
    showPanelOf(tool);
    if (tool >= 0 && tool <= Layer::Levels)
        fillGraphics(tool);
    refresh();
}

// Button n shows graphic n of the tool's group; button 0 is [Clear], so a group of count graphics
// needs count + 1 buttons.
void ToolPanel::fillGraphics(int tool)
{
    m_shownTool = tool;
    const int group = groupOfLayer(tool);
    const int count = m_palette ? m_palette->GroupCount[std::size_t(group)] : 0;
    m_shownCount = count;
    auto* grid = qobject_cast<QGridLayout*>(m_buttonBox->layout());
    if (!grid) {
        grid = new QGridLayout(m_buttonBox);
        grid->setContentsMargins(1, 1, 1, 1);
        grid->setSpacing(0);
    }
    // Buttons are only ever added; a smaller group hides the surplus instead of deleting them.
    while (int(m_graphicButtons.size()) <= count) {
        const int n = int(m_graphicButtons.size());
        auto* button = new QToolButton(m_buttonBox);
        button->setObjectName(QString("SubBtn%1").arg(n));
        button->setCheckable(true);
        button->setFixedSize(GraphicButtonSide, GraphicButtonSide);
        button->setIconSize(QSize(ButtonPictureSide, ButtonPictureSide));
        button->setToolButtonStyle(Qt::ToolButtonIconOnly);
        button->installEventFilter(this);
        m_graphicGroup->addButton(button, n);
        // Row-major grid: button 9 goes to row 2, column 1.
        grid->addWidget(button, n / ButtonsPerRow, n % ButtonsPerRow);
        m_graphicButtons.push_back(button);
    }
    for (int n = 0; n < int(m_graphicButtons.size()); ++n)
        m_graphicButtons[std::size_t(n)]->setVisible(n <= count);
    // Reset on each fill, since paintButtonPictures may have put a level or depth value on it for
    // another tool.
    QToolButton* clear = m_graphicButtons[0];
    clear->setToolButtonStyle(Qt::ToolButtonTextOnly);
    clear->setText("[Clear]");
    clear->setToolTip(QString::fromUtf8(Tools[std::size_t(tool)].clearTip));
    QFont small = clear->font();
    small.setPointSizeF(7.5);
    small.setBold(true);
    clear->setFont(small);
    // Rows for count + 1 buttons: count 10 gives 11 buttons, 10/4 + 1 = 3 rows, a box of 190 by
    // 143 pixels.
    const int rows = count / ButtonsPerRow + 1;
    m_buttonBox->setFixedSize(ButtonsPerRow * GraphicButtonSide + 2, rows * GraphicButtonSide + 2);
    m_graphicArea->setFixedWidth(m_buttonBox->width() + m_graphicArea->verticalScrollBar()->sizeHint().width() + 4);
    // A new group starts scrolled to its first row.
    m_graphicArea->verticalScrollBar()->setValue(0);
    paintButtonPictures();
}

// Draws pictures, captions and tooltips for buttons 1..m_shownCount, and the value of the [Clear]
// button for Levels and Water.
void ToolPanel::paintButtonPictures()
{
    if (!m_palette || m_shownTool < 0 || m_shownTool > Layer::Levels)
        return;
    const int tool = m_shownTool;
    const int group = groupOfLayer(tool);
    // Path groups keep 24 holders per path type, so path n starts at holder (n - 1) * 24 + 1: path
    // 3 uses holder 49.
    const bool path = isPathGroup(group);
    if (m_graphics) {
        // The button pictures are decoded together, on every core, before they are painted.
        std::vector<int> holders;
        for (int n = 1; n <= m_shownCount && n < int(m_graphicButtons.size()); ++n)
            holders.push_back(path ? (n - 1) * 24 + 1 : n);
        // Every holder the loop below will read is passed in one call.
        m_graphics->prefetchHolders(group, holders);
    }
    for (int n = 1; n <= m_shownCount && n < int(m_graphicButtons.size()); ++n) {
        QToolButton* button = m_graphicButtons[std::size_t(n)];
        // The source picture is scaled into the 43-pixel square; an absent picture leaves it
        // transparent.
        QImage picture(ButtonPictureSide, ButtonPictureSide, QImage::Format_ARGB32_Premultiplied);
        picture.fill(Qt::transparent);
        QPainter painter(&picture);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        // A path type shows its first configuration.
        const QImage* source = m_graphics ? m_graphics->picture(group, path ? (n - 1) * 24 + 1 : n) : nullptr;
        if (source && !source->isNull())
            painter.drawImage(picture.rect(), *source);
        QString caption;
        QString tip;
        // Levels and Water buttons show the map's value for that slot as a caption; both tooltips
        // read "Level ".
        if (tool == Layer::Levels && m_map) {
            caption = numberText(m_map->LevelValue[n]);
            tip = "Level " + caption;
        } else if (tool == Layer::Water && m_map) {
            caption = numberText(m_map->WaterDepth[n]);
            tip = "Level " + caption;
        } else {
            // Other layers show no caption; the tip is the graphic's or path's description without
            // trailing blanks.
            tip = qs(
                trimmedRight(path ? m_palette->path(group, n).Description : m_palette->graphic(group, n).Description));
        }
        if (!caption.isEmpty()) {
            QFont font = button->font();
            font.setBold(true);
            font.setPointSizeF(9);
            painter.setFont(font);
            // White text first, then black text one pixel down and right over it, so the number
            // stands out on light or dark pictures.
            painter.setPen(QPen(Qt::white, 3));
            painter.drawText(picture.rect(), Qt::AlignCenter, caption);
            painter.setPen(Qt::black);
            painter.drawText(picture.rect().adjusted(1, 1, 1, 1), Qt::AlignCenter, caption);
        }
        painter.end();
        button->setIcon(QIcon(QPixmap::fromImage(picture)));
        button->setToolTip(tip);
    }
    // The [Clear] button of the elevation and water tools is the base level (depth) 0 until the
    // user gives it another value with a right click; then it shows that value as the others do.
    if ((tool == Layer::Levels || tool == Layer::Water) && m_map && !m_graphicButtons.empty()) {
        QToolButton* clear = m_graphicButtons[0];
        // Slot 0 of the map's value tables belongs to the [Clear] button; only the Levels tooltip
        // follows the value, the Water one keeps its clear tip.
        const long value = tool == Layer::Levels ? m_map->LevelValue[0] : m_map->WaterDepth[0];
        clear->setText(value != 0 ? numberText(value) : QString("[Clear]"));
        if (tool == Layer::Levels)
            clear->setToolTip(value != 0 ? "Level " + numberText(value)
                                         : QString::fromUtf8(Tools[std::size_t(tool)].clearTip));
    }
}

// Brings the buttons in line with the session; it may rebuild or repaint the grid, then it
// refreshes the hex info box.
void ToolPanel::refresh()
{
    if (!m_session)
        return;
    // The session's selected tool button may differ from CurrentTool, for example while Select or
    // Measure works over an earlier painting tool.
    if (QAbstractButton* b = m_tools->button(m_session->selectedToolButton()))
        b->setChecked(true);
    const int tool = m_session->CurrentTool();
    // The grid is rebuilt only when the tool or its group's size changed since the last fill;
    // otherwise the buttons are kept.
    if (tool <= Layer::Levels && m_palette &&
        (tool != m_shownTool || m_palette->GroupCount[std::size_t(groupOfLayer(tool))] != m_shownCount))
        fillGraphics(tool);
    else if (tool == Layer::Levels || tool == Layer::Water)
        paintButtonPictures();  // a right click may have given a button a new value
    const int selected = m_session->SelectedGraphic();
    if (tool <= Layer::Levels) {
        // The selected graphic is checked if a button has that id; otherwise any checked button is
        // cleared.
        if (QAbstractButton* button = m_graphicGroup->button(selected))
            button->setChecked(true);
        else if (QAbstractButton* checked = m_graphicGroup->checkedButton()) {
            // An exclusive group will not let its checked button be unchecked, so exclusivity is
            // lifted for that one step.
            m_graphicGroup->setExclusive(false);
            checked->setChecked(false);
            m_graphicGroup->setExclusive(true);
        }
    }
    m_hexInfo->refresh();
}

}  // namespace tavelin

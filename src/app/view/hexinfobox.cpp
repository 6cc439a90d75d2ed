/*
 * Builds the hex info panel's controls, turns the user's actions on them into the class's signals,
 * and copies the edit session's hex info state into them in refresh(). refresh() shows nothing
 * until setSession has been called, and the chosen graphic's icon needs setPictures as well. Each
 * write in refresh() runs under a signal blocker, so only the user's own changes reach the
 * signals. Every control passed to watch() sends its hint text through hint() when it takes focus.
 */
#include "app/view/hexinfobox.h"

#include "app/common/qtconvert.h"
#include "editing/editsession.h"
#include "editing/hexinfo.h"
#include "model/palettetables.h"
#include "palette/graphicsstore.h"

#include <QComboBox>
#include <QEvent>
#include <QFormLayout>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QSignalBlocker>
#include <QToolButton>
#include <QVBoxLayout>

namespace tavelin {

namespace {

// Captions of the nine layers, indexed by the session's chosen layer. refresh() shows a caption
// only for a layer from 0 to 8, so this list and that bound must change together.
const char* const LayerCaptions[] = {"Terrain",     "Water",   "Rivers", "Features", "Lower Paths",
                                     "Upper Paths", "Details", "Walls",  "Levels"};

}  // namespace

// Fills the box with CFListSize entries from cfListEntry. Signals are blocked, so the clearing and
// adding emit nothing, and no entry is current until a caller sets one.
void fillCFList(QComboBox& box)
{
    const QSignalBlocker blocker(box);
    box.clear();
    for (int i = 0; i < CFListSize; ++i)
        box.addItem(qs(cfListEntry(i)));
    box.setCurrentIndex(-1);
}

HexInfoBox::HexInfoBox(QWidget* parent) : QWidget(parent)
{
    setObjectName("HexInfoFrame");
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    auto* form = new QFormLayout;
    m_location = new QLabel(this);
    m_location->setObjectName("HexLoc");
    form->addRow("Hex Number:", m_location);
    layout->addLayout(form);
    layout->addWidget(new QLabel("Graphics in hex:", this));
    m_list = new QListWidget(this);
    m_list->setObjectName("HexList");
    m_list->setMaximumHeight(170);
    layout->addWidget(m_list);

    auto* grid = new QGridLayout;
    grid->addWidget(new QLabel("Change CF:", this), 0, 0);
    m_cf = new QComboBox(this);
    m_cf->setObjectName("HexCF");
    m_cf->setToolTip("CF of this hex's graphic");
    fillCFList(*m_cf);
    grid->addWidget(m_cf, 0, 1);
    m_heightLabel = new QLabel("Change Height:", this);
    grid->addWidget(m_heightLabel, 1, 0);
    m_height = new QLineEdit(this);
    m_height->setObjectName("HexHgt");
    grid->addWidget(m_height, 1, 1);
    layout->addLayout(grid);

    auto* buttons = new QHBoxLayout;
    m_examine = new QToolButton(this);
    m_examine->setObjectName("HexInfoButton0");
    m_examine->setText("Examine");
    m_examine->setToolTip("Examine or change specific Hex Info");
    m_examine->setCheckable(true);
    m_paint = new QToolButton(this);
    m_paint->setObjectName("HexInfoButton2");
    m_paint->setText("Paint");
    m_paint->setToolTip("Paint using selected graphic");
    m_paint->setCheckable(true);
    buttons->addWidget(m_examine);
    buttons->addWidget(m_paint);
    layout->addLayout(buttons);
    m_paintLabel = new QLabel(this);
    layout->addWidget(m_paintLabel);
    auto* chosen = new QHBoxLayout;
    m_withMain = new QToolButton(this);
    m_withMain->setObjectName("PrintWithMain");
    m_withMain->setToolTip("Selected graphic's group");
    m_withMain->setFixedSize(69, 46);
    m_withSub = new QToolButton(this);
    m_withSub->setObjectName("PrintWithSub");
    m_withSub->setToolTip("Click the Paint button to paint with this graphic");
    m_withSub->setFixedSize(47, 47);
    m_withSub->setIconSize(QSize(43, 43));
    chosen->addWidget(m_withMain);
    chosen->addWidget(m_withSub);
    chosen->addStretch(1);
    layout->addLayout(chosen);
    layout->addStretch(1);

    connect(m_list, &QListWidget::currentRowChanged, this, [this](int row) { emit lineClicked(row); });
    // activated fires only for the user's choice, not for setCurrentIndex in refresh(), so
    // cfClicked reports choices alone. editingFinished fires on Return or when the field loses
    // focus.
    connect(m_cf, &QComboBox::activated, this, &HexInfoBox::cfClicked);
    connect(m_height, &QLineEdit::editingFinished, this, [this] { emit heightCommitted(m_height->text()); });
    // Examine reports 0 and Paint reports 2, the same numbers as in their object names.
    connect(m_examine, &QToolButton::clicked, this, [this] { emit infoButtonClicked(0); });
    connect(m_paint, &QToolButton::clicked, this, [this] { emit infoButtonClicked(2); });
    connect(m_withMain, &QToolButton::clicked, this, &HexInfoBox::printWithMainClicked);
    connect(m_withSub, &QToolButton::clicked, this, &HexInfoBox::printWithSubClicked);

    watch(m_list, " Choose graphic in selected hex to view information for, and/or change CF/Height.");
    watch(m_cf, " Change Construction Factor (CF) for this graphic in this hex only.");
    watch(m_height, " Change Height for this graphic in this hex only.");
    watch(m_examine, " Indentify information in hexes.");
    watch(m_paint, " Paint with selected graphic.");
    watch(m_withMain, " Go to selected group.");
    watch(m_withSub, " Paint with this graphic.");
}

// Keeps the hint text on the control itself, so one event filter serves every watched control.
void HexInfoBox::watch(QWidget* control, const char* hintText)
{
    control->setProperty("hint", QString::fromUtf8(hintText));
    control->installEventFilter(this);
}

// Emits the watched control's hint when it gains focus. The base call lets every event go on to
// the control, so focus and input still reach it.
bool HexInfoBox::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusIn)
        emit hint(watched->property("hint").toString());
    return QWidget::eventFilter(watched, event);
}

void HexInfoBox::setSession(const EditSession& session)
{
    m_session = &session;
}

void HexInfoBox::setPictures(const GraphicsStore& graphics)
{
    m_graphics = &graphics;
}

QString HexInfoBox::location() const
{
    return m_location->text();
}

void HexInfoBox::refresh()
{
    // Before setSession there is no state to show, and the panel keeps what it already has.
    if (!m_session)
        return;
    const HexInfoPanel& panel = m_session->hexInfo();
    m_location->setText(qs(panel.HexLoc));
    {
        const QSignalBlocker blocker(m_list);
        QStringList lines;
        for (const std::string& line : panel.HexList)
            lines << qs(line);
        QStringList shown;
        for (int i = 0; i < m_list->count(); ++i)
            shown << m_list->item(i)->text();
        // The list is rebuilt only when its text changed, so a refresh with the same contents
        // keeps its scroll position. setCurrentRow runs under the blocker and does not emit
        // lineClicked.
        if (lines != shown) {
            m_list->clear();
            m_list->addItems(lines);
        }
        m_list->setCurrentRow(panel.selectedLine);
    }
    {
        const QSignalBlocker blocker(m_cf);
        // An index of -1 leaves no CF shown, as fillCFList does.
        m_cf->setCurrentIndex(panel.HexCF);
        m_cf->setEnabled(panel.HexCFEnabled);
    }
    {
        const QSignalBlocker blocker(m_height);
        // Text the user is typing is not overwritten while the field has focus. If the session
        // disables the field, its value replaces the text anyway.
        if (!m_height->hasFocus() || !panel.HexHgtEnabled)
            m_height->setText(qs(panel.HexHgt));
        m_height->setEnabled(panel.HexHgtEnabled);
    }
    m_heightLabel->setText(qs(panel.HexHgtLabel));
    m_paintLabel->setText(qs(panel.PaintLabel));
    QFont font = m_paintLabel->font();
    font.setBold(panel.paintLabelBold);
    m_paintLabel->setFont(font);
    m_examine->setChecked(!panel.paintMode);
    m_paint->setChecked(panel.paintMode);
    m_paint->setEnabled(panel.paintButtonEnabled);

    // The layer caption and picture show only when the session shows pictures and the layer is one
    // of the nine captioned ones.
    const bool chosen = panel.picturesShown && panel.chosenLayer >= 0 && panel.chosenLayer < 9;
    m_withMain->setText(chosen ? LayerCaptions[panel.chosenLayer] : QString());
    QIcon icon;
    if (chosen && m_graphics) {
        const int group = groupOfLayer(panel.chosenLayer);
        // For path groups the slot is (graphic - 1) * 24 + 1, so graphic 3 reads slot 49. Other
        // groups read slot 3 for graphic 3.
        const int slot = isPathGroup(group) ? (panel.chosenGraphic - 1) * 24 + 1 : panel.chosenGraphic;
        // A missing or null picture leaves the icon empty. A found picture is stretched to 43 x
        // 43, the icon size set for this button.
        if (const QImage* picture = m_graphics->picture(group, slot); picture && !picture->isNull())
            icon = QIcon(QPixmap::fromImage(picture->scaled(43, 43, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)));
    }
    // An empty icon clears the previous graphic's picture from the button.
    m_withSub->setIcon(icon);
}

}  // namespace tavelin

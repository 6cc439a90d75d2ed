/*
 * Builds the side box that shows the current layer tool's selected graphic: a preview over the
 * map's background, four mirror/flip variant buttons, the variant policy and Fill, the graphic's
 * text data and the temporary CF and height editors. setSession and setSources keep only pointers
 * to objects the caller owns, then call refresh. refresh reads everything from the EditSession and
 * redraws; the box itself only emits signals for the user's choices. drawPreview composes the
 * graphic at full size, adds the outline, lays it over backgroundSquare and scales the result down
 * for the preview and for each variant icon.
 */
#include "app/view/graphicbox.h"

#include "app/view/hexinfobox.h"
#include "app/common/qtconvert.h"
#include "editing/editsession.h"
#include "editing/region.h"
#include "model/mapmodel.h"
#include "model/palettetables.h"
#include "palette/graphicsstore.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QToolButton>
#include <QVBoxLayout>

namespace tavelin {

namespace {

constexpr int PictureSide = 287;  // a hex graphic at full resolution
// Side of the preview label; the 287-pixel picture is scaled into it, less its 2-pixel frame.
constexpr int PreviewSide = 180;
// Icon side of each variant button; the button is 4 pixels larger to leave room around the icon.
constexpr int VariantSide = 40;
constexpr int BoxWidth = 210;

QImage variantOf(const QImage& picture, int variant)
{
    // Bit 0 mirrors horizontally and bit 1 flips vertically: 0 none, 1 mirrored, 2 flipped, 3
    // both, the same order as the variant buttons.
    return picture.mirrored((variant & 1) != 0, (variant & 2) != 0);
}

QLabel* dataLabel(QWidget* parent)
{
    auto* label = new QLabel(parent);
    label->setWordWrap(true);
    // Plain text, so data strings are always shown as written and never read as rich text.
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    return label;
}

}  // namespace

GraphicBox::GraphicBox(QWidget* parent) : QWidget(parent)
{
    setObjectName("GraphicBox");
    setMinimumWidth(BoxWidth);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    // The contents stand in a column of the box's own width, centred when the box is wider.
    auto* outer = new QHBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* column = new QWidget(this);
    column->setFixedWidth(BoxWidth);
    outer->addStretch(1);
    outer->addWidget(column);
    outer->addStretch(1);
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->setSpacing(3);
    m_description = dataLabel(this);
    m_description->setObjectName("lblHexDescript");
    QFont bold = m_description->font();
    bold.setBold(true);
    m_description->setFont(bold);
    layout->addWidget(m_description);

    m_picture = new QLabel(this);
    m_picture->setObjectName("PreviewPic");
    m_picture->setFixedSize(PreviewSide, PreviewSide);
    m_picture->setFrameShape(QFrame::Box);
    layout->addWidget(m_picture, 0, Qt::AlignHCenter);
    auto* options = new QHBoxLayout;
    const char* captions[] = {"Background", "Hex Outline"};
    for (int i = 0; i < 2; ++i) {
        m_options[std::size_t(i)] = new QCheckBox(captions[i], this);
        m_options[std::size_t(i)]->setObjectName(QString("GraphicOptions%1").arg(i));
        // Both options start checked; a click only redraws the box and sends no signal out of it.
        m_options[std::size_t(i)]->setChecked(true);
        options->addWidget(m_options[std::size_t(i)]);
        connect(m_options[std::size_t(i)], &QCheckBox::clicked, this, [this] { refresh(); });
    }
    watch(m_options[0], " Show current background around hex graphic.");
    watch(m_options[1], " Draw hex outline around hex graphic.");
    layout->addLayout(options);

    m_flipFrame = new QWidget(this);
    m_flipFrame->setObjectName("FlipFrame");
    auto* flip = new QGridLayout(m_flipFrame);
    flip->setContentsMargins(0, 0, 0, 0);
    flip->setSpacing(2);
    m_variantGroup = new QButtonGroup(this);
    const char* tags[] = {"None:", "Mirrored", "Flipped:", "Both:"};
    for (int i = 0; i < 4; ++i) {
        auto* button = new QToolButton(m_flipFrame);
        button->setObjectName(QString("FlipBtn%1").arg(i));
        button->setAccessibleName(tags[i]);
        button->setCheckable(true);
        button->setFixedSize(VariantSide + 4, VariantSide + 4);
        button->setIconSize(QSize(VariantSide, VariantSide));
        // The button id equals the variant number, so idClicked passes it straight to
        // variantClicked, and refresh finds the button by CurrentVariant().
        m_variantGroup->addButton(button, i);
        m_variants[std::size_t(i)] = button;
        flip->addWidget(button, 0, i);
        watch(button, " Choose graphic desired when mirrored and flipped graphics are available.");
    }
    connect(m_variantGroup, &QButtonGroup::idClicked, this, &GraphicBox::variantClicked);
    m_policies = new QButtonGroup(this);
    const char* policies[] = {"Manual", "Random", "Sequential"};
    const char* policyHints[] = {" Manually choose which graphics to place next.",
                                 " Randomly choose which graphics to place next.",
                                 " Choose the next grahpics to place in order sequentially."};
    auto* policyRow = new QVBoxLayout;
    policyRow->setSpacing(0);
    for (int i = 0; i < 3; ++i) {
        auto* option = new QRadioButton(policies[i], m_flipFrame);
        option->setObjectName(QString("FlipOption%1").arg(i));
        // Ids 0 to 2 are what VariantPolicy() is matched against when refresh checks a radio
        // button.
        m_policies->addButton(option, i);
        policyRow->addWidget(option);
        watch(option, policyHints[i]);
    }
    // Fill goes with the policies: the policy still chooses each filled hex's variant.
    m_fill = new QCheckBox("Fill", m_flipFrame);
    m_fill->setObjectName("FillOption");
    policyRow->addWidget(m_fill);
    watch(m_fill, " Fill: a click fills the connected hexes of the clicked graphic (Shift+F fills under the pointer).");
    // The policy column spans all four variant-button columns on the row below them.
    flip->addLayout(policyRow, 1, 0, 1, 4);
    connect(m_policies, &QButtonGroup::idClicked, this, &GraphicBox::policyClicked);
    connect(m_fill, &QCheckBox::clicked, this, &GraphicBox::fillModeChosen);
    layout->addWidget(m_flipFrame);

    auto caption = [this, layout](const char* text) {
        auto* label = new QLabel(text, this);
        QFont font = label->font();
        // Section captions are italic, at 90% of the default point size.
        font.setPointSizeF(font.pointSizeF() * 0.9);
        font.setItalic(true);
        label->setFont(font);
        layout->addWidget(label);
    };
    caption("Hex Text:");
    m_hexText = dataLabel(this);
    m_hexText->setObjectName("lblHexText");
    layout->addWidget(m_hexText);
    caption("Mvmt Mod, To-Hit Mod, Height:");
    m_movement = dataLabel(this);
    m_movement->setObjectName("lblMovement");
    layout->addWidget(m_movement);
    caption("Game Rules");
    m_rules = dataLabel(this);
    m_rules->setObjectName("lblGameRules");
    // Stretch 1 gives the game rules all the spare height.
    layout->addWidget(m_rules, 1);

    auto* heading = new QLabel("Change for selected graphic type:", this);
    heading->setWordWrap(true);
    layout->addWidget(heading);
    auto* change = new QGridLayout;
    change->addWidget(new QLabel("CF:", this), 0, 0);
    m_cf = new QComboBox(this);
    m_cf->setObjectName("CFcombo");
    m_cf->setToolTip("Temporarily change CF of this graphic type");
    fillCFList(*m_cf);
    change->addWidget(m_cf, 0, 1);
    m_heightCaption = new QLabel("Height:", this);
    change->addWidget(m_heightCaption, 1, 0);
    m_height = new QLineEdit(this);
    m_height->setObjectName("HgtCombo");
    change->addWidget(m_height, 1, 1);
    layout->addLayout(change);
    watch(m_cf, " Change Construction Factor (CF) for this graphic, until it is no longer selected.");
    watch(m_height, " Change Height for this graphic, until it is no longer selecte.");
    // activated fires only on a user choice and carries index + 1, so the first entry is reported
    // as 1.
    connect(m_cf, &QComboBox::activated, this, [this](int index) { emit cfChosen(index + 1); });
    // textEdited fires only on typing, so the setText calls in refresh never report a height.
    connect(m_height, &QLineEdit::textEdited, this, &GraphicBox::heightEntered);
}

void GraphicBox::watch(QWidget* control, const char* hintText)
{
    // The hint lives on the control itself as a dynamic property, and eventFilter reads it back.
    control->setProperty("hint", QString::fromUtf8(hintText));
    control->installEventFilter(this);
}

bool GraphicBox::eventFilter(QObject* watched, QEvent* event)
{
    // Any focus-in emits the hint, whatever the reason for the focus change.
    if (event->type() == QEvent::FocusIn)
        emit hint(watched->property("hint").toString());
    return QWidget::eventFilter(watched, event);
}

void GraphicBox::setSession(const EditSession& session)
{
    // Only a pointer is kept, so the session must outlive the box.
    m_session = &session;
    refresh();
}

void GraphicBox::setSources(const MapModel& map, const PaletteTables& palette, const GraphicsStore& graphics)
{
    m_map = &map;
    m_palette = &palette;
    m_graphics = &graphics;
    refresh();
}

QSize GraphicBox::sizeHint() const
{
    // The width stays at BoxWidth, while the height comes from the layout.
    return {BoxWidth, QWidget::sizeHint().height()};
}

QString GraphicBox::description() const
{
    return m_description->text();
}

QImage GraphicBox::backgroundSquare() const
{
    QImage square(PictureSide, PictureSide, QImage::Format_ARGB32_Premultiplied);
    square.fill(Qt::white);
    // With the Background option off or no map set, the square stays plain white.
    if (!m_options[0]->isChecked() || !m_map)
        return square;
    const MapProperties& p = m_map->Properties;
    // With no graphics store there is no background picture, and the map colour is used instead.
    const QImage* back = m_graphics ? &m_graphics->background() : nullptr;
    if (p.UseBackground && back && !back->isNull()) {
        // The background at full-resolution size, tiled from the corner.
        QPainter painter(&square);
        // Tiles start at 0,0, and the square's edge cuts off the last ones: a 100-pixel tile is
        // drawn at 0, 100 and 200 to cover all 287 pixels. isNull rules out a zero-sized tile.
        for (int y = 0; y < PictureSide; y += back->height())
            for (int x = 0; x < PictureSide; x += back->width())
                painter.drawImage(x, y, *back);
    } else {
        square.fill(colorOf(std::int32_t(p.MapColor)));
    }
    return square;
}

void GraphicBox::showPicture(const QImage& square)
{
    // The full-size square is kept before it is scaled.
    m_preview = square;
    if (square.isNull()) {
        m_picture->clear();
        return;
    }
    // Scaled to 178x178 to fit inside the label's frame.
    m_picture->setPixmap(QPixmap::fromImage(
        square.scaled(m_picture->size() - QSize(2, 2), Qt::IgnoreAspectRatio, Qt::SmoothTransformation)));
}

void GraphicBox::drawPreview()
{
    m_preview = QImage();
    const int tool = m_session->CurrentTool();
    const int n = m_session->SelectedGraphic();
    // Only layer tools up to Layer::Levels with a graphic number of 1 or more get a preview;
    // otherwise the preview and every variant icon are emptied.
    if (!m_graphics || tool < 0 || tool > Layer::Levels || n <= 0) {
        m_picture->clear();
        for (QToolButton* button : m_variants)
            button->setIcon(QIcon());
        return;
    }
    const int group = groupOfLayer(tool);
    const bool path = isPathGroup(group);
    QImage graphic(PictureSide, PictureSide, QImage::Format_ARGB32_Premultiplied);
    graphic.fill(Qt::transparent);
    {
        QPainter painter(&graphic);
        // A path type is previewed by its straight north-south segment.
        if (const QImage* source = m_graphics->picture(group, path ? n * 24 - 9 : n); source && !source->isNull())
            painter.drawImage(graphic.rect(), *source);
        if (m_options[1]->isChecked()) {
            painter.setRenderHint(QPainter::Antialiasing);
            painter.setPen(QPen(Qt::black, 3));
            // The six hex corners in full-size picture coordinates, drawn with a 3-pixel pen.
            const QPointF corners[] = {{80, 32}, {208, 32}, {272, 143}, {208, 254}, {80, 254}, {16, 143}};
            painter.drawPolygon(corners, 6);
        }
    }
    const QImage background = backgroundSquare();
    // Copies the background and draws a 287-pixel picture over it at 0,0.
    auto over = [&background](const QImage& picture) {
        QImage square = background;
        QPainter painter(&square);
        painter.drawImage(0, 0, picture);
        return square;
    };
    // Paths are never mirrored; any other graphic shows the session's current variant.
    m_preview = over(path ? graphic : variantOf(graphic, m_session->CurrentVariant()));
    m_picture->setPixmap(QPixmap::fromImage(
        m_preview.scaled(m_picture->size() - QSize(2, 2), Qt::IgnoreAspectRatio, Qt::SmoothTransformation)));
    // Icons are drawn for all four variants, even for paths; refresh hides those the session does
    // not offer.
    for (int i = 0; i < 4; ++i)
        m_variants[std::size_t(i)]->setIcon(QIcon(QPixmap::fromImage(
            over(variantOf(graphic, i))
                .scaled(VariantSide, VariantSide, Qt::IgnoreAspectRatio, Qt::SmoothTransformation))));
}

void GraphicBox::refresh()
{
    if (!m_session)
        return;
    // drawPreview runs before the checks below, and it clears the preview itself for tools without
    // one.
    drawPreview();
    const int tool = m_session->CurrentTool();
    // The variant frame shows for the layer tools and for the zoom tool.
    m_flipFrame->setVisible(tool <= Layer::Levels || tool == Tool::Zoom);
    for (int i = 0; i < 4; ++i)
        m_variants[std::size_t(i)]->setVisible(m_session->flipButtonVisible(i));
    // A variant or policy number with no button leaves the checks as they were.
    if (QAbstractButton* variant = m_variantGroup->button(m_session->CurrentVariant()))
        variant->setChecked(true);
    if (QAbstractButton* policy = m_policies->button(m_session->VariantPolicy()))
        policy->setChecked(true);
    m_fill->setChecked(m_session->fillMode());
    // Fill follows the session's state for every tool, but only a layer that isFillLayer accepts
    // lets the user change it.
    m_fill->setEnabled(isFillLayer(tool));

    const std::optional<GraphicData>& data = m_session->graphicData();
    // Both editors are blocked while refresh writes to them, so nothing is reported back.
    const QSignalBlocker cf(m_cf), height(m_height);
    // No graphic data, or a tool above the layers: all the texts are cleared and both editors are
    // emptied and disabled.
    if (!data || tool > Layer::Levels) {
        for (QLabel* label : {m_description, m_hexText, m_movement, m_rules})
            label->clear();
        // -1 shows no CF at all.
        m_cf->setCurrentIndex(-1);
        m_cf->setEnabled(false);
        m_height->clear();
        m_height->setEnabled(false);
        return;
    }
    m_description->setText(qs(data->description));
    m_hexText->setText(qs(data->hexText));
    m_movement->setText(qs(data->movement));
    m_rules->setText(qs(data->gameRules));
    m_cf->setCurrentIndex(m_session->temporaryCFIndex());
    m_cf->setEnabled(data->cfEnabled);
    // The height text is never overwritten while the user is typing in the box.
    if (!m_height->hasFocus())
        m_height->setText(qs(m_session->temporaryHeightText()));
    m_height->setEnabled(data->heightEnabled);
    m_heightCaption->setText(qs(data->heightCaption));
}

}  // namespace tavelin

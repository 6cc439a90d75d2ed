/*
 * Edits a map's properties, plus some program-wide ones, in four tabs with a full-size sample hex
 * beside them. The tab builders create the widgets. Values not read straight off a widget (line
 * type, marker type, text types, colours) are kept in members updated by their button groups and
 * colour boxes. load fills everything while m_loading is set, and values reads it all back into a
 * MapProperties and a ProgramWideProperties. ShowImage runs values over a copy of the original
 * properties and draws the sample, so each change ends in a fresh preview; SetMapPropValues gives
 * the caller the same values after OK.
 */
#include "app/dialogs/mappropertiesdialog.h"

#include "app/common/dialoghints.h"
#include "app/common/prompts.h"
#include "app/common/qtconvert.h"
#include "model/numbers.h"
#include "render/samplehex.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStatusBar>
#include <QTabWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <cstdlib>

namespace tavelin {

namespace {

// The size list of every text style; the item index is the style's size code.
const QStringList FontSizes{"5", "6", "7", "8", "10", "11", "12", "15", "18"};

// Exactly four characters, each compared as an ASCII digit. "0101" passes; "101" and "01a1" do
// not.
bool isFourDigits(const QString& text)
{
    if (text.size() != 4)
        return false;
    for (const QChar c : text)
        if (c < '0' || c > '9')
            return false;
    return true;
}

// A sample line of a line type, drawn as the renderer draws hex sides.
QPixmap lineSample(int lineType)
{
    // A 60x5 transparent strip. The line runs along y=2, the middle row, in black with width 1.
    QImage canvas(60, 5, QImage::Format_ARGB32_Premultiplied);
    canvas.fill(Qt::transparent);
    drawHexLinePath(canvas, {{0, 2}, {60, 2}}, lineType, 1, Qt::black);
    return QPixmap::fromImage(canvas);
}

}  // namespace

MapPropertiesDialog::MapPropertiesDialog(const MapProperties& properties, const ProgramWideProperties& wide,
                                         const QImage* background, Prompts& prompts, QWidget* parent)
    : QDialog(parent), m_prompts(prompts), m_original(properties), m_background(background)
{
    setWindowTitle("Map Properties");
    // Created before the tabs, because every tab builder registers its hints and number boxes with
    // it.
    m_hints = new DialogHints(*this);
    // Number boxes are checked when focus leaves them. The hex number must be XXYY, and the base
    // elevation is rewritten as a number.
    connect(m_hints, &DialogHints::numberBoxLeft, this, [this](QLineEdit* box) {
        if (box == m_hexNumber)
            leaveHexNumber();
        else if (box == m_baseElevation)
            leaveBaseElevation();
    });
    // The tabs are built before load, which needs every widget they create.
    m_tabs = new QTabWidget(this);
    m_tabs->addTab(hexLinesTab(), "Hex Lines");
    m_tabs->addTab(levelsTab(), "Level Graphics");
    m_tabs->addTab(titleTab(), "Title/Credits/Description");
    m_tabs->addTab(textTab(), "Text in Hexes");

    auto* previewFrame = new QGroupBox(" Full Size Hex Preview:", this);
    m_preview = new QLabel(previewFrame);
    m_preview->setObjectName("PreviewPic");
    m_preview->setFixedSize(SampleHexSide, SampleHexSide);
    m_hideBackground = new QCheckBox("Hide Background", previewFrame);
    m_hideBackground->setObjectName("ViewEmptyCheck");
    m_hints->add(m_hideBackground, " View an Empty hex, rather than one with graphics in it.");
    // Toggling the box redraws the sample with or without the background image.
    connect(m_hideBackground, &QCheckBox::clicked, this, &MapPropertiesDialog::ShowImage);
    auto* previewLayout = new QVBoxLayout(previewFrame);
    previewLayout->addWidget(m_preview);
    previewLayout->addWidget(m_hideBackground);
    auto* note = new QLabel("All map properties are saved with each saved map, and restored when map is loaded. To "
                            "make the current settings the Default for new maps, click Set as Default in the lower "
                            "left corner.",
                            this);
    note->setWordWrap(true);
    note->setMaximumWidth(SampleHexSide + 20);
    auto* right = new QVBoxLayout;
    right->addWidget(previewFrame);
    right->addWidget(note);
    right->addStretch(1);

    auto* setDefault = new QPushButton("Set as Default", this);
    setDefault->setObjectName("DefaultButton");
    const ButtonRow buttons = confirmButtons(*this, "OK", setDefault);
    m_hints->add(setDefault, " Save general map settings and Palette as the Default for next time.");
    m_hints->add(buttons.ok, " Make changes selected for current map and exit this screen.");
    m_hints->add(buttons.cancel, " Exit this screen without making changes.");
    // Set as Default only emits a signal; the dialog stays open.
    connect(setDefault, &QPushButton::clicked, this, &MapPropertiesDialog::defaultsRequested);
    connect(buttons.ok, &QPushButton::clicked, this, &QDialog::accept);

    auto* top = new QHBoxLayout;
    top->addWidget(m_tabs, 1);
    top->addLayout(right);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top, 1);
    layout->addLayout(buttons.layout);
    layout->addWidget(m_hints->statusBar());

    // load runs last, once every widget and button group exists.
    load(properties, wide);
}

QString MapPropertiesDialog::infoText() const
{
    return m_hints->infoText();
}

// Every drop list redraws the sample on a user choice. activated fires only for user choices, and
// the m_loading check keeps load from redrawing part-way through.
QComboBox* MapPropertiesDialog::dropList(const QString& name, const QStringList& items)
{
    auto* drop = new QComboBox(this);
    drop->setObjectName(name);
    drop->addItems(items);
    connect(drop, &QComboBox::activated, this, [this] {
        if (!m_loading)
            ShowImage();
    });
    return drop;
}

// The colour shows as a 40x14 swatch icon on the button.
void MapPropertiesDialog::paintColourBox(QPushButton* box, QColor colour)
{
    QPixmap swatch(40, 14);
    swatch.fill(colour);
    box->setIcon(QIcon(swatch));
    box->setIconSize(swatch.size());
}

QPushButton* MapPropertiesDialog::colourBox(const QString& name, QColor* colour)
{
    auto* box = new QPushButton(this);
    box->setObjectName(name);
    // The pointer is to a member of this dialog, so the lambda writes the chosen colour straight
    // into it.
    connect(box, &QPushButton::clicked, this, [this, box, colour] { chooseColour(box, colour); });
    return box;
}

// Cancelling leaves the colour. A chosen one is stored, painted on the box and previewed.
void MapPropertiesDialog::chooseColour(QPushButton* box, QColor* colour)
{
    QColor chosen = *colour;
    if (!m_prompts.chooseColor(chosen, "Select Color"))
        return;
    *colour = chosen;
    paintColourBox(box, chosen);
    ShowImage();
}

QWidget* MapPropertiesDialog::hexLinesTab()
{
    auto* page = new QWidget(this);
    auto* lines = new QGroupBox(" Hex Outline Line Type and Color:", page);
    auto* grid = new QGridLayout(lines);
    m_lineTypes = new QButtonGroup(this);
    // Each button's id is the stored line type code, so "Don't Show Lines" is listed last but
    // stored as 0.
    const std::array<std::pair<int, const char*>, 6> types{{{1, "Solid line (can vary thickness):"},
                                                            {2, "Dashed line 1 pixel wide"},
                                                            {3, "Dotted line 1 pixel wide"},
                                                            {4, "Dash-Dot line 1 pixel wide"},
                                                            {5, "Dash-dot-dot line 1 pixel wide"},
                                                            {0, "Don't Show Lines"}}};
    int row = 0;
    for (const auto& [type, caption] : types) {
        auto* option = new QRadioButton(caption, lines);
        option->setObjectName(QString("HexLineTypeOpt%1").arg(type));
        m_hints->add(option, " Choose line type desired for hex outlines.");
        m_lineTypes->addButton(option, type);
        grid->addWidget(option, row, 0);
        // Types 2 to 5 get a drawn sample; type 1 gets the width drop list instead, and type 0
        // nothing.
        if (type >= 2) {
            auto* sample = new QLabel(lines);
            sample->setPixmap(lineSample(type));
            grid->addWidget(sample, row, 1);
        }
        if (type == 1) {
            // Widths 1 to 6 sit at indexes 0 to 5.
            m_lineWidth = dropList("LineWidthDrop", {"1", "2", "3", "4", "5", "6"});
            m_hints->add(m_lineWidth, " Select Line Width for hex outlines. Applies to Solid line only.");
            auto* width = new QHBoxLayout;
            width->addWidget(new QLabel("Line Width, pixels:", lines));
            width->addWidget(m_lineWidth);
            grid->addLayout(width, row, 1);
        }
        ++row;
    }
    // The clicked id is kept in m_lineType, which values reads. A type that load finds without a
    // button is still kept there.
    connect(m_lineTypes, &QButtonGroup::idClicked, this, [this](int type) {
        m_lineType = type;
        ShowImage();
    });
    // The box is tied to m_lineColour, which chooseColour updates.
    m_colourBox = colourBox("ColorBox", &m_lineColour);
    m_hints->add(m_colourBox, " Choose line color desired for hex outlines.");
    grid->addWidget(new QLabel("Change Line Color:", lines), row, 0, Qt::AlignRight);
    grid->addWidget(m_colourBox, row, 1);

    auto* marker = new QGroupBox(" Hex Line-Of-Site Marker (at center of hex):", page);
    auto* markerGrid = new QGridLayout(marker);
    m_losTypes = new QButtonGroup(this);
    const std::array<const char*, 3> markers{"None", "Black LOS Dot", "Black LOS Crosshairs"};
    // Sizes 3 to 15; load and values convert with index = size - 3.
    QStringList sizes;
    for (int size = 3; size <= 15; ++size)
        sizes << QString::number(size);
    for (int type = 0; type < 3; ++type) {
        auto* option = new QRadioButton(markers[std::size_t(type)], marker);
        option->setObjectName(QString("LOSOpt%1").arg(type));
        // Button ids 0 to 2 are the stored marker type.
        m_losTypes->addButton(option, type);
        markerGrid->addWidget(option, type, 0);
    }
    connect(m_losTypes, &QButtonGroup::idClicked, this, [this](int type) {
        m_losType = type;
        ShowImage();
    });
    // Both size lists share the 3..15 list, so both use the same index offset.
    m_blackDrop = dropList("BlackDrop", sizes);
    m_whiteCheck = new QCheckBox("White Dot behind Black", marker);
    m_whiteCheck->setObjectName("WhiteCheck");
    m_whiteDrop = dropList("WhiteDrop", sizes);
    markerGrid->addWidget(new QLabel("Size of Black marker, pixels", marker), 0, 1);
    markerGrid->addWidget(m_blackDrop, 0, 2);
    markerGrid->addWidget(m_whiteCheck, 1, 1);
    markerGrid->addWidget(new QLabel("Size of White Dot, pixels", marker), 2, 1);
    markerGrid->addWidget(m_whiteDrop, 2, 2);
    connect(m_whiteCheck, &QCheckBox::clicked, this, &MapPropertiesDialog::ShowImage);

    auto* layout = new QVBoxLayout(page);
    layout->addWidget(lines);
    layout->addWidget(marker);
    layout->addStretch(1);
    return page;
}

QWidget* MapPropertiesDialog::levelsTab()
{
    auto* page = new QWidget(this);
    auto* order = new QGroupBox(" Order in which the Level Graphics are drawn on the map:", page);
    auto* orderLayout = new QVBoxLayout(order);
    m_levelOrder = new QButtonGroup(this);
    const std::array<std::pair<const char*, const char*>, 3> options{{
        {"Draw Terrain graphics over (covering) Elevation Level graphics. Best to be sure terrain graphics are "
         "always visible, if they are at non-zero elevations.",
         " Choose this to show Terrain graphics over Level graphics."},
        {"Draw Elevation Level graphics over Terrain graphics. Best when used with fewer elevation levels using "
         "semi-transparent graphics.",
         " Choose this to show Level graphics over Terrain graphics."},
        {"No Elevation Level Graphics. Show Elevation Level only.", " Choose this to not show any Elevation graphics."},
    }};
    // Button ids 0 to 2 are the stored LevelOrder.
    for (int i = 0; i < 3; ++i) {
        // A radio button does not wrap its caption: the caption is a label beside it.
        auto* row = new QHBoxLayout;
        auto* option = new QRadioButton(order);
        option->setObjectName(QString("TerrainOverOption%1").arg(i));
        auto* caption = new QLabel(options[std::size_t(i)].first, order);
        caption->setWordWrap(true);
        caption->setBuddy(option);
        row->addWidget(option, 0, Qt::AlignTop);
        row->addWidget(caption, 1);
        orderLayout->addLayout(row);
        m_levelOrder->addButton(option, i);
    }
    // Choosing an order only changes the info text and does not redraw the sample. The option
    // texts are copied into the lambda, so they outlive this function.
    connect(m_levelOrder, &QButtonGroup::idClicked, this,
            [this, options](int i) { m_hints->setInfoText(options[std::size_t(i)].second); });

    auto* base = new QGroupBox(" Optionally select a base elevation for the map:", page);
    auto* baseLayout = new QGridLayout(base);
    auto* explanation = new QLabel("Hexes without an elevation graphic stand at the base elevation. When it is not 0, "
                                   "printed and exported maps carry the note \"Base Map Elevation = ...\".",
                                   base);
    explanation->setWordWrap(true);
    m_baseElevation = new QLineEdit(base);
    m_baseElevation->setObjectName("BaseElevNumberText");
    m_baseElevation->setMaxLength(4);
    m_baseElevation->setAlignment(Qt::AlignCenter);
    m_baseElevation->setFixedWidth(60);
    m_hints->addNumberBox(m_baseElevation, " Enter elevation for areas without elevation graphics.");
    baseLayout->addWidget(explanation, 0, 0, 1, 3);
    baseLayout->addWidget(new QLabel("Base Elevation (normally 0):", base), 1, 0);
    baseLayout->addWidget(new QLabel("Levels:", base), 1, 1, Qt::AlignRight);
    baseLayout->addWidget(m_baseElevation, 1, 2);

    auto* layout = new QVBoxLayout(page);
    layout->addWidget(order);
    layout->addWidget(base);
    layout->addStretch(1);
    return page;
}

// Builds the size, bold and colour controls for one text style, storing them in the per-style
// arrays that load and values index. The tabs pass 0 for the title, 1 for water, 2 for hex
// numbers, 3 for features and 4 for levels.
QWidget* MapPropertiesDialog::styleControls(int style, bool withTypes, bool withNone)
{
    auto* box = new QWidget(this);
    auto* layout = new QGridLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    // The size list's index is the magnitude of the style's size code.
    m_fontSizes[std::size_t(style)] = dropList(QString("FontSizeDrop%1").arg(style), FontSizes);
    m_hints->add(m_fontSizes[std::size_t(style)], " Choose font size desired for this item on printed map.");
    auto* bold = new QCheckBox("Bold", box);
    bold->setObjectName(QString("BoldCheck%1").arg(style));
    m_hints->add(bold, " Choose Bold or not bold font for this item on printed map.");
    connect(bold, &QCheckBox::clicked, this, &MapPropertiesDialog::ShowImage);
    m_bold[std::size_t(style)] = bold;
    layout->addWidget(new QLabel("Size:", box), 0, 0);
    layout->addWidget(m_fontSizes[std::size_t(style)], 0, 1);
    layout->addWidget(bold, 0, 2);
    // Each style's colour box writes into its own slot in m_fontColours.
    auto* colour = colourBox(QString("FontColorBox%1").arg(style), &m_fontColours[std::size_t(style)]);
    m_hints->add(colour, " Choose color desired for this text.");
    m_fontColourBoxes[std::size_t(style)] = colour;
    int row = 1;
    if (withTypes) {
        // Each style has its own choice of type: one group per style.
        auto* types = new QButtonGroup(box);
        m_textTypeButtons[std::size_t(style)] = types;
        // Button ids pack style and type as 4*style+type, so the handler can recover both: id 11
        // is style 2 (hex numbers), type 3.
        connect(types, &QButtonGroup::idClicked, this, [this](int j) {
            m_textTypes[std::size_t(j / 4)] = j % 4;
            ShowImage();
        });
        const std::array<const char*, 3> captions{"Black with White Outline", "White with Black Outline",
                                                  "Solid Color:"};
        for (int type = 1; type <= 3; ++type) {
            auto* option = new QRadioButton(captions[std::size_t(type - 1)], box);
            option->setObjectName(QString("TextTypeOpt%1").arg(4 * style + type));
            m_hints->add(option, " Choose Text Font Style desired for this text.");
            types->addButton(option, 4 * style + type);
            layout->addWidget(option, row++, 0, 1, 3);
        }
        // The colour box sits beside the last option, "Solid Color:".
        layout->addWidget(colour, row - 1, 3);
        // Only the hex-number style gets type 0, with id 4*style.
        if (withNone) {
            auto* none = new QRadioButton("Don't Show #'s", box);
            none->setObjectName(QString("TextTypeOpt%1").arg(4 * style));
            m_hints->add(none, " Choose Text Font Style desired for this text.");
            types->addButton(none, 4 * style);
            layout->addWidget(none, row++, 0, 1, 3);
        }
    } else {
        // Without type buttons, which here is only water, just a colour is offered; values sets
        // water's type to 3.
        layout->addWidget(new QLabel("Solid Color:", box), row, 0, 1, 3);
        layout->addWidget(colour, row, 3);
    }
    return box;
}

QWidget* MapPropertiesDialog::titleTab()
{
    auto* page = new QWidget(this);
    auto* info = new QGroupBox(" Map Information:", page);
    auto* infoLayout = new QVBoxLayout(info);
    m_title = new QLineEdit(info);
    m_title->setObjectName("TitleText");
    m_hints->add(m_title, " Map Title appears at the bottom of the printed map.");
    m_credits = new QPlainTextEdit(info);
    m_credits->setObjectName("CreditsText");
    // Tab moves focus out of the multi-line boxes instead of typing a tab.
    m_credits->setTabChangesFocus(true);
    m_hints->add(m_credits, " The Credits/Source information appears at the bottom of the printed map.");
    m_description = new QPlainTextEdit(info);
    m_description->setObjectName("DescripText");
    m_description->setTabChangesFocus(true);
    m_hints->add(m_description, " Description only appears on the optional, printed Map Info sheet.");
    infoLayout->addWidget(new QLabel("Map Title (prints on map printout, at lower left):", info));
    infoLayout->addWidget(m_title);
    infoLayout->addWidget(new QLabel("Credits, Source, etc.  (prints on map printout, after title):", info));
    infoLayout->addWidget(m_credits);
    infoLayout->addWidget(new QLabel("Description (prints on Map Info Sheet only):", info));
    infoLayout->addWidget(m_description);
    // The doubled ampersand shows one literal "&" instead of marking a shortcut key.
    auto* font = new QGroupBox(" Title && Credits Font:", page);
    auto* fontLayout = new QVBoxLayout(font);
    fontLayout->addWidget(styleControls(0, true, false));
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(info, 1);
    layout->addWidget(font);
    return page;
}

QWidget* MapPropertiesDialog::textTab()
{
    auto* page = new QWidget(this);
    auto* numbers = new QGroupBox(" Hex Numbers:", page);
    auto* numbersLayout = new QVBoxLayout(numbers);
    m_hexNumber = new QLineEdit(numbers);
    m_hexNumber->setObjectName("HexNumText");
    m_hexNumber->setMaxLength(4);
    m_hexNumber->setAlignment(Qt::AlignCenter);
    m_hexNumber->setFixedWidth(60);
    m_hints->addNumberBox(m_hexNumber, " Enter hex number for upper left hex (normally 0101).");
    auto* first = new QHBoxLayout;
    first->addWidget(new QLabel("1st Hex:", numbers));
    first->addWidget(m_hexNumber);
    first->addStretch(1);
    numbersLayout->addLayout(first);
    numbersLayout->addWidget(styleControls(2, true, true));

    auto* features = new QGroupBox(" Features (woods, buildings):", page);
    auto* featuresLayout = new QVBoxLayout(features);
    featuresLayout->addWidget(styleControls(3, true, false));
    // The index of each drop list on this tab is the stored code, e.g. 3 for "Nothing".
    m_bldgDrop = dropList("BldgDrop", {"Class & Height", "CF, Class & Height", "Height only", "Nothing"});
    m_hints->add(m_bldgDrop, " Select what information to show for Buildings.");
    featuresLayout->addWidget(new QLabel("Show Building Info like:", features));
    featuresLayout->addWidget(m_bldgDrop);

    auto* water = new QGroupBox(" Lakes && Rivers:", page);
    auto* waterLayout = new QVBoxLayout(water);
    waterLayout->addWidget(styleControls(1, false, false));
    m_waterDrop = dropList("WaterDrop", {"DEPTH 1", "Depth 1", "WL 1", "No Water depth text"});
    m_hints->add(m_waterDrop, " Select what information to show for Water hexes.");
    waterLayout->addWidget(new QLabel("Show Level  Info like:", water));
    waterLayout->addWidget(m_waterDrop);

    auto* levels = new QGroupBox(" Elevation Levels:", page);
    auto* levelsLayout = new QVBoxLayout(levels);
    levelsLayout->addWidget(styleControls(4, true, false));
    m_levelDrop = dropList("LevelDrop", {"LEVEL/SUBLEVEL 2", "Level/Sublevel 2", "L 2 / SL 2", "No Level text"});
    m_hints->add(m_levelDrop, " Select what information to show for Elevation Levels.");
    levelsLayout->addWidget(new QLabel("Show Level  Info like:", levels));
    levelsLayout->addWidget(m_levelDrop);

    auto* layout = new QGridLayout(page);
    layout->addWidget(numbers, 0, 0);
    layout->addWidget(features, 0, 1);
    layout->addWidget(water, 1, 0);
    layout->addWidget(levels, 1, 1);
    return page;
}

void MapPropertiesDialog::load(const MapProperties& p, const ProgramWideProperties& wide)
{
    // m_loading stays set until the end, so no drop list or activation change redraws part-way
    // through. ShowImage is called once, near the end.
    m_loading = true;
    m_bldgDrop->setCurrentIndex(p.ShowBldgText);
    m_levelDrop->setCurrentIndex(p.ShowElevText);
    m_waterDrop->setCurrentIndex(p.ShowWaterText);
    m_title->setText(qs(p.MapTitle));
    m_credits->setPlainText(qs(p.MapCredits));
    m_description->setPlainText(qs(p.MapDescription));
    m_lineColour = colorOf(p.HexLineColor);
    paintColourBox(m_colourBox, m_lineColour);
    // Button ids match the stored codes; a code with no button leaves every button unchecked.
    if (QAbstractButton* order = m_levelOrder->button(p.LevelOrder))
        order->setChecked(true);
    // Kept even when the code has no button, so values writes it back unchanged.
    m_lineType = p.HexLineType;
    if (QAbstractButton* type = m_lineTypes->button(p.HexLineType))
        type->setChecked(true);
    m_losType = wide.HexLOSType;
    m_blackSize = wide.HexLOSSize;
    m_whiteSize = wide.WhiteLOSSize;
    // A negative WhiteLOSSize means the white dot is on, and its size is the magnitude: -5 checks
    // the box and picks index 2.
    m_whiteCheck->setChecked(wide.WhiteLOSSize < 0);
    if (QAbstractButton* marker = m_losTypes->button(wide.HexLOSType))
        marker->setChecked(true);
    // A size outside 3..15 has no item in the list; values then falls back to m_blackSize.
    m_blackDrop->setCurrentIndex(wide.HexLOSSize - 3);
    m_whiteDrop->setCurrentIndex(std::abs(wide.WhiteLOSSize) - 3);
    for (std::size_t i = 0; i < p.TextStyles.size(); ++i) {
        const TextStyle& style = p.TextStyles[i];
        m_textTypes[i] = style.TextType;
        // Water (style 1) has no type buttons, so only m_textTypes holds its type.
        if (QButtonGroup* types = m_textTypeButtons[i])
            if (QAbstractButton* type = types->button(int(4 * i) + style.TextType))
                type->setChecked(true);
        m_fontColours[i] = colorOf(style.Color);
        paintColourBox(m_fontColourBoxes[i], m_fontColours[i]);
        // The title's 24 and 30 points (codes 9 and 10) are not in the list: it shows 18.
        m_fontSizes[i]->setCurrentIndex(std::min<int>(std::abs(style.SizeCode), int(FontSizes.size()) - 1));
        // The size code's sign carries bold: positive is bold, negative plain. For example, -4
        // shows "10" unbold, and a code of 0 reads as not bold.
        m_bold[i]->setChecked(style.SizeCode > 0);
    }
    // The width is clamped to 1..6 for the list: 8 shows 6, and 0 shows 1.
    m_lineWidth->setCurrentIndex(std::clamp<int>(p.HexLineWidth, 1, 6) - 1);
    // Shown as stored. values writes it back only if it is still four digits.
    m_hexNumber->setText(qs(p.FirstHex));
    m_baseElevation->setText(QString::number(wide.BaseElevNum));
    ShowImage();
    m_loading = false;
}

// Reads every control back. Fields not written here keep what the caller passed in; ShowImage
// passes a copy of m_original and a default ProgramWideProperties.
void MapPropertiesDialog::values(MapProperties& p, ProgramWideProperties& wide) const
{
    wide.BaseElevNum = Integer(nearest(NumberOf(utf8(m_baseElevation->text()))));
    p.ShowBldgText = Integer(m_bldgDrop->currentIndex());
    p.ShowElevText = Integer(m_levelDrop->currentIndex());
    p.ShowWaterText = Integer(m_waterDrop->currentIndex());
    p.MapTitle = utf8(m_title->text());
    p.MapCredits = utf8(m_credits->toPlainText());
    p.MapDescription = utf8(m_description->toPlainText());
    // The inverse of load: index 0 gives width 1.
    p.HexLineWidth = Integer(m_lineWidth->currentIndex() + 1);
    p.HexLineColor = storedColor(m_lineColour);
    p.HexLineType = Integer(m_lineType);
    wide.HexLOSType = Integer(m_losType);
    // The size lists hold 3..15; a size from elsewhere stays while its list shows nothing.
    wide.HexLOSSize = Integer(m_blackDrop->currentIndex() >= 0 ? m_blackDrop->currentIndex() + 3 : m_blackSize);
    // Uses the magnitude of the fallback, because the sign is set from the check box below.
    const int white = m_whiteDrop->currentIndex() >= 0 ? m_whiteDrop->currentIndex() + 3 : std::abs(m_whiteSize);
    // The inverse of load: index 2 with the box checked gives -5.
    wide.WhiteLOSSize = Integer(m_whiteCheck->isChecked() ? -white : white);
    for (std::size_t i = 0; i < p.TextStyles.size(); ++i) {
        TextStyle& style = p.TextStyles[i];
        int code = m_fontSizes[i]->currentIndex();
        // A title size beyond the list stays as it was unless another size was chosen.
        const int stored = std::abs(m_original.TextStyles[i].SizeCode);
        // Title codes 9 and 10 show as the last item, index 8. If that item is still chosen, the
        // stored code is kept, so a stored 10 stays 10; any other choice replaces it.
        if (stored >= int(FontSizes.size()) && code == int(FontSizes.size()) - 1)
            code = stored;
        // The sign carries bold, so index 4 unbold is stored as -4.
        style.SizeCode = Integer(m_bold[i]->isChecked() ? code : -code);
        style.TextType = Integer(m_textTypes[i]);
        style.Color = storedColor(m_fontColours[i]);
    }
    // LevelOrder is written only when a button is checked; otherwise the passed value stays.
    if (QAbstractButton* order = m_levelOrder->checkedButton())
        p.LevelOrder = Integer(m_levelOrder->id(order));
    p.TextStyles[1].TextType = 3;  // water depths are always solid
    // A hex number not in XXYY form is not stored, and the passed first hex stays.
    if (isFourDigits(m_hexNumber->text()))
        setFirstHex(p, utf8(m_hexNumber->text()));
}

void MapPropertiesDialog::SetMapPropValues(MapProperties& properties, ProgramWideProperties& wide) const
{
    // The public name for values, used by the caller after OK.
    values(properties, wide);
}

void MapPropertiesDialog::ShowImage()
{
    // Starts from m_original, so the sample shows only what the controls hold. A fresh
    // ProgramWideProperties takes the marker fields that values fills.
    MapProperties p = m_original;
    ProgramWideProperties wide;
    values(p, wide);
    const LineOfSightMarkers markers{wide.HexLOSType, wide.HexLOSSize, wide.WhiteLOSSize};
    // The namespace qualifier calls the free drawing function, not this member of the same name.
    // The background is passed unless Hide Background is checked.
    m_sample = tavelin::ShowImage(p, markers, m_hideBackground->isChecked() ? nullptr : m_background);
    m_preview->setPixmap(QPixmap::fromImage(m_sample));
}

void MapPropertiesDialog::leaveHexNumber()
{
    if (isFourDigits(m_hexNumber->text()))
        return;
    // After the message, the box gets back the text from DialogHints::focusText.
    m_prompts.showMessage(MessageIcon::Information, "Incorrect Hex Number Format",
                          std::string("First (upper left) hex number must be in the form XXYY,\n"
                                      "where XX and YY are numbers with leading zeros.") +
                              TwoLineBreaks + "Normally this is 0101, or 1601 for the map's second sheet.");
    m_hexNumber->setText(DialogHints::focusText(m_hexNumber));
}

void MapPropertiesDialog::leaveBaseElevation()
{
    // Rewrites the box with the number NumberOf reads from its text, so it shows a number, not raw
    // text.
    m_baseElevation->setText(QString::number(NumberOf(utf8(m_baseElevation->text()))));
}

void MapPropertiesDialog::changeEvent(QEvent* event)
{
    // The sample is drawn again whenever the dialog is activated.
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && !m_loading)
        ShowImage();
    QDialog::changeEvent(event);
}

}  // namespace tavelin

/*
 * Builds the zoom tool's panel on one grid and turns the user's clicks into the panel's signals.
 * showZoom writes the zoom in use into the controls while their signals are blocked, so showing a
 * value never reports it back as a choice. The getters read the controls directly and give
 * whatever was last shown or clicked.
 */
#include "app/view/zoompanel.h"

#include "app/view/mapview.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QSlider>

namespace tavelin {

ZoomPanel::ZoomPanel(QWidget* parent) : QWidget(parent)
{
    setObjectName("ZoomBox");
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(4, 4, 4, 4);
    // The ids 0, 1 and 2 given to the options below are the zoom type numbers that idClicked
    // reports and that showZoom and zoomType use.
    m_types = new QButtonGroup(this);
    const char* captions[] = {"Show Whole Map", "Show Map Width", "Manual Zoom:"};
    for (int i = 0; i < 3; ++i) {
        auto* option = new QRadioButton(captions[i], this);
        option->setObjectName(QString("ZoomTypeOption%1").arg(i));
        m_types->addButton(option, i);
        grid->addWidget(option, i, 0);
    }
    m_label = new QLabel(this);
    m_label->setObjectName("ZoomLabel");
    grid->addWidget(m_label, 0, 1);
    auto* sliderCaption = new QLabel("Zoom Factor", this);
    sliderCaption->setAlignment(Qt::AlignCenter);
    grid->addWidget(sliderCaption, 3, 0, 1, 2);
    m_slider = new QSlider(Qt::Horizontal, this);
    m_slider->setObjectName("ZoomSlider");
    // The slider covers only ZoomMin..ZoomMax, and with page step and tick interval 1 each click
    // or tick is one zoom number.
    m_slider->setRange(ZoomMin, ZoomMax);
    m_slider->setPageStep(1);
    m_slider->setTickPosition(QSlider::TicksBelow);
    m_slider->setTickInterval(1);
    // The slider sits beside "Manual Zoom:" on row 2, with its caption spanning both columns on
    // row 3 below.
    grid->addWidget(m_slider, 2, 1);
    m_hide = new QCheckBox("Hide Map Graphic Info", this);
    m_hide->setObjectName("HideGraphicInfo");
    grid->addWidget(m_hide, 4, 0, 1, 2);
    auto* save = new QPushButton("Save as Default", this);
    save->setObjectName("SaveZoomDefaults");
    grid->addWidget(save, 5, 0, 1, 2);
    // Stretching the empty row 6 keeps the controls packed at the top when the panel is taller
    // than they need.
    grid->setRowStretch(6, 1);

    connect(m_types, &QButtonGroup::idClicked, this, &ZoomPanel::zoomTypeChosen);
    // valueChanged also fires when the value is set from code, which is why showZoom blocks the
    // slider's signals.
    connect(m_slider, &QSlider::valueChanged, this, &ZoomPanel::zoomNumberChosen);
    // clicked, unlike toggled, fires only for the user's click, not for setChecked.
    connect(m_hide, &QCheckBox::clicked, this, &ZoomPanel::hideGraphicInfoChosen);
    connect(save, &QPushButton::clicked, this, &ZoomPanel::saveAsDefault);
}

void ZoomPanel::showZoom(int zoomType, int zoomNumber, bool hideGraphicInfo, const QString& zoomLabel)
{
    // The blockers lift when they go out of scope at the end of the method; without them setValue
    // would emit zoomNumberChosen and echo the shown zoom back.
    const QSignalBlocker types(m_types), slider(m_slider), hide(m_hide);
    // A zoomType with no matching option (for example -1) leaves the checked option unchanged.
    if (QAbstractButton* option = m_types->button(zoomType))
        option->setChecked(true);
    // QSlider clamps a number outside ZoomMin..ZoomMax to the nearest end.
    m_slider->setValue(zoomNumber);
    m_hide->setChecked(hideGraphicInfo);
    m_label->setText(zoomLabel);
}

int ZoomPanel::zoomType() const
{
    // -1 when no option has been checked yet.
    return m_types->checkedId();
}

int ZoomPanel::zoomNumber() const
{
    return m_slider->value();
}

bool ZoomPanel::hideGraphicInfo() const
{
    return m_hide->isChecked();
}

QString ZoomPanel::zoomLabel() const
{
    return m_label->text();
}

}  // namespace tavelin

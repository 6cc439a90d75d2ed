/*
 * Builds the random-map designer. Each value index gets a caption, a slider and a number box, and
 * a change on either side is copied to the other and then passed through updateTotals.
 * updateTotals recomputes the two coverage bars, turns the hills and shoreline boxes red together
 * and enables or disables Create. The sliders hold the values that count; a typed value reaches
 * its slider only when boxLeft runs as the box is left. Create and the lucky button both ask the
 * mayReplaceMap callback first and record the outcome before accepting.
 */
#include "app/dialogs/randommapdialog.h"

#include "app/common/qtconvert.h"

#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QSlider>
#include <QTimer>
#include <QVBoxLayout>

namespace tavelin {

namespace {

// A number box selects its whole text when it receives the focus.
class SelectAllOnFocus : public QObject {
public:
    using QObject::QObject;

protected:
    // On focus-in, a line edit gets selectAll queued with a zero timer, so it runs after the box's
    // own focus and mouse-press handling, which would otherwise place the cursor and drop the
    // selection. Returning false still lets the box receive every event.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::FocusIn)
            if (auto* box = qobject_cast<QLineEdit*>(watched))
                QTimer::singleShot(0, box, &QLineEdit::selectAll);
        return false;
    }
};

}  // namespace

CoverageBar::CoverageBar(QWidget* parent) : QWidget(parent)
{
    setMinimumHeight(18);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void CoverageBar::setPercent(int percent)
{
    m_percent = percent;
    update();
}

void CoverageBar::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // The frame is one pixel smaller on the right and bottom so that the outline drawn by drawRect
    // stays inside the widget.
    const QRect frame = rect().adjusted(0, 0, -1, -1);
    painter.fillRect(frame, Qt::white);
    // Above 100 the bar is filled completely. Otherwise the fill width is scaled with integer
    // division: a 199-pixel frame at 50 percent fills 199*50/100 = 99 pixels. Negative percents
    // are clamped to an empty bar.
    const int filled = over() ? frame.width() : frame.width() * std::clamp(m_percent, 0, 100) / 100;
    painter.fillRect(QRect(frame.left(), frame.top(), filled, frame.height()), over() ? Qt::red : Qt::yellow);
    painter.setPen(Qt::darkGray);
    painter.drawRect(frame);
    painter.setPen(Qt::black);
    painter.drawText(frame, Qt::AlignCenter, text());
}

RandomMapDialog::RandomMapDialog(const RandomValues& values, std::function<bool()> mayReplaceMap, QWidget* parent)
    : QDialog(parent), m_mayReplaceMap(std::move(mayReplaceMap))
{
    setWindowTitle("Random Map Designer");
    auto* selectAll = new SelectAllOnFocus(this);
    auto* grid = new QGridLayout;
    for (int i = 0; i < int(m_sliders.size()); ++i) {
        const RandomValueRange range = randomValueRange(i);
        auto* slider = new QSlider(Qt::Horizontal, this);
        slider->setRange(range.min, range.max);
        // Starting values outside a slider's range are clamped rather than rejected, so the box
        // starts with the clamped number.
        slider->setValue(std::clamp(values[std::size_t(i)], range.min, range.max));
        slider->setMinimumWidth(200);
        auto* box = new QLineEdit(QString::number(slider->value()), this);
        // Each box gets an object name containing its index, so it can be found by name.
        box->setObjectName(QString("ValueText%1").arg(i));
        box->setFixedWidth(48);
        box->installEventFilter(selectAll);
        m_sliders[std::size_t(i)] = slider;
        m_boxes[std::size_t(i)] = box;
        grid->addWidget(new QLabel(QString::fromUtf8(randomValueCaption(i)), this), i, 0);
        grid->addWidget(slider, i, 1);
        grid->addWidget(box, i, 2);
        // Moving a slider rewrites its box and recomputes the totals, so the bars follow the
        // slider at once.
        connect(slider, &QSlider::valueChanged, this, [this, i](int value) {
            m_boxes[std::size_t(i)]->setText(QString::number(value));
            updateTotals();
        });
        connect(box, &QLineEdit::editingFinished, this, [this, i] { boxLeft(i); });
    }

    auto* covered = new QGroupBox("Covered Area:", this);
    m_featureBar = new CoverageBar(covered);
    m_elevationBar = new CoverageBar(covered);
    auto* bars = new QGridLayout(covered);
    bars->addWidget(new QLabel("Feature+Water Area:", covered), 0, 0);
    bars->addWidget(m_featureBar, 0, 1);
    bars->addWidget(new QLabel("Elevation+Water Area:", covered), 1, 0);
    bars->addWidget(m_elevationBar, 1, 1);

    m_create = new QPushButton("Create", this);
    m_create->setDefault(true);
    auto* cancel = new QPushButton("Cancel", this);
    auto* lucky = new QPushButton("I'm Feeling Lucky!  ;-)", this);
    connect(m_create, &QPushButton::clicked, this, &RandomMapDialog::pressCreate);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(lucky, &QPushButton::clicked, this, &RandomMapDialog::pressLucky);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(lucky);
    buttons->addStretch(1);
    buttons->addWidget(m_create);
    buttons->addWidget(cancel);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addWidget(covered);
    layout->addLayout(buttons);
    // Run once here so the bars, red boxes and Create state match the starting values before the
    // dialog is shown.
    updateTotals();
}

RandomValues RandomMapDialog::values() const
{
    // Reads only the sliders; text typed into a box is not included until boxLeft has applied it.
    RandomValues v{};
    for (std::size_t i = 0; i < v.size(); ++i)
        v[i] = m_sliders[i]->value();
    return v;
}

QString RandomMapDialog::boxText(int index) const
{
    return index >= 0 && index < int(m_boxes.size()) ? m_boxes[std::size_t(index)]->text() : QString();
}

bool RandomMapDialog::boxIsRed(int index) const
{
    // A box counts as red when it has any style sheet at all, because updateTotals sets either the
    // red sheet or an empty one.
    return index >= 0 && index < int(m_boxes.size()) && !m_boxes[std::size_t(index)]->styleSheet().isEmpty();
}

bool RandomMapDialog::createEnabled() const
{
    return m_create->isEnabled();
}

void RandomMapDialog::moveSlider(int index, int value)
{
    if (index >= 0 && index < int(m_sliders.size()))
        m_sliders[std::size_t(index)]->setValue(value);
}

void RandomMapDialog::typeValue(int index, const QString& text)
{
    if (index < 0 || index >= int(m_boxes.size()))
        return;
    m_boxes[std::size_t(index)]->setText(text);
    boxLeft(index);
}

void RandomMapDialog::boxLeft(int index)
{
    QSlider* slider = m_sliders[std::size_t(index)];
    // The typed text and the slider's current value go to randomValueEntry, and its result becomes
    // both the slider's value and the box's text.
    const int value = randomValueEntry(index, utf8(m_boxes[std::size_t(index)]->text()), slider->value());
    // setValue emits valueChanged only when the value differs. The box is rewritten and the totals
    // recomputed again below, so a typed text that leaves the value unchanged does not stay in the
    // box as typed.
    slider->setValue(value);
    m_boxes[std::size_t(index)]->setText(QString::number(value));
    updateTotals();
}

void RandomMapDialog::updateTotals()
{
    const RandomDesignerTotals totals = randomDesignerTotals(values());
    m_featureBar->setPercent(totals.featureWaterArea);
    m_elevationBar->setPercent(totals.elevationWaterArea);
    // Hills and shoreline share one flag, so both boxes turn red or clear together.
    const QString red = totals.hillsAndShoreOver ? QStringLiteral("QLineEdit { background: red; }") : QString();
    m_boxes[RandomValue::Hills]->setStyleSheet(red);
    m_boxes[RandomValue::Shoreline]->setStyleSheet(red);
    m_create->setEnabled(totals.createEnabled);
}

void RandomMapDialog::pressCreate()
{
    // The enabled state is checked here because pressCreate can also be called directly, not only
    // through the button. A false from mayReplaceMap leaves the dialog open with the outcome
    // unchanged.
    if (!m_create->isEnabled() || !m_mayReplaceMap())
        return;
    m_outcome = Created;
    accept();
}

void RandomMapDialog::pressLucky()
{
    // The lucky values replace the map just as "Create" does, so unsaved work is asked about too.
    if (!m_mayReplaceMap())
        return;
    // Unlike Create, this path does not depend on the coverage totals being within limits.
    m_outcome = Lucky;
    accept();
}

}  // namespace tavelin

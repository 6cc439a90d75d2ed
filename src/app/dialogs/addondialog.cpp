/*
 * Runs the add-on picture dialog: a list of the Add-Ons folder's pictures, a preview, and boxes
 * for size, offset and game data. chooseFile loads a picture and resets its size and offset. The
 * checkboxes, the turn list and Reset redraw the preview, and number-box entries reach leaveBox,
 * which checks them and turns a size entry into m_scaleX or m_scaleY. drawPreview derives every
 * size box's text from those two scales and the picture, so the scales, not the boxes, hold the
 * size. values() reads everything back for OK.
 */
#include "app/dialogs/addondialog.h"

#include "app/common/dialoghints.h"
#include "app/common/prompts.h"
#include "app/common/qtconvert.h"
#include "model/mapmodel.h"
#include "model/numbers.h"
#include "platform/imagefiles.h"
#include "platform/keycolour.h"
#include "platform/scaling.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QStatusBar>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace tavelin {

namespace {

// One hex at full resolution is 222 pixels and 30 metres, so a 444-pixel side at scale 1 reads
// 60.0 metres or 2 hexes.
constexpr double HexPixels = 222.0;  // one hex, full resolution
constexpr double HexMeters = 30.0;
// The smallest preview side, and also the lower bound of the preview area in drawPreview.
constexpr int PreviewMin = 300;
constexpr int FileListWidest = 260;

QString format(double value, int decimals)
{
    return QString::number(value, 'f', decimals);
}

// "0.0#": one decimal, or two when the second is not 0.
QString formatShort(double value)
{
    // Only one trailing 0 is cut: 1.50 becomes 1.5, 2.00 becomes 2.0, and 1.25 stays as it is.
    QString text = format(value, 2);
    if (text.endsWith('0'))
        text.chop(1);
    return text;
}

}  // namespace

AddOnDialog::AddOnDialog(const std::filesystem::path& addOnsFolder, const AddOnRecord* editing, QColor mapColour,
                         Prompts& prompts, QWidget* parent)
    : QDialog(parent), m_prompts(prompts), m_folder(addOnsFolder)
{
    setWindowTitle("Add-On Graphic Selection");
    m_hints = new DialogHints(*this);
    // leaveBox receives each number box that the hints object reports through numberBoxLeft, and
    // the dialog checks the entry itself.
    connect(m_hints, &DialogHints::numberBoxLeft, this, &AddOnDialog::leaveBox);
    m_files = new QListWidget(this);
    m_files->setObjectName("File1");
    const QDir dir(pathText(addOnsFolder));
    // Only the four picture extensions, sorted by name regardless of case; sub-folders are left
    // out.
    m_files->addItems(dir.entryList({"*.bmp", "*.gif", "*.jpg", "*.png"}, QDir::Files, QDir::Name | QDir::IgnoreCase));
    // Wide enough for the longest file name.
    m_files->setMinimumWidth(std::min(FileListWidest, m_files->sizeHintForColumn(0) + 2 * m_files->frameWidth() + 8));
    // Never wider than 260 pixels, so a long file name does not widen the dialog.
    m_files->setMaximumWidth(FileListWidest);
    m_hints->add(m_files, " Select graphic to use for Add-on graphic.");
    // Only a click picks a file; moving the current row with the keys loads no picture.
    connect(m_files, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) { chooseFile(item->text()); });

    // The preview takes the room the dialog gives it (its picture does not hold the dialog open
    // at a size once reached); the picture box inside is the fitted picture plus its margins.
    m_mapColour = mapColour;
    m_preview = new QLabel(this);
    m_preview->setObjectName("PreviewPic");
    m_preview->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    m_preview->setMinimumSize(PreviewMin, PreviewMin);
    m_preview->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    m_lock = new QCheckBox("Lock aspect ratio", this);
    m_lock->setChecked(true);
    m_mirror = new QCheckBox("Mirror", this);
    m_flip = new QCheckBox("Flip", this);
    m_lock->setObjectName("CheckBox0");
    m_mirror->setObjectName("CheckBox1");
    m_flip->setObjectName("CheckBox2");
    m_turn = new QComboBox(this);
    m_turn->setObjectName("TurnDrop");
    m_turn->addItems({"0\u00b0", "90\u00b0", "180\u00b0", "270\u00b0"});
    m_hints->add(m_turn, " Select how far to turn the Add-on graphic clockwise.");
    auto* resetButton = new QPushButton("Reset", this);
    m_hints->add(m_lock, " Uncheck to be able to distort Add-on graphic.");
    m_hints->add(resetButton, " Set to full size, with no offset.");
    // Relocking makes the height scale equal the width scale, e.g. 0.75 and 1.2 become 0.75 and
    // 0.75. Unlocking changes nothing until a size is typed.
    connect(m_lock, &QCheckBox::clicked, this, [this](bool on) {
        if (on)
            m_scaleY = m_scaleX;
        drawPreview();
    });
    connect(m_mirror, &QCheckBox::clicked, this, &AddOnDialog::drawPreview);
    connect(m_flip, &QCheckBox::clicked, this, &AddOnDialog::drawPreview);
    // A change of turn redraws, because the size boxes then measure the other side of the picture.
    connect(m_turn, &QComboBox::currentIndexChanged, this, &AddOnDialog::drawPreview);
    connect(resetButton, &QPushButton::clicked, this, &AddOnDialog::reset);

    m_imageSize = new QLabel("Image Size:", this);
    m_imageSize->setObjectName("ImageSize");
    m_fullResSize = new QLabel("Full Res Size (meters, hexes):", this);
    m_fullResSize->setObjectName("FullResSize");
    m_widthMeters = numberBox("WidthMeters", " Enter total graphic width, in meters.");
    m_heightMeters = numberBox("HeightMeters", " Enter total graphic height in meters.");
    m_widthHexes = numberBox("WidthHexes", " Enter total graphic width, in hexes.");
    m_heightHexes = numberBox("HeightHexes", " Enter total graphic height in hexes.");
    m_offsetHoriz =
        numberBox("OffsetHoriz", " Optionally enter horizontal offset, in hexes, to move graphic from hex center.");
    m_offsetVert =
        numberBox("OffsetVert", " Optionally enter vertical offset, in hexes, to move graphic from hex center.");
    m_title = new QLineEdit("New Add-On Name", this);
    m_title->setObjectName("TitleText");
    m_hints->add(m_title, " Type in a title for the Add-on graphic.");
    QStringList modifiers;
    // Seven modifiers, + 0 to + 6, shared by both lists; the item index is the class that values()
    // stores.
    for (int i = 0; i <= 6; ++i)
        modifiers << QString("+ %1").arg(i);
    m_move = new QComboBox(this);
    m_move->setObjectName("MoveDrop");
    m_move->addItems(modifiers);
    m_hints->add(m_move, " Select any Movement modifier for this add-on.");
    m_toHit = new QComboBox(this);
    m_toHit->setObjectName("ToHitDrop");
    m_toHit->addItems(modifiers);
    m_hints->add(m_toHit, " Select any To-Hit modifier for this add-on.");
    m_height = numberBox("HeightBox", " Type in the height of this add-on in Levels.");
    m_cf = numberBox("CF_Box", " Type in the Construction Factor (CF) of this add-on.");
    // Both start at 0, so a new add-on holds whole numbers in these boxes from the start.
    m_height->setText("0");
    m_cf->setText("0");
    m_rules = new QLineEdit(this);
    m_rules->setObjectName("RulesBox");
    m_rules->setMaxLength(99);
    m_hints->add(m_rules, " Type in any Game Rules that apply to this add-on.");

    const ButtonRow buttons = confirmButtons(*this);
    m_hints->add(buttons.ok, " Confirm changes and save Add-on graphic.");
    m_hints->add(buttons.cancel, " Cancel changes and do not save Add-on graphic.");
    connect(buttons.ok, &QPushButton::clicked, this, &QDialog::accept);

    auto* controls = new QGridLayout;
    int row = 0;
    // Puts a caption in column 0 and one or two controls in columns 1 and 2, then moves to the
    // next row.
    auto add = [&](const char* caption, QWidget* a, QWidget* b = nullptr) {
        controls->addWidget(new QLabel(caption, this), row, 0);
        controls->addWidget(a, row, 1);
        if (b)
            controls->addWidget(b, row, 2);
        ++row;
    };
    controls->addWidget(m_lock, row, 0);
    controls->addWidget(m_mirror, row, 1);
    controls->addWidget(m_flip, row++, 2);
    controls->addWidget(resetButton, row, 0);
    auto* turnLabel = new QLabel("Rotate:", this);
    turnLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    turnLabel->setBuddy(m_turn);
    controls->addWidget(turnLabel, row, 1);
    controls->addWidget(m_turn, row++, 2);
    controls->addWidget(m_imageSize, row++, 0, 1, 3);
    controls->addWidget(m_fullResSize, row++, 0, 1, 3);
    add("Width (meters, hexes):", m_widthMeters, m_widthHexes);
    add("Height (meters, hexes):", m_heightMeters, m_heightHexes);
    add("Offset (horizontal, vertical):", m_offsetHoriz, m_offsetVert);
    add("Title:", m_title);
    add("Move Mod:", m_move);
    add("To-Hit Mod:", m_toHit);
    add("Height, Levels:", m_height);
    add("CF:", m_cf);
    add("Game Rules:", m_rules);
    // The empty row under the last control takes the spare height, keeping the controls at the
    // top.
    controls->setRowStretch(row, 1);
    m_title->setMinimumWidth(180);

    auto* top = new QHBoxLayout;
    auto* fileColumn = new QVBoxLayout;
    fileColumn->addWidget(new QLabel("Add-On graphics:", this));
    fileColumn->addWidget(m_files, 1);
    top->addLayout(fileColumn);
    top->addWidget(m_preview, 1);
    top->addLayout(controls);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top, 1);
    layout->addLayout(buttons.layout);
    layout->addWidget(m_hints->statusBar());

    if (editing) {
        m_title->setText(qs(trimmed(editing->Title)));
        // MatchFixedString ignores case, so a record naming TOWER.PNG finds tower.png in the list.
        const QList<QListWidgetItem*> found = m_files->findItems(qs(trimmed(editing->FileName)), Qt::MatchFixedString);
        // The picture of an add-on stays; only a file that is not in the list may be chosen anew.
        m_files->setEnabled(found.isEmpty());
        // The recorded spelling is kept as the file name, while the picture is read under the
        // list's spelling.
        m_fileName = qs(trimmed(editing->FileName));
        if (!found.isEmpty()) {
            m_files->setCurrentItem(found.first());
            m_picture = keyColourToAlpha(readPicture(m_folder / utf8(found.first()->text())).image);
        }
        // Without its picture the add-on keeps the size it was made at, unless another file is chosen.
        m_storedSize = QSize(editing->ImageWidth, editing->ImageHeight);
        // The record's scales carry signs: the signs become the Mirror and Flip boxes.
        m_scaleX = std::fabs(editing->ScaleX);
        m_scaleY = std::fabs(editing->ScaleY);
        m_mirror->setChecked(editing->ScaleX < 0);
        m_flip->setChecked(editing->ScaleY < 0);
        // Only the low two bits count, so 5 quarter turns shows as 90°.
        m_turn->setCurrentIndex(editing->QuarterTurns & 3);
        m_lock->setChecked(editing->LockAspect != 0);
        m_offsetHoriz->setText(formatShort(editing->OffsetHoriz));
        m_offsetVert->setText(formatShort(editing->OffsetVert));
        // Clamped to the seven list items, so a stored class of 9 shows + 6.
        m_move->setCurrentIndex(std::clamp<int>(editing->MoveModClass, 0, 6));
        m_toHit->setCurrentIndex(std::clamp<int>(editing->ToHitModClass, 0, 6));
        m_height->setText(QString::number(editing->Height));
        m_cf->setText(QString::number(editing->CF));
        m_rules->setText(qs(trimmed(editing->GameRules)));
        // setChecked sends no clicked signal, so without this call the mirror, flip and lock
        // settings would not reach the preview.
        drawPreview();
    } else {
        m_offsetHoriz->setText("0.0");
        m_offsetVert->setText("0.0");
        // A new add-on starts on the first file, which also gives its title; an empty folder
        // leaves the preview blank.
        if (m_files->count() > 0)
            chooseFile(m_files->item(0)->text());
    }
}

QString AddOnDialog::infoText() const
{
    return m_hints->infoText();
}

QLineEdit* AddOnDialog::numberBox(const char* name, const char* hintText)
{
    // The hints object makes the box under this name and hint; this dialog only centres its text.
    QLineEdit* box = m_hints->numberBox(name, hintText);
    box->setAlignment(Qt::AlignCenter);
    return box;
}

void AddOnDialog::chooseFile(const QString& name)
{
    // Only an exact, case-sensitive list name is accepted; any other name leaves the dialog
    // unchanged.
    const QList<QListWidgetItem*> found = m_files->findItems(name, Qt::MatchExactly);
    if (found.isEmpty())
        return;
    m_files->setCurrentItem(found.first());
    m_fileName = name;
    const int dot = name.lastIndexOf('.');
    // The title is the name without its last extension: tower.old.png gives tower.old, and a name
    // with no dot stays whole.
    m_title->setText(dot < 0 ? name : name.left(dot));
    // A new file starts at full size with no offset; mirror, flip, turn and lock keep their
    // settings.
    m_scaleX = m_scaleY = 1.0;
    m_offsetHoriz->setText("0.0");
    m_offsetVert->setText("0.0");
    m_picture = keyColourToAlpha(readPicture(m_folder / utf8(name)).image);
    drawPreview();
}

void AddOnDialog::reset()
{
    m_scaleX = m_scaleY = 1.0;
    m_offsetHoriz->setText("0.0");
    m_offsetVert->setText("0.0");
    m_mirror->setChecked(false);
    m_flip->setChecked(false);
    m_turn->setCurrentIndex(0);
    // setChecked sends no clicked signal, so both scales are set equal above instead of through
    // the lock handler.
    m_lock->setChecked(true);
    drawPreview();
}

bool AddOnDialog::sideways() const
{
    // Indices 1 (90°) and 3 (270°) are odd: the picture lies across the map, with its width
    // running down.
    return (m_turn->currentIndex() & 1) != 0;
}

AddOnValues AddOnDialog::values() const
{
    AddOnValues v;
    v.Title = utf8(m_title->text());
    v.FileName = utf8(m_fileName);
    // When no picture could be read, m_storedSize is handed back instead.
    const QSize pixels = m_picture.isNull() ? m_storedSize : m_picture.size();
    v.ImageWidth = pixels.width();
    v.ImageHeight = pixels.height();
    v.ScaleX = m_scaleX;
    v.ScaleY = m_scaleY;
    v.Mirror = m_mirror->isChecked();
    v.Flip = m_flip->isChecked();
    v.QuarterTurns = m_turn->currentIndex();
    v.OffsetHoriz = NumberOf(utf8(m_offsetHoriz->text()));
    v.OffsetVert = NumberOf(utf8(m_offsetVert->text()));
    v.LockAspect = m_lock->isChecked();
    v.MoveModClass = m_move->currentIndex();
    v.ToHitModClass = m_toHit->currentIndex();
    v.Height = int(nearest(NumberOf(utf8(m_height->text()))));
    v.CF = int(nearest(NumberOf(utf8(m_cf->text()))));
    v.GameRules = utf8(m_rules->text());
    return v;
}

void AddOnDialog::leaveSizeBox(QLineEdit* box)
{
    bool isNumber = false;
    const double value = box->text().trimmed().toDouble(&isNumber);
    const bool widthBox = box == m_widthMeters || box == m_widthHexes;
    // The picture's side that lies along the box's side of the map, and the scale of that side.
    const bool pictureWidth = widthBox != sideways();
    const int pixels = pictureWidth ? m_picture.width() : m_picture.height();
    // A non-number beeps and is undone. A value of 0 or less, an unchanged text or a missing
    // picture is undone silently, so an untouched box keeps its exact scale instead of its rounded
    // text.
    if (!isNumber || value <= 0 || box->text() == DialogHints::focusText(box) || pixels <= 0) {
        if (!isNumber)
            m_prompts.beep();
        box->setText(DialogHints::focusText(box));
        return;
    }
    const bool meters = box == m_widthMeters || box == m_heightMeters;
    // Metres are first turned into hexes, then scaled against the picture's side: 45 metres on a
    // 444-pixel side gives 45/30 × 222/444 = 0.75, and 3 hexes gives 1.5.
    const double scale = (meters ? value / HexMeters : value) * HexPixels / pixels;
    (pictureWidth ? m_scaleX : m_scaleY) = scale;
    // With the lock on, the other side takes the same scale, which keeps the picture's
    // proportions.
    if (m_lock->isChecked())
        (pictureWidth ? m_scaleY : m_scaleX) = scale;
    // The redraw rewrites all four size boxes from the new scales, so the matching box in the
    // other unit follows.
    drawPreview();
}

void AddOnDialog::leaveBox(QLineEdit* box)
{
    // The four size boxes go through leaveSizeBox; the remaining boxes are checked here.
    if (box == m_widthMeters || box == m_heightMeters || box == m_widthHexes || box == m_heightHexes) {
        leaveSizeBox(box);
    } else if (box == m_offsetHoriz || box == m_offsetVert) {
        bool isNumber = false;
        const double value = box->text().trimmed().toDouble(&isNumber);
        if (!isNumber)
            m_prompts.beep();
        // Offsets outside 0 to 1 hex are undone: 1.5 or -0.2 goes back to the text held at focus.
        if (!isNumber || value < 0 || value > 1) {
            box->setText(DialogHints::focusText(box));
            return;
        }
        // An unchanged offset skips the redraw, which would reformat the boxes.
        if (box->text() != DialogHints::focusText(box))
            drawPreview();
    } else if (box == m_height || box == m_cf) {
        // Rounded to a whole number, with a negative result undone: 2.6 becomes 3, and -1 goes
        // back to the text held at focus.
        const long long value = nearest(NumberOf(utf8(box->text())));
        box->setText(value < 0 ? DialogHints::focusText(box) : QString::number(value));
    }
}

void AddOnDialog::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    // Redrawn on each resize, because the fit of the picture follows the label's current size.
    drawPreview();
}

void AddOnDialog::drawPreview()
{
    // With no picture, both the kept image and the label are cleared; the size captions and boxes
    // keep their last texts.
    if (m_picture.isNull()) {
        m_shown = QImage();
        m_preview->clear();
        return;
    }
    m_imageSize->setText(QString("%1 x %2 pixels").arg(m_picture.width()).arg(m_picture.height()));
    // From here on, sides as the add-on lies on the map: turned sideways, the picture's width
    // runs down.
    const bool turned = sideways();
    const int w = turned ? m_picture.height() : m_picture.width();
    const int h = turned ? m_picture.width() : m_picture.height();
    const double scaleW = turned ? m_scaleY : m_scaleX, scaleH = turned ? m_scaleX : m_scaleY;
    // The preview area follows the dialog, between 300 pixels and the picture's size plus 100.
    const int areaW = std::clamp(m_preview->width(), PreviewMin, std::max(PreviewMin, w + 100));
    // For a 1000 x 400 picture in a 600 x 500 label, areaW is 600 and areaH is clamp(500, 300,
    // 500) = 500.
    const int areaH = std::clamp(m_preview->height(), PreviewMin, std::max(PreviewMin, h + 100));
    const double scaledW = w * scaleW, scaledH = h * scaleH;
    // The sized picture is fitted to the area less 100 pixels: 1000 x 400 at scale 1 in a 600 x
    // 500 area gives fit = min(500/1000, 400/400) = 0.5, so 500 x 200.
    const double fit = std::min((areaW - 100) / scaledW, (areaH - 100) / scaledH);
    // Each fitted side is at least 1 pixel, so a very small scale still gives a rectangle to draw.
    const QSize fitted(std::max(1, int(nearest(scaledW * fit))), std::max(1, int(nearest(scaledH * fit))));

    // The size at scale 1: a 444 x 222 picture reads 60.0 x 30.0 metres and 2.00 x 1.00 hexes.
    m_fullResSize->setText(format(w / HexPixels * HexMeters, 1) + " x " + format(h / HexPixels * HexMeters, 1) +
                           ",   " + format(w / HexPixels, 2) + " x " + format(h / HexPixels, 2));
    // The size boxes are rewritten from the scales on every redraw; this is how an entry in one
    // unit updates the other.
    m_widthMeters->setText(format(w / HexPixels * HexMeters * scaleW, 1));
    m_heightMeters->setText(format(h / HexPixels * HexMeters * scaleH, 1));
    m_widthHexes->setText(formatShort(w / HexPixels * scaleW));
    m_heightHexes->setText(formatShort(h / HexPixels * scaleH));
    const double offsetX = NumberOf(utf8(m_offsetHoriz->text()));
    const double offsetY = NumberOf(utf8(m_offsetVert->text()));
    // Offsets are written back in short form: 0.333 becomes 0.33.
    m_offsetHoriz->setText(formatShort(offsetX));
    m_offsetVert->setText(formatShort(offsetY));

    // A 52-pixel margin on each side leaves room for grid beyond the picture: a fitted 500 x 200
    // gives a 604 x 304 canvas.
    const QSize box = fitted + QSize(104, 104);
    QImage canvas(box, QImage::Format_ARGB32_Premultiplied);
    // The map colour is the background, so transparent parts of the picture show it as on the map.
    canvas.fill(m_mapColour);
    QPainter painter(&canvas);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const QImage placed = addOnVariantPicture(
        m_picture, addOnVariant(m_mirror->isChecked(), m_flip->isChecked(), m_turn->currentIndex()));
    // The turned and mirrored picture is stretched into the fitted rectangle at (52, 52), and the
    // smooth hint softens the scaling.
    painter.drawImage(QRect(QPoint(52, 52), fitted), placed);
    QPen frame(Qt::black);
    frame.setStyle(Qt::DashDotDotLine);
    painter.setPen(frame);
    painter.drawRect(QRect(QPoint(52, 52), QPoint(box.width() - 49, box.height() - 49)));

    // The hex grid at the add-on's scale, a hex centre (the anchor) placed so that the picture
    // stands where it will stand over its anchor hex.
    const double perPixel = scaledW >= scaledH ? fitted.width() / scaledW : fitted.height() / scaledH;
    // g reaches from a hex's centre to its left and right corners and f to its top and bottom
    // edges, so a hex is 2f = 222 × perPixel high, matching HexPixels.
    const double g = 128 * perPixel, f = 111 * perPixel;
    // The anchor moves against the offset. A horizontal offset of 1 puts it one column step (1.5g)
    // left of the centre, so the picture stands to its right; a vertical offset of 1 puts it one
    // hex lower, so the picture stands above it.
    const QPointF anchor(box.width() / 2.0 - offsetX * 1.5 * g, box.height() / 2.0 + offsetY * 2 * f);
    QPen grid(QColor(0, 0, 0, 160));
    // The line width follows the hex size: f = 111 (perPixel 1) gives 222/70, rounded to 3, while
    // small hexes keep a width of 1.
    grid.setWidth(std::max(1, int(nearest(2 * f / 70))));
    painter.setPen(grid);
    painter.setRenderHint(QPainter::Antialiasing);
    // Columns and rows are counted both ways from the anchor, two more than the canvas holds, so
    // the grid still covers the canvas after an offset.
    const int columns = int(box.width() / (1.5 * g)) + 2, rows = int(box.height() / (2 * f)) + 2;
    for (int c = -columns; c <= columns; ++c) {
        for (int r = -rows; r <= rows; ++r) {
            // Odd columns drop half a hex. c % 2 is -1 for a negative odd c, so those columns
            // shift too, and the pattern is the same on both sides of the anchor.
            const QPointF centre = anchor + QPointF(c * 1.5 * g, r * 2 * f + ((c % 2) != 0 ? f : 0.0));
            const QPointF corners[] = {centre + QPointF(-g / 2, -f), centre + QPointF(g / 2, -f),
                                       centre + QPointF(g, 0),       centre + QPointF(g / 2, f),
                                       centre + QPointF(-g / 2, f),  centre + QPointF(-g, 0)};
            painter.drawPolygon(corners, 6);
        }
    }
    painter.end();
    // Kept alongside the label's pixmap, so preview() can return it.
    m_shown = canvas;
    m_preview->setPixmap(QPixmap::fromImage(canvas));
}

}  // namespace tavelin

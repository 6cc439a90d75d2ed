/*
 * Supports the programs that take the guide's pictures. One ShotRun, reached through shotRun(),
 * holds the output and staging folders, a count of written pictures and a failure flag; save()
 * writes each picture there after cutting it down to an indexed palette. ShotPrompts answers for
 * the user and hands each modal dialog to the oldest queued handler, such as those that shoot()
 * and previewShot() build, which grab the shown dialog and cancel it. Hands sends presses, moves
 * and releases at hex centres to the window's edit session. settle() runs the event loop between
 * steps so that a grab sees a finished window.
 */
#include "app/guide/shotkit.h"

#include "app/shell/mainwindow.h"
#include "app/view/mapview.h"
#include "editing/editsession.h"
#include "editing/geometry.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QImageWriter>
#include <QLabel>
#include <QLineEdit>
#include <QPrintPreviewWidget>
#include <QPushButton>

#include <algorithm>
#include <climits>
#include <cstdio>

namespace tavelin::guide {

namespace {

// The picture in 256 colours, so that the guide stays small: the most used colours (counted on 5 bits a
// channel, each the mean of what it stands for) make the palette, and every pixel takes the nearest.
// The window's own colours are few and exact; only the map's textures lose a little.
QImage fewColours(const QImage& picture)
{
    // In 32-bit RGB every scan line can be read as an array of QRgb, whatever format the picture
    // came in.
    const QImage rgb = picture.convertToFormat(QImage::Format_RGB32);
    struct Bucket {
        qint64 count = 0, r = 0, g = 0, b = 0;
    };
    // 32768 is 2^15: one bucket for each combination of 5-bit red, green and blue.
    std::vector<Bucket> buckets(32768);
    // Drops the low 3 bits of each channel and packs red highest: rgb(255, 128, 7) gives 31<<10 |
    // 16<<5 | 0 = 32256.
    const auto key = [](QRgb c) { return (qRed(c) >> 3) << 10 | (qGreen(c) >> 3) << 5 | (qBlue(c) >> 3); };
    for (int y = 0; y < rgb.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
        for (int x = 0; x < rgb.width(); ++x) {
            // The sums let the palette colour be the mean of the real pixels that fell in the
            // bucket, not the bucket's corner.
            Bucket& bucket = buckets[std::size_t(key(line[x]))];
            ++bucket.count;
            bucket.r += qRed(line[x]);
            bucket.g += qGreen(line[x]);
            bucket.b += qBlue(line[x]);
        }
    }
    // Only buckets that occur become candidates, so a picture with fewer than 256 of them gets a
    // shorter palette.
    std::vector<int> used;
    for (int i = 0; i < int(buckets.size()); ++i)
        if (buckets[std::size_t(i)].count > 0)
            used.push_back(i);
    // Most used first; equal counts by bucket number, so every run picks the same colours.
    std::stable_sort(used.begin(), used.end(),
                     [&](int a, int b) { return buckets[std::size_t(a)].count > buckets[std::size_t(b)].count; });
    QList<QRgb> palette;
    for (std::size_t i = 0; i < used.size() && i < 256; ++i) {
        const Bucket& bucket = buckets[std::size_t(used[i])];
        // Each bucket in used has a count of at least one, so these divisions are defined.
        palette.append(qRgb(int(bucket.r / bucket.count), int(bucket.g / bucket.count), int(bucket.b / bucket.count)));
    }
    // Caches, for each bucket, the palette index it maps to; -1 means not yet searched.
    std::vector<int> nearest(buckets.size(), -1);
    QImage indexed(rgb.size(), QImage::Format_Indexed8);
    indexed.setColorTable(palette);
    for (int y = 0; y < rgb.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
        uchar* out = indexed.scanLine(y);
        for (int x = 0; x < rgb.width(); ++x) {
            // The search runs once per bucket, with the first pixel met in it, and every later
            // pixel of that bucket reuses the result.
            int& best = nearest[std::size_t(key(line[x]))];
            if (best < 0) {
                int bestDistance = INT_MAX;
                for (int i = 0; i < palette.size(); ++i) {
                    const int dr = qRed(palette[i]) - qRed(line[x]);
                    const int dg = qGreen(palette[i]) - qGreen(line[x]);
                    const int db = qBlue(palette[i]) - qBlue(line[x]);
                    // Weighted squared distance with green 4, red 3, blue 2: a difference of 10 in
                    // red alone gives 300, in green alone 400.
                    const int distance = 3 * dr * dr + 4 * dg * dg + 2 * db * db;
                    // Strict less-than keeps the lower, more used palette index on a tie.
                    if (distance < bestDistance) {
                        bestDistance = distance;
                        best = i;
                    }
                }
            }
            out[x] = uchar(best);
        }
    }
    return indexed;
}

// The staging folder's path in any text a window shows is replaced by the folder a user has.
void hideStagingPath(QWidget& window)
{
    const QString home = QString::fromStdString(shotRun().home.string());
    for (QLineEdit* box : window.findChildren<QLineEdit*>())
        if (box->text().contains(home))
            box->setText(box->text().replace(home, ShownHome));
    for (QLabel* label : window.findChildren<QLabel*>())
        if (label->text().contains(home))
            label->setText(label->text().replace(home, ShownHome));
    for (QComboBox* drop : window.findChildren<QComboBox*>())
        for (int i = 0; i < drop->count(); ++i)
            if (drop->itemText(i).contains(home))
                drop->setItemText(i, drop->itemText(i).replace(home, ShownHome));
}

}  // namespace

ShotRun& shotRun()
{
    // Built on the first call and shared by every caller after it.
    static ShotRun run;
    return run;
}

void settle(int milliseconds)
{
    // The loop runs at least once, even for zero milliseconds; each pass handles events for up to
    // 20 ms and then delivers posted ones.
    QElapsedTimer clock;
    clock.start();
    do {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QCoreApplication::sendPostedEvents();
    } while (clock.elapsed() < milliseconds);
}

void save(const QImage& picture, const QString& name)
{
    const QString file = QString::fromStdString((shotRun().out / (name.toStdString() + ".png")).string());
    QImageWriter writer(file, "png");
    writer.setQuality(0);  // the smallest file: PNG stays lossless
    QImage plain = fewColours(picture);
    plain.setDotsPerMeterX(3780);  // 96 dpi, written the same on every run
    plain.setDotsPerMeterY(3780);
    // A failed write leaves the count unchanged and marks the whole run as failed.
    if (!writer.write(plain)) {
        std::fprintf(stderr, "guideshots: cannot write %s: %s\n", qPrintable(file), qPrintable(writer.errorString()));
        shotRun().failed = true;
        return;
    }
    ++shotRun().written;
}

QImage grabWindow(QWidget& window)
{
    // The text is replaced before settling, so the relaid-out window is painted before the grab.
    hideStagingPath(window);
    settle();
    return window.grab().toImage();
}

void ShotPrompts::showMessage(MessageIcon, std::string_view title, std::string_view text)
{
    // Printed with explicit lengths because a string_view need not end in a null.
    std::fprintf(stderr, "guideshots: message \"%.*s\": %.*s\n", int(title.size()), title.data(), int(text.size()),
                 text.data());
}

int ShotPrompts::exec(QDialog& dialog)
{
    // With no handler waiting, the dialog is never shown and comes back as cancelled.
    if (handlers.empty())
        return QDialog::Rejected;
    // Handlers run first in, first out; taking this one off before it runs lets it queue handlers
    // for dialogs it opens.
    auto handler = std::move(handlers.front());
    handlers.erase(handlers.begin());
    // Shown without a modal loop and settled, so it is laid out and painted before the handler
    // grabs it; the handler's return value becomes the result of exec.
    dialog.show();
    settle();
    const int result = handler(dialog);
    dialog.hide();
    return result;
}

std::function<int(QDialog&)> shoot(const QString& name, QSize size)
{
    return [name, size](QDialog& dialog) {
        // The default, invalid size keeps the dialog at its own size.
        if (size.isValid())
            dialog.resize(size);
        save(grabWindow(dialog), name);
        return int(QDialog::Rejected);
    };
}

void Hands::click(int col, int row, int button, int shift)
{
    const MapPoint at = hexCentre(col, row);
    // A move with no button held comes first, then the press and release at the same centre.
    session().mouseMove(0, shift, at.x, at.y);
    session().mousePress(button, shift, at.x, at.y);
    session().mouseRelease(button, shift, at.x, at.y);
}

void Hands::drag(const std::vector<HexPos>& hexes)
{
    // hexes must not be empty: its first and last entries are read. The left button stays held
    // from the press at the first hex, through a move over every hex including the first, to the
    // release at the last.
    const MapPoint first = hexCentre(hexes.front());
    session().mousePress(MouseButton::Left, 0, first.x, first.y);
    for (const HexPos& hex : hexes) {
        const MapPoint at = hexCentre(hex);
        session().mouseMove(MouseButton::Left, 0, at.x, at.y);
    }
    const MapPoint last = hexCentre(hexes.back());
    session().mouseRelease(MouseButton::Left, 0, last.x, last.y);
}

void Hands::path(const std::vector<HexPos>& turns)
{
    for (const HexPos& hex : turns) {
        const MapPoint at = hexCentre(hex);
        session().mouseMove(0, 0, at.x, at.y);
        session().mousePress(MouseButton::Left, 0, at.x, at.y);
        session().mouseRelease(MouseButton::Left, 0, at.x, at.y);
    }
    // turns must not be empty; the right click at the last turn ends the path.
    const MapPoint end = hexCentre(turns.back());
    session().mousePress(MouseButton::Right, 0, end.x, end.y);
    session().mouseRelease(MouseButton::Right, 0, end.x, end.y);
}

void Hands::fill(int col1, int row1, int col2, int row2)
{
    // fill(2, 3, 4, 5) makes three drags, one per column, each over rows 3 to 5.
    for (int col = col1; col <= col2; ++col) {
        std::vector<HexPos> run;
        for (int row = row1; row <= row2; ++row)
            run.push_back({col, row});
        drag(run);
    }
}

void Hands::use(int tool, int graphic)
{
    // The tool is chosen before the graphic, then a short settle lets the choice take effect.
    session().toolClick(tool);
    session().graphicClick(graphic);
    settle(20);
}

EditSession& Hands::session()
{
    return m_window.session();
}

QImage mapPicture(MainWindow& window)
{
    // Focus loss, full redraw and settle come before the view's image is read, so the picture
    // shows the finished map.
    window.session().mapFocusLost();
    window.redrawWholeMap(true);
    settle(120);
    // The whole sheet with its border hexes, as the view draws it, whatever part the window shows.
    const QImage sheet = window.mapView().image();
    // When the view holds no image, only the widget's visible part is grabbed.
    return sheet.isNull() ? window.mapView().grab().toImage() : sheet;
}

void previewShot(ShotPrompts& prompts, QDialog& printDialog, const QString& name, bool allPages)
{
    // Queued before Preview is pressed, so the preview dialog, opened through the prompts' exec,
    // finds it waiting.
    prompts.handlers.push_back([name, allPages](QDialog& shown) {
        // Wide for all pages side by side, tall for a single readable page.
        shown.resize(allPages ? QSize(1100, 560) : QSize(760, 940));
        settle(100);
        auto* pages = shown.findChild<QPrintPreviewWidget*>();
        // Without a preview widget no picture is taken and the dialog is cancelled.
        if (!pages)
            return int(QDialog::Rejected);
        // Each step settles before the next, so the fit uses pages that are already laid out.
        pages->setViewMode(allPages ? QPrintPreviewWidget::AllPagesView : QPrintPreviewWidget::SinglePageView);
        pages->updatePreview();
        settle(200);
        pages->fitInView();
        settle(300);
        save(pages->grab().toImage(), name);
        return int(QDialog::Rejected);
    });
    // With no button of that name, nothing is pressed and the handler stays queued for whichever
    // dialog comes next.
    if (auto* preview = printDialog.findChild<QPushButton*>("PreviewButton"))
        preview->click();
}

}  // namespace tavelin::guide

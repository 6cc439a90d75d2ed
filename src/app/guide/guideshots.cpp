// Draws the pictures of the user's guide from the designer's own windows, so that the guide shows
// the program as it is built. Runs at build time on the offscreen platform:
//
//     guideshots PROGRAM_FOLDER OUT_FOLDER
//
// PROGRAM_FOLDER is the build's program folder (palettes, sample maps); it is copied to
// OUT_FOLDER/home first, so the designer's settings and saves never touch it. The pictures go to
// OUT_FOLDER as PNG files. The same program folder gives the same pictures: fixed window sizes,
// style, fonts and random seed, and no date or path of this machine in any picture.

#include "app/common/designerstate.h"
#include "app/common/prompts.h"
#include "app/dialogs/recoverdialog.h"
#include "app/shell/mainmenu.h"
#include "app/shell/mainwindow.h"
#include "app/view/graphicbox.h"
#include "app/view/mapview.h"
#include "app/view/toolpanel.h"
#include "editing/editsession.h"
#include "editing/geometry.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QElapsedTimer>
#include <QImageWriter>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPushButton>
#include <QStatusBar>
#include <QStyleFactory>
#include <QTabWidget>

#include <algorithm>
#include <chrono>
#include <climits>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <thread>

namespace fs = std::filesystem;
using namespace tavelin;

namespace {

// The program folder as the guide names it, in place of the staging folder's real path.
const QString ShownHome = QStringLiteral("~/.local/share/korvane-map");

struct Run {
    fs::path out;
    fs::path home;
    int written = 0;
    bool failed = false;
};

Run* run = nullptr;

// Lets queued events, timers and layouts settle: the pictures are taken only of a finished window.
void settle(int milliseconds = 60)
{
    QElapsedTimer clock;
    clock.start();
    do {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QCoreApplication::sendPostedEvents();
    } while (clock.elapsed() < milliseconds);
}

// The picture in 256 colours, so that the guide stays small: the most used colours (counted on 5 bits a
// channel, each the mean of what it stands for) make the palette, and every pixel takes the nearest.
// The window's own colours are few and exact; only the map's textures lose a little.
QImage fewColours(const QImage& picture)
{
    const QImage rgb = picture.convertToFormat(QImage::Format_RGB32);
    struct Bucket {
        qint64 count = 0, r = 0, g = 0, b = 0;
    };
    std::vector<Bucket> buckets(32768);
    const auto key = [](QRgb c) { return (qRed(c) >> 3) << 10 | (qGreen(c) >> 3) << 5 | (qBlue(c) >> 3); };
    for (int y = 0; y < rgb.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
        for (int x = 0; x < rgb.width(); ++x) {
            Bucket& bucket = buckets[std::size_t(key(line[x]))];
            ++bucket.count;
            bucket.r += qRed(line[x]);
            bucket.g += qGreen(line[x]);
            bucket.b += qBlue(line[x]);
        }
    }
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
        palette.append(qRgb(int(bucket.r / bucket.count), int(bucket.g / bucket.count), int(bucket.b / bucket.count)));
    }
    std::vector<int> nearest(buckets.size(), -1);
    QImage indexed(rgb.size(), QImage::Format_Indexed8);
    indexed.setColorTable(palette);
    for (int y = 0; y < rgb.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
        uchar* out = indexed.scanLine(y);
        for (int x = 0; x < rgb.width(); ++x) {
            int& best = nearest[std::size_t(key(line[x]))];
            if (best < 0) {
                int bestDistance = INT_MAX;
                for (int i = 0; i < palette.size(); ++i) {
                    const int dr = qRed(palette[i]) - qRed(line[x]);
                    const int dg = qGreen(palette[i]) - qGreen(line[x]);
                    const int db = qBlue(palette[i]) - qBlue(line[x]);
                    const int distance = 3 * dr * dr + 4 * dg * dg + 2 * db * db;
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

void save(const QImage& picture, const QString& name)
{
    const QString file = QString::fromStdString((run->out / (name.toStdString() + ".png")).string());
    QImageWriter writer(file, "png");
    writer.setQuality(0);  // the smallest file: PNG stays lossless
    QImage plain = fewColours(picture);
    plain.setDotsPerMeterX(3780);  // 96 dpi, written the same on every run
    plain.setDotsPerMeterY(3780);
    if (!writer.write(plain)) {
        std::fprintf(stderr, "guideshots: cannot write %s: %s\n", qPrintable(file), qPrintable(writer.errorString()));
        run->failed = true;
        return;
    }
    ++run->written;
}

// The staging folder's path in any text a window shows is replaced by the folder a user has.
void hideStagingPath(QWidget& window)
{
    const QString home = QString::fromStdString(run->home.string());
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

QImage grabWindow(QWidget& window)
{
    hideStagingPath(window);
    settle();
    return window.grab().toImage();
}

// The prompts of a designer nobody sits at: questions answered Yes (so that commands go on),
// messages reported on stderr, and each modal dialog handed to the next waiting handler, which
// takes its picture; a dialog nobody waits for is cancelled.
class ShotPrompts final : public Prompts {
public:
    std::vector<std::function<int(QDialog&)>> handlers;

    void showMessage(MessageIcon, std::string_view title, std::string_view text) override
    {
        std::fprintf(stderr, "guideshots: message \"%.*s\": %.*s\n", int(title.size()), title.data(), int(text.size()),
                     text.data());
    }
    void beep() override {}
    std::string InputBox(std::string_view, std::string_view, std::string_view defaultText) override
    {
        return std::string(defaultText);
    }
    Answer ask(MessageIcon, std::string_view, std::string_view) override { return Answer::Yes; }
    QString saveFileName(const QString&, const QString&, const QString&, const QString&) override { return {}; }
    int exec(QDialog& dialog) override
    {
        if (handlers.empty())
            return QDialog::Rejected;
        auto handler = std::move(handlers.front());
        handlers.erase(handlers.begin());
        dialog.show();
        settle();
        const int result = handler(dialog);
        dialog.hide();
        return result;
    }
    bool chooseColor(QColor&, const QString&) override { return false; }
    bool openUrl(const QUrl&) override { return false; }
};

// A handler that takes the dialog's picture and cancels it.
std::function<int(QDialog&)> shoot(const QString& name, QSize size = {})
{
    return [name, size](QDialog& dialog) {
        if (size.isValid())
            dialog.resize(size);
        save(grabWindow(dialog), name);
        return int(QDialog::Rejected);
    };
}

bool copyFolder(const fs::path& from, const fs::path& to)
{
    std::error_code error;
    fs::copy(from, to, fs::copy_options::recursive | fs::copy_options::overwrite_existing, error);
    if (error) {
        std::fprintf(stderr, "guideshots: cannot copy %s: %s\n", from.c_str(), error.message().c_str());
        return false;
    }
    return true;
}

// --- the main window with its parts named ---

struct Callout {
    QString text;
    QRect part;    // in the window
    bool below;    // the label under the window (else above it)
    double along;  // where along the top or bottom edge the label sits, 0..1
};

QImage withCallouts(const QImage& window, const std::vector<Callout>& callouts)
{
    const int margin = 46;
    QImage canvas(window.width(), window.height() + 2 * margin, QImage::Format_RGB32);
    canvas.fill(Qt::white);
    QPainter painter(&canvas);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.drawImage(0, margin, window);
    painter.setPen(QPen(QColor(150, 150, 150), 1));
    painter.drawRect(QRect(0, margin, window.width() - 1, window.height() - 1));
    QFont font("Liberation Sans", 11);
    font.setBold(true);
    painter.setFont(font);
    const QColor ink(176, 36, 24);
    for (const Callout& c : callouts) {
        const QRect part = c.part.translated(0, margin);
        const QSize textSize = painter.fontMetrics().size(0, c.text) + QSize(16, 8);
        const int x = std::clamp(int(c.along * canvas.width()) - textSize.width() / 2, 4,
                                 canvas.width() - textSize.width() - 4);
        const int y = c.below ? canvas.height() - margin / 2 - textSize.height() / 2 + 4 : margin / 2 - textSize.height() / 2 - 4;
        const QRect label(QPoint(x, y), textSize);
        // The part is outlined; a leader runs from the label to the nearest point of the outline.
        painter.setPen(QPen(ink, 3));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(part.adjusted(2, 2, -2, -2));
        const QPoint from(label.center().x(), c.below ? label.top() : label.bottom());
        const QPoint to(std::clamp(from.x(), part.left() + 12, part.right() - 12), c.below ? part.bottom() - 2 : part.top() + 2);
        painter.drawLine(from, to);
        painter.setBrush(QColor(255, 244, 214));
        painter.drawRoundedRect(label, 5, 5);
        painter.setPen(ink);
        painter.drawText(label, Qt::AlignCenter, c.text);
    }
    return canvas;
}

// Pictures in a row, each named below it.
QImage sideBySide(const std::vector<std::pair<QImage, QString>>& pictures)
{
    const int gap = 14;
    const int captionHeight = 24;
    int width = gap;
    int height = 0;
    for (const auto& [picture, name] : pictures) {
        width += picture.width() + gap;
        height = std::max(height, picture.height());
    }
    QImage sheet(width, height + captionHeight + gap, QImage::Format_RGB32);
    sheet.fill(Qt::white);
    QPainter painter(&sheet);
    QFont font("Liberation Sans", 10);
    font.setBold(true);
    painter.setFont(font);
    int x = gap;
    for (const auto& [picture, name] : pictures) {
        painter.drawImage(x, gap / 2, picture);
        painter.setPen(QColor(150, 150, 150));
        painter.drawRect(QRect(x, gap / 2, picture.width() - 1, picture.height() - 1));
        painter.setPen(Qt::black);
        painter.drawText(QRect(x, gap / 2 + height, picture.width(), captionHeight), Qt::AlignCenter, name);
        x += picture.width() + gap;
    }
    return sheet;
}

QRect partOf(QWidget& window, QWidget& part)
{
    return QRect(part.mapTo(&window, QPoint(0, 0)), part.size());
}

// --- driving the edit session as the mouse does ---

class Hands {
public:
    explicit Hands(MainWindow& window) : m_window(window) {}

    void click(int col, int row, int button = MouseButton::Left, int shift = 0)
    {
        const MapPoint at = hexCentre(col, row);
        session().mouseMove(0, shift, at.x, at.y);
        session().mousePress(button, shift, at.x, at.y);
        session().mouseRelease(button, shift, at.x, at.y);
    }
    // A held drag through the hexes, as painting many hexes does.
    void drag(const std::vector<HexPos>& hexes)
    {
        const MapPoint first = hexCentre(hexes.front());
        session().mousePress(MouseButton::Left, 0, first.x, first.y);
        for (const HexPos& hex : hexes) {
            const MapPoint at = hexCentre(hex);
            session().mouseMove(MouseButton::Left, 0, at.x, at.y);
        }
        const MapPoint last = hexCentre(hexes.back());
        session().mouseRelease(MouseButton::Left, 0, last.x, last.y);
    }
    // A path: a click where it starts and where it turns, a right-click to end it.
    void path(const std::vector<HexPos>& turns)
    {
        for (const HexPos& hex : turns) {
            const MapPoint at = hexCentre(hex);
            session().mouseMove(0, 0, at.x, at.y);
            session().mousePress(MouseButton::Left, 0, at.x, at.y);
            session().mouseRelease(MouseButton::Left, 0, at.x, at.y);
        }
        const MapPoint end = hexCentre(turns.back());
        session().mousePress(MouseButton::Right, 0, end.x, end.y);
        session().mouseRelease(MouseButton::Right, 0, end.x, end.y);
    }
    // Every hex of the rectangle, column by column.
    void fill(int col1, int row1, int col2, int row2)
    {
        for (int col = col1; col <= col2; ++col) {
            std::vector<HexPos> run;
            for (int row = row1; row <= row2; ++row)
                run.push_back({col, row});
            drag(run);
        }
    }
    void use(int tool, int graphic)
    {
        session().toolClick(tool);
        session().graphicClick(graphic);
        settle(20);
    }

private:
    EditSession& session() { return m_window.session(); }
    MainWindow& m_window;
};

QImage mapPicture(MainWindow& window)
{
    window.session().mapFocusLost();
    window.redrawWholeMap(true);
    settle(120);
    // The whole sheet with its border hexes, as the view draws it, whatever part the window shows.
    const QImage sheet = window.mapView().image();
    return sheet.isNull() ? window.mapView().grab().toImage() : sheet;
}

// Presses the Print dialog's Preview and takes the picture of its pages: every page side by side,
// or the first page alone, large enough to read.
void previewShot(ShotPrompts& prompts, QDialog& printDialog, const QString& name, bool allPages)
{
    prompts.handlers.push_back([name, allPages](QDialog& shown) {
        shown.resize(allPages ? QSize(1100, 560) : QSize(760, 940));
        settle(100);
        auto* pages = shown.findChild<QPrintPreviewWidget*>();
        if (!pages)
            return int(QDialog::Rejected);
        pages->setViewMode(allPages ? QPrintPreviewWidget::AllPagesView : QPrintPreviewWidget::SinglePageView);
        pages->updatePreview();
        settle(200);
        pages->fitInView();
        settle(300);
        save(pages->grab().toImage(), name);
        return int(QDialog::Rejected);
    });
    if (auto* preview = printDialog.findChild<QPushButton*>("PreviewButton"))
        preview->click();
}

void takeWindowShots(MainWindow& window, ShotPrompts& prompts)
{
    const MainMenu& menu = window.menu();
    Hands hands(window);
    window.session().toolClick(3);
    window.session().graphicClick(2);  // Heavy Woods in the graphic box
    hands.click(6, 5, MouseButton::Left, 0);
    window.session().mapFocusLost();
    settle(200);

    // The window with its parts named.
    {
        const QImage picture = grabWindow(window);
        save(withCallouts(picture, {{"Tool panel", partOf(window, window.toolPanel()), false, 0.08},
                                    {"Map", partOf(window, window.mapView()), false, 0.5},
                                    {"Graphic box", partOf(window, window.graphicBox()), false, 0.92},
                                    {"Status bar", partOf(window, *window.statusBar()), true, 0.5}}),
             "window");
    }

    // Each tool's panel below the tool buttons, three side by side with their names.
    const std::vector<std::pair<int, QString>> panels{{0, "Terrain"},   {4, "Lower Paths"}, {7, "Walls"},
                                                      {8, "Levels"},    {10, "Add-Ons"},    {12, "Hex Info"}};
    std::vector<std::pair<QImage, QString>> shown;
    for (const auto& [tool, name] : panels) {
        window.session().toolClick(tool);
        if (tool == 12)
            hands.click(8, 7);  // the bridge hex: river, road and bridge in the list
        settle(120);
        ToolPanel& panel = window.toolPanel();
        int top = 0;
        for (QLabel* label : panel.findChildren<QLabel*>())
            if (label->isVisible() && label->text() == panel.title())
                top = label->mapTo(&panel, QPoint(0, 0)).y() - 4;
        shown.push_back({panel.grab(QRect(0, top, panel.width(), panel.height() - top)).toImage(), name});
    }
    save(sideBySide({shown.begin(), shown.begin() + 3}), "panels1");
    save(sideBySide({shown.begin() + 3, shown.end()}), "panels2");
    window.session().toolClick(3);
    window.session().graphicClick(1);

    // Measuring a line of sight from the hill over the woods.
    {
        window.session().toolClick(Tool::Measure);
        const MapPoint from = hexCentre(2, 6);
        const MapPoint to = hexCentre(11, 9);
        window.session().mousePress(MouseButton::Left, 0, from.x, from.y);
        window.session().mouseMove(MouseButton::Left, 0, to.x, to.y);
        window.session().mouseRelease(MouseButton::Left, 0, to.x, to.y);
        settle(150);
        const QImage picture = grabWindow(window);
        const QRect view = partOf(window, window.mapView());
        const QRect status = partOf(window, *window.statusBar());
        QImage both(view.width(), view.height() + status.height(), QImage::Format_RGB32);
        QPainter painter(&both);
        painter.drawImage(0, 0, picture.copy(view));
        painter.drawImage(0, view.height(), picture.copy(QRect(view.left(), status.top(), view.width(), status.height())));
        painter.end();
        save(both, "measure");
        window.session().endMeasure();
    }

    prompts.handlers.push_back(shoot("mapproperties"));
    menu.mapProperties->trigger();
    prompts.handlers.push_back(shoot("palettemanagement"));
    menu.paletteManagement->trigger();
    prompts.handlers.push_back(shoot("saveimage"));
    menu.saveImage->trigger();
    prompts.handlers.push_back(shoot("randommap"));
    menu.createRandom->trigger();
    prompts.handlers.push_back(shoot("shortcuts", QSize(460, 620)));
    menu.keyboardShortcuts->trigger();

    // The Print dialog with its sheet layout, the printed sheets as the preview shows them side by
    // side, and the data sheet alone.
    prompts.handlers.push_back([&prompts](QDialog& dialog) {
        save(grabWindow(dialog), "print");
        previewShot(prompts, dialog, "printed", true);
        for (QCheckBox* box : dialog.findChildren<QCheckBox*>()) {
            if (box->text() == "Map Sheet(s)" && box->isChecked())
                box->click();
            if (box->text() == "Map Information Sheet" && !box->isChecked())
                box->click();
        }
        settle();
        previewShot(prompts, dialog, "datasheet", false);
        return int(QDialog::Rejected);
    });
    // The data sheet names the map's file: the folder a user has, not the staging folder.
    const std::string mapFile = window.state().CurrentMapPath;
    window.state().CurrentMapPath = (ShownHome + "/Maps/River Valley.vrx").toStdString();
    menu.print->trigger();
    window.state().CurrentMapPath = mapFile;

    // The recovery dialog as a start after a crash shows it.
    {
        RecoverDialog recover({{"River Valley", ShownHome + "/Maps/River Valley.vrx", "13 Dec 2026 15:42"},
                               {"Untitled", "(not saved yet)", "13 Dec 2026 16:05"}},
                              [](int) { return false; }, &window);
        recover.show();
        recover.selectRow(0);
        save(grabWindow(recover), "recovery");
    }
}

// --- the worked example: from an empty sheet to a printed map ---

void takeExampleShots(MainWindow& window, ShotPrompts& prompts)
{
    Hands hands(window);
    window.menu().clearItems[0]->trigger();  // New Map (Default settings)
    settle(200);
    save(grabWindow(window), "step01");

    // Grassland over the whole sheet, then sand in the south-west.
    hands.use(0, 7);
    hands.fill(0, 0, 14, 16);
    hands.use(0, 2);
    hands.fill(0, 13, 3, 16);
    save(mapPicture(window), "step02");

    // A lake in the south-west, deepening away from its shore.
    hands.use(1, 2);
    hands.drag({{0, 14}, {1, 14}, {0, 15}, {1, 15}, {2, 15}, {0, 16}, {1, 16}, {2, 16}, {3, 16}});
    hands.use(1, 3);
    hands.drag({{0, 16}, {1, 16}});
    save(mapPicture(window), "step03");

    // The river from the north edge down to the lake.
    hands.use(2, 3);
    hands.path({{6, -1}, {6, 4}, {3, 9}, {3, 13}, {1, 14}});
    save(mapPicture(window), "step04");

    // A road from west to east that crosses the river, and its bridge.
    hands.use(4, 2);
    hands.path({{-1, 6}, {5, 6}, {14, 6}, {15, 6}});
    save(mapPicture(window), "step05");

    // Woods on the east bank.
    hands.use(3, 1);
    hands.fill(9, 9, 12, 12);
    hands.use(3, 2);
    hands.fill(10, 10, 11, 11);
    save(mapPicture(window), "step06");

    // A village at the crossroads.
    hands.use(3, 6);
    hands.drag({{7, 5}, {8, 5}, {7, 7}});
    hands.use(3, 9);
    hands.drag({{8, 7}, {9, 6}});
    hands.use(3, 11);
    hands.click(8, 4);
    save(mapPicture(window), "step07");

    // A hill in the north-east: level 1 with a level-2 top.
    hands.use(8, 1);
    hands.fill(10, 0, 13, 3);
    hands.use(8, 2);
    hands.fill(11, 1, 12, 2);
    save(mapPicture(window), "step08");

    // The title, in Map Properties.
    prompts.handlers.push_back([](QDialog& dialog) {
        if (auto* tabs = dialog.findChild<QTabWidget*>())
            tabs->setCurrentIndex(2);
        if (auto* title = dialog.findChild<QLineEdit*>("TitleText"))
            title->setText("Bridge at Harrow Ford");
        if (auto* credits = dialog.findChild<QLineEdit*>("CreditsText"))
            credits->setText("A worked example");
        settle();
        save(grabWindow(dialog), "step09");
        return int(QDialog::Accepted);
    });
    window.menu().mapProperties->trigger();
    settle(200);

    // Printing on two rows of sheets that overlap, with an assembly page to tape them by.
    prompts.handlers.push_back([&prompts](QDialog& dialog) {
        save(grabWindow(dialog), "step10");
        previewShot(prompts, dialog, "step10sheets", true);
        return int(QDialog::Rejected);
    });
    window.menu().print->trigger();
}

}  // namespace

int main(int argc, char* argv[])
{
    QApplication::setDesktopSettingsAware(false);
    QApplication application(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: guideshots PROGRAM_FOLDER OUT_FOLDER\n");
        return 1;
    }
    // A window that waits for an answer nobody gives must not hold up the build: give up after a while.
    std::thread([] {
        std::this_thread::sleep_for(std::chrono::minutes(5));
        std::fprintf(stderr, "guideshots: no pictures after 5 minutes; giving up\n");
        std::_Exit(3);
    }).detach();
    QApplication::setStyle(QStyleFactory::create("Fusion"));
    QApplication::setPalette(QApplication::style()->standardPalette());
    QApplication::setFont(QFont("Liberation Sans", 9));

    Run state;
    run = &state;
    const fs::path program = argv[1];
    state.out = argv[2];
    state.home = state.out / "home";
    std::error_code error;
    fs::remove_all(state.home, error);
    fs::create_directories(state.home, error);
    for (const char* folder : {"Palettes", "Backgrounds", "Add-Ons", "Maps", "Resources"})
        if (fs::exists(program / folder) && !copyFolder(program / folder, state.home / folder))
            return 2;
    for (const char* file : {"TIPOFDAY.TXT", "na.gif"})
        if (fs::exists(program / file) && !copyFolder(program / file, state.home / file))
            return 2;
    {
        // No tips, no picture cache or recovery copies outside the staging folder, a fixed window,
        // a print layout of two rows of two landscape sheets that overlap (a map 15 inches high), with
        // marks and an assembly page.
        std::ofstream settings(state.home / "tavelin.ini", std::ios::binary);
        settings << "[Main]\nTipOfDay=0\nPictureCache=0\nAutoSaveSeconds=0\nWindowState=0\n"
                    "[Printing]\nCurrentPrinter=Print to PDF file\nMapType=2\nCustomHeight=15\nOverlap=0.25\n"
                    "AlignMarks=1\nAssemblyGuide=1\nPrintInfo=0\nPrintOrient=2\n";
        if (!settings) {
            std::fprintf(stderr, "guideshots: cannot write the settings in %s\n", state.home.c_str());
            return 2;
        }
    }

    QElapsedTimer clock;
    clock.start();
    ShotPrompts prompts;
    DesignerOptions options;
    options.programFolder = state.home;
    options.prompts = &prompts;
    options.randomSeed = 1;
    options.singleInstance = false;
    options.registerFileType = false;
    options.recoveryFolder = state.home / "recovery";
    {
        MainWindow window(options);
        const QString sample = QString::fromStdString((state.home / "Maps" / "River Valley.vrx").string());
        if (window.startUp({sample}) != StartUpResult::Running) {
            std::fprintf(stderr, "guideshots: the designer did not start on %s\n", state.home.c_str());
            return 2;
        }
        window.setGeometry(0, 0, 1180, 860);
        settle(400);
        takeWindowShots(window, prompts);
        takeExampleShots(window, prompts);
        window.session().mapFocusLost();
        window.hide();
    }
    fs::remove_all(state.home, error);
    std::fprintf(stderr, "guideshots: %d pictures in %.1f s\n", state.written, double(clock.elapsed()) / 1000.0);
    return state.failed ? 2 : 0;
}

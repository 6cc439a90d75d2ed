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
#include "app/commands/addoncommands.h"
#include "app/dialogs/addondialog.h"
#include "app/dialogs/recoverdialog.h"
#include "app/guide/shotkit.h"
#include "app/shell/mainmenu.h"
#include "app/shell/mainwindow.h"
#include "app/view/graphicbox.h"
#include "app/view/mapview.h"
#include "app/view/toolpanel.h"
#include "editing/editsession.h"
#include "editing/geometry.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QElapsedTimer>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QStatusBar>
#include <QStyle>
#include <QStyleFactory>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <thread>

namespace fs = std::filesystem;
using namespace tavelin;
using namespace tavelin::guide;

namespace {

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

    // An add-on: the fortress picture chosen in "Add-On Graphic Selection", then placed with a click.
    window.session().toolClick(Tool::AddOns);
    prompts.handlers.push_back([](QDialog& dialog) {
        auto& selection = dynamic_cast<AddOnDialog&>(dialog);
        selection.chooseFile("Fortress.gif");
        settle();
        save(grabWindow(dialog), "addon");
        return int(QDialog::Accepted);
    });
    window.addOnCommands().add();
    hands.click(12, 13);
    settle(120);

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

    // A left-button drag across the map from the centre of one hex to the centre of another.
    const auto drag = [&window](HexPos fromHex, HexPos toHex) {
        const MapPoint from = hexCentre(fromHex.col, fromHex.row);
        const MapPoint to = hexCentre(toHex.col, toHex.row);
        window.session().mousePress(MouseButton::Left, 0, from.x, from.y);
        window.session().mouseMove(MouseButton::Left, 0, to.x, to.y);
        window.session().mouseRelease(MouseButton::Left, 0, to.x, to.y);
    };

    // Measuring a line of sight from the hill over the woods.
    {
        window.session().toolClick(Tool::Measure);
        drag({2, 6}, {11, 9});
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

    // Selecting the walled houses south of the road, copying them and a copy under the pointer,
    // ready to stamp.
    {
        window.session().toolClick(Tool::Select);
        drag({8, 12}, {11, 15});
        menu.copy->trigger();
        menu.paste->trigger();
        const MapPoint at = hexCentre(3, 3);
        window.session().mouseMove(0, 0, at.x, at.y);
        settle(150);
        save(grabWindow(window).copy(partOf(window, window.mapView())), "select");
        window.session().endPasting();
        window.session().selectNone();
        window.session().toolClick(3);
        window.session().graphicClick(1);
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

    ShotRun& state = shotRun();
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

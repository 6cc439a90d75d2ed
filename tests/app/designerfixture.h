#pragma once

// A designer started on a temporary program folder with small standard palettes, with a scripted
// answerer in place of the message boxes, input boxes, the save dialog and the modal dialogs.

#include "app/common/designerstate.h"
#include "app/dialogs/choosepalettedialog.h"
#include "app/shell/mainmenu.h"
#include "app/shell/mainwindow.h"
#include "app/view/mapview.h"
#include "app/common/prompts.h"
#include "editing/editsession.h"
#include "editing/geometry.h"
#include "model/mapfile.h"
#include "palette/palettefolders.h"
#include "palette/paletteindex.h"
#include "support/tempfolder.h"
#include "support/testpalette.h"

#include <QBuffer>
#include <QColor>
#include <QDialog>
#include <QTest>
#include <QUrl>

#include <deque>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace tavelin::test {

struct Shown {
    MessageIcon icon;
    std::string title;
    std::string text;
};

// Answers what the designer asks from queues the test fills, and records everything it showed.
class ScriptedPrompts final : public Prompts {
public:
    std::deque<Answer> answers;                        // for questions; an unplanned question is answered Cancel
    std::deque<std::string> inputs;                    // for input boxes; none left: Cancel (empty)
    std::deque<QString> saveNames;                     // for the save dialog; none left: Cancel
    std::deque<std::function<int(QDialog&)>> dialogs;  // for modal dialogs; none left: Rejected
    std::deque<std::optional<QColor>> colours;
    std::deque<bool> urlsOpened;  // whether the desktop had a program for each link; none left: it had

    std::vector<Shown> messages;
    std::vector<Shown> questions;
    std::vector<QString> saveDialogProposals;
    std::vector<QString> dialogTitles;
    std::vector<QUrl> urls;
    int beeps = 0;
    int unplannedQuestions = 0;

    void showMessage(MessageIcon icon, std::string_view title, std::string_view text) override
    {
        messages.push_back({icon, std::string(title), std::string(text)});
    }
    void beep() override { ++beeps; }
    std::string InputBox(std::string_view, std::string_view, std::string_view) override
    {
        if (inputs.empty())
            return {};
        std::string answer = inputs.front();
        inputs.pop_front();
        return answer;
    }
    Answer ask(MessageIcon icon, std::string_view title, std::string_view text) override
    {
        questions.push_back({icon, std::string(title), std::string(text)});
        if (answers.empty()) {
            ++unplannedQuestions;
            return Answer::Cancel;
        }
        const Answer answer = answers.front();
        answers.pop_front();
        return answer;
    }
    QString saveFileName(const QString&, const QString&, const QString& proposed, const QString&) override
    {
        saveDialogProposals.push_back(proposed);
        if (saveNames.empty())
            return {};
        QString name = saveNames.front();
        saveNames.pop_front();
        return name;
    }
    int exec(QDialog& dialog) override
    {
        dialogTitles.push_back(dialog.windowTitle());
        if (dialogs.empty())
            return QDialog::Rejected;
        auto handle = std::move(dialogs.front());
        dialogs.pop_front();
        const int result = handle(dialog);
        return result;
    }
    bool chooseColor(QColor& colour, const QString&) override
    {
        if (colours.empty() || !colours.front()) {
            if (!colours.empty())
                colours.pop_front();
            return false;
        }
        colour = *colours.front();
        colours.pop_front();
        return true;
    }
    bool openUrl(const QUrl& url) override
    {
        urls.push_back(url);
        if (urlsOpened.empty())
            return true;
        const bool opened = urlsOpened.front();
        urlsOpened.pop_front();
        return opened;
    }

    bool shown(const std::string& title) const
    {
        for (const Shown& m : messages)
            if (m.title == title)
                return true;
        return false;
    }
};

// Writes palettesFolder/NAME/Palette.pal with `graphics` graphics a group and `paths` path types.
inline bool writeTestPaletteFile(const std::filesystem::path& palettesFolder, const std::string& name, int kind,
                                 int graphics, int paths, int baseGraphics = 0, int basePaths = 0)
{
    PaletteTables t = makePalette(name, graphics, paths);
    t.PaletteType = kind;
    for (int g = 0; g < GroupCountMax; ++g)
        if (g != 5)
            t.BaseCount[std::size_t(g)] = isPathGroup(g) ? basePaths : baseGraphics;
    return writePalette(palettesFolder, name, t).empty();
}

// A program folder: Basic (12 graphics, 3 path types), Intermediate on Basic (20, 5), Advanced on
// Intermediate (30, 7), and an empty Maps folder.
class ProgramFolder {
public:
    explicit ProgramFolder(bool withPalettes = true)
    {
        std::filesystem::create_directories(m_folder.path() / "Maps");
        if (withPalettes)
            writeStandardPalettes();
    }

    void writeStandardPalettes(bool basic = true, bool intermediate = true)
    {
        const auto palettes = m_folder.path() / "Palettes";
        if (basic)
            writeTestPaletteFile(palettes, "Basic", PaletteKind::Standalone, 12, 3);
        if (intermediate)
            writeTestPaletteFile(palettes, "Intermediate", PaletteKind::BuildsOnBasic, 20, 5, 12, 3);
        writeTestPaletteFile(palettes, "Advanced", PaletteKind::BuildsOnIntermediate, 30, 7, 20, 5);
    }

    const std::filesystem::path& path() const { return m_folder.path(); }
    std::filesystem::path maps() const { return m_folder.path() / "Maps"; }
    std::filesystem::path settings() const { return m_folder.path() / "tavelin.ini"; }
    // Where the designers started on this folder keep their recovery copies.
    std::filesystem::path recovery() const { return m_folder.path() / "state" / "recovery"; }

    void writeSettings(const std::string& text) const { std::ofstream(settings(), std::ios::binary) << text; }
    std::string readSettings() const { return contentOf(settings()); }
    std::filesystem::path write(const std::string& relative, const std::string& content) const
    {
        return m_folder.write(relative, content);
    }

private:
    TempFolder m_folder;
};

// A hex picture of one colour, as a BMP file.
inline void writeSolidPicture(const std::filesystem::path& file, QColor colour)
{
    std::filesystem::create_directories(file.parent_path());
    QImage picture(287, 287, QImage::Format_RGB32);
    picture.fill(colour);
    QVERIFY(picture.save(QString::fromStdString(file.string()), "BMP"));
}

// Palette "Mine", a copy of Basic with a red and a blue terrain picture, whose terrain graphics 1, 2,
// ... are drawn from the files named in `terrain`; `tables` are its tables as written.
inline void writeRedBluePalette(const ProgramFolder& folder, const std::vector<std::string>& terrain,
                                PaletteTables& tables)
{
    const auto palettes = folder.path() / "Palettes";
    QVERIFY(copyPalette(palettes, "Basic", "Mine").ok());
    writeSolidPicture(palettes / "Mine" / "Terrain" / "red.bmp", QColor(200, 0, 0));
    writeSolidPicture(palettes / "Mine" / "Terrain" / "blue.bmp", QColor(0, 0, 200));
    MapModel map;
    PaletteReadOptions options;
    options.IndexOnly = true;
    QCOMPARE(readPalette(palettes, "Mine", tables, map, options), PaletteReadStatus::Ok);
    for (std::size_t i = 0; i < terrain.size(); ++i)
        tables.PaletteGraphics[0][i + 1].FileName = terrain[i];
    QCOMPARE(writePalette(palettes, "Mine", tables), std::string());
}

// A Basic map file with a title, credits, a description and a small stored picture.
inline void writeTestMap(const std::filesystem::path& file, const std::string& title)
{
    PaletteTables palette = makePalette("Basic");
    MapModel map = makeMap(palette);
    map.Properties.MapTitle = title;
    map.Properties.MapCredits = "Cartographer";
    map.Properties.MapDescription = "Two hills";
    QImage picture(36, 44, QImage::Format_RGB32);
    picture.fill(Qt::darkGreen);
    QByteArray jpg;
    QBuffer buffer(&jpg);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "JPG");
    writeMap(file, map, palette,
             std::span(reinterpret_cast<const std::uint8_t*>(jpg.constData()), std::size_t(jpg.size())));
}

// Settings for tests that do not look at the Tip of the Day window.
inline constexpr const char* QuietSettings =
    "[Main]\nTipOfDay=0\nWindowState=0\nScreenWidth=15000\nScreenHeight=12000\n";

struct Designer {
    ScriptedPrompts prompts;
    std::unique_ptr<MainWindow> window;
    StartUpResult started = StartUpResult::Failed;

    MainWindow& operator*() { return *window; }
    MainWindow* operator->() { return window.get(); }
    DesignerState& state() { return window->state(); }
    MapModel& map() { return window->state().map; }
};

inline std::unique_ptr<Designer> startDesigner(const ProgramFolder& folder, const QStringList& arguments = {},
                                               std::optional<std::uint64_t> seed = std::nullopt,
                                               bool singleInstance = false)
{
    auto designer = std::make_unique<Designer>();
    DesignerOptions options;
    options.programFolder = folder.path();
    options.prompts = &designer->prompts;
    options.randomSeed = seed;
    options.singleInstance = singleInstance;
    options.registerFileType = false;
    options.recoveryFolder = folder.recovery();
    designer->window = std::make_unique<MainWindow>(options);
    designer->started = designer->window->startUp(arguments);
    return designer;
}

// The designer started on `folder` with the quiet settings: no Tip of the Day, a window that fits.
inline std::unique_ptr<Designer> startQuietDesigner(const ProgramFolder& folder)
{
    folder.writeSettings(QuietSettings);
    return startDesigner(folder);
}

// A key of the main window, as the user presses it: shortcuts need the window to be active.
inline void pressKey(MainWindow& window, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    QTest::keyClick(&window, key, modifiers);
}

// A press and release of the left button at the centre of hex (col, row) of the map view.
inline void clickHex(MainWindow& window, int col, int row, Qt::KeyboardModifiers modifiers = Qt::NoModifier,
                     Qt::MouseButton button = Qt::LeftButton)
{
    MapView& view = window.mapView();
    const QPoint at = view.toWidget(hexCentre({col, row})).toPoint();
    QTest::mouseClick(&view, button, modifiers, at);
}

// Paints graphic `graphic` of tool `tool` into the hexes with the mouse.
inline void paintHexes(MainWindow& window, int tool, int graphic, const std::vector<HexPos>& hexes)
{
    window.session().toolClick(tool);
    window.session().graphicClick(graphic);
    for (const HexPos& hex : hexes)
        clickHex(window, hex.col, hex.row);
}

// "Change Map Palette..." with `name` chosen in its dialog.
inline void changePalette(Designer& d, const QString& name)
{
    d.prompts.answers.push_back(Answer::Yes);  // in case unsaved work makes it ask
    d.prompts.dialogs.push_back([name](QDialog& dialog) {
        auto& choose = dynamic_cast<ChoosePaletteDialog&>(dialog);
        choose.selectEntry(name);
        choose.pressButton();
        return dialog.result();
    });
    d->menu().changePalette->trigger();
    QCOMPARE(QString::fromStdString(d.state().palette.CurrentPalette), name);
}

}  // namespace tavelin::test

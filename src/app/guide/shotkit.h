#pragma once

// What the guide's picture programs share: the run's folders, a prompts answerer that photographs the
// dialogs the menu commands open, saving a picture, and hands that drive the edit session as the mouse
// does.

#include "app/common/prompts.h"

#include <QImage>
#include <QSize>
#include <QString>

#include <filesystem>
#include <functional>
#include <vector>

class QDialog;
class QWidget;

namespace tavelin {
class EditSession;
class MainWindow;
struct HexPos;
}  // namespace tavelin

namespace tavelin::guide {

// The program folder as the guide names it, in place of the staging folder's real path.
inline const QString ShownHome = QStringLiteral("~/.local/share/korvane-map");

struct ShotRun {
    std::filesystem::path out;   // where the pictures go
    std::filesystem::path home;  // the staging copy of the program folder
    int written = 0;
    bool failed = false;
};
ShotRun& shotRun();

// Lets queued events, timers and layouts settle: the pictures are taken only of a finished window.
void settle(int milliseconds = 60);
// Writes OUT/name.png in 256 colours; a failed write is reported and fails the run.
void save(const QImage& picture, const QString& name);
// The window's picture, with the staging folder's path shown as the user's program folder.
QImage grabWindow(QWidget& window);

// The prompts of a designer nobody sits at: questions answered Yes (so that commands go on),
// messages reported on stderr, and each modal dialog handed to the next waiting handler, which
// takes its picture; a dialog nobody waits for is cancelled.
class ShotPrompts final : public Prompts {
public:
    std::vector<std::function<int(QDialog&)>> handlers;

    void showMessage(MessageIcon icon, std::string_view title, std::string_view text) override;
    void beep() override {}
    std::string InputBox(std::string_view, std::string_view, std::string_view defaultText) override
    {
        return std::string(defaultText);
    }
    Answer ask(MessageIcon, std::string_view, std::string_view) override { return Answer::Yes; }
    QString saveFileName(const QString&, const QString&, const QString&, const QString&) override { return {}; }
    int exec(QDialog& dialog) override;
    bool chooseColor(QColor&, const QString&) override { return false; }
    bool openUrl(const QUrl&) override { return false; }
};

// A handler that takes the dialog's picture (at `size` when given) and cancels it.
std::function<int(QDialog&)> shoot(const QString& name, QSize size = {});
// Presses the Print dialog's Preview and takes the picture of its pages: every page side by side,
// or the first page alone, large enough to read.
void previewShot(ShotPrompts& prompts, QDialog& printDialog, const QString& name, bool allPages);

// The edit session driven as the mouse drives it, hex by hex.
class Hands {
public:
    explicit Hands(MainWindow& window) : m_window(window) {}

    void click(int col, int row, int button = 1, int shift = 0);
    // A held drag through the hexes, as painting many hexes does.
    void drag(const std::vector<HexPos>& hexes);
    // A path: a click where it starts and where it turns, a right-click to end it.
    void path(const std::vector<HexPos>& turns);
    // Every hex of the rectangle, column by column.
    void fill(int col1, int row1, int col2, int row2);
    void use(int tool, int graphic);

private:
    EditSession& session();
    MainWindow& m_window;
};

// The whole sheet with its border hexes, as the map view draws it.
QImage mapPicture(MainWindow& window);

// The worked example: from an empty sheet to a printed map (exampleshots.cpp).
void takeExampleShots(MainWindow& window, ShotPrompts& prompts);

}  // namespace tavelin::guide

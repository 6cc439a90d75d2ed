// tavelin: the designer. Builds the application and the main window and hands over the command line.

#include "app/shell/mainwindow.h"
#include "app/shell/terminationrequests.h"
#include "model/programinfo.h"
#include "model/terminationsignals.h"

#include <QApplication>

#include <cstdio>
#include <string_view>

namespace {

constexpr const char* Help = R"(Usage: tavelin [MAP]

Korvane Map, the designer of hex-grid map sheets. Opens MAP (a .vrx file) when given; while a
designer runs on the same program folder, a second start hands MAP to it and ends.

  --help      this text
  --version   the program version

The program folder (settings, palettes, maps): $TAVELIN_HOME, else the program's own folder when
it holds Palettes/, else ~/.local/share/korvane-map, set up from an installed copy's data.

Unsaved work is copied every AutoSaveSeconds (settings file, [Main]; 60 by default, 0 turns it
off) and when the designer loses the focus into $XDG_STATE_HOME/korvane-map/recovery (else
~/.local/state/korvane-map/recovery). After a crash or a kill, the next start offers the copies in
"Recover Unsaved Work"; `tavelin-cli recovery list` and `recovery discard` show and delete them.
)";

}  // namespace

int main(int argc, char* argv[])
{
    // Answered without a window, so that they work without a display too.
    const std::string_view first = argc == 2 ? argv[1] : "";
    if (first == "--version") {
        std::printf("tavelin (%s) %s\n", tavelin::ProgramTitle, tavelin::VersionText().c_str());
        return 0;
    }
    if (first == "--help" || first == "-h") {
        std::fputs(Help, stdout);
        return 0;
    }

    // Held back before Qt starts any thread, so that SIGTERM and Ctrl-C reach the close request.
    tavelin::TerminationSignals heldSignals;
    QApplication application(argc, argv);
    tavelin::MainWindow window;
    switch (window.startUp(QApplication::arguments().mid(1))) {
    case tavelin::StartUpResult::Running: {
        tavelin::TerminationRequests termination(heldSignals, window);
        return application.exec();
    }
    case tavelin::StartUpResult::HandedOff:
        return 0;
    case tavelin::StartUpResult::Failed:
        break;
    }
    return 1;
}

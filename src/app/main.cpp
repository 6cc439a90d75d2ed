// tavelin: the designer. Builds the application and the main window and hands over the command line.

#include "app/mainwindow.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    tavelin::MainWindow window;
    switch (window.startUp(QApplication::arguments().mid(1))) {
    case tavelin::StartUpResult::Running:
        return application.exec();
    case tavelin::StartUpResult::HandedOff:
        return 0;
    case tavelin::StartUpResult::Failed:
        break;
    }
    return 1;
}

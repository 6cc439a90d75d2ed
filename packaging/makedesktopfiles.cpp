// Writes what makes an installed copy a desktop program, from the same code with which a build
// tree registers itself: the desktop entry (Exec=tavelin, found on the PATH), the MIME type of map
// files and the icon in the hicolor sizes; and the package's copyright file, the maker's notice the
// About window shows.
//     makedesktopfiles OUTPUT_FOLDER

#include "app/common/appicon.h"
#include "app/shell/fileassociation.h"
#include "model/programinfo.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>

#include <cstdio>

namespace {

bool writeFile(const QString& file, const QByteArray& content)
{
    QDir().mkpath(QFileInfo(file).absolutePath());
    QFile out(file);
    if (!out.open(QIODevice::WriteOnly) || out.write(content) != content.size()) {
        std::fprintf(stderr, "makedesktopfiles: cannot write %s\n", qPrintable(file));
        return false;
    }
    return true;
}

// The notice as a Debian copyright file states it: the program, its maker, and what may be done
// with it (no other licence is given).
QByteArray copyrightText()
{
    return QByteArray(tavelin::ProgramTitle) + "\n\n" + tavelin::MakersNotice + "\n";
}

} // namespace

int main(int argc, char* argv[])
{
    QGuiApplication application(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: makedesktopfiles OUTPUT_FOLDER\n");
        return 1;
    }
    const QString out = QString::fromLocal8Bit(argv[1]);
    bool ok = writeFile(out + "/applications/" + tavelin::DesktopEntryName, tavelin::desktopEntry("tavelin")) &&
              writeFile(out + "/mime/packages/korvane-map.xml", tavelin::mimeTypeXml()) &&
              writeFile(out + "/doc/korvane-map/copyright", copyrightText());
    for (const int size : {16, 24, 32, 48, 64, 128, 256}) {
        const QString folder = out + QString("/icons/hicolor/%1x%1/").arg(size);
        QDir().mkpath(folder + "apps");
        QDir().mkpath(folder + "mimetypes");
        const QImage icon = tavelin::drawAppIcon(size);
        ok = ok && icon.save(folder + "apps/korvane-map.png") &&
             icon.save(folder + "mimetypes/application-x-korvane-map.png");
    }
    return ok ? 0 : 1;
}

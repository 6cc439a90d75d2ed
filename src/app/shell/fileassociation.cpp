/*
 * Registers the map file type for the current user on freedesktop systems. registerFileType writes
 * a shared-mime-info package, a desktop entry that launches the given executable, and two copies
 * of the icon under the XDG data home. Each file is rewritten atomically and only when its bytes
 * differ, and the result records what was written and what failed. The MIME and desktop databases
 * are refreshed by detached helper tools only when their own source file changed.
 */
#include "app/shell/fileassociation.h"

#include "app/common/appicon.h"
#include "app/common/qtconvert.h"
#include "model/binaryio.h"

#include <algorithm>

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

namespace tavelin {

namespace {

QString dataHome()
{
    // Following the XDG base directory rules, a relative or empty XDG_DATA_HOME is ignored in
    // favour of ~/.local/share.
    const QByteArray xdg = qgetenv("XDG_DATA_HOME");
    if (!xdg.isEmpty() && QDir::isAbsolutePath(QString::fromLocal8Bit(xdg)))
        return QString::fromLocal8Bit(xdg);
    return QDir::homePath() + "/.local/share";
}

// Writes the file when its content differs; true when it was written.
bool writeWhenDifferent(const QString& file, const QByteArray& content, AssociationResult& result)
{
    QFile existing(file);
    // If the file cannot be read, or its size or bytes differ, execution falls through and the
    // file is rewritten.
    if (existing.open(QIODevice::ReadOnly) && existing.size() == content.size() && existing.readAll() == content)
        return false;
    existing.close();
    if (!QDir().mkpath(QFileInfo(file).absolutePath())) {
        result.failed << file;
        return false;
    }
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(content.constData());
    // A non-empty return from writeFileAtomically counts as failure.
    if (!writeFileAtomically(toPath(file), std::span(bytes, std::size_t(content.size()))).empty()) {
        result.failed << file;
        return false;
    }
    result.written << file;
    return true;
}

void startUpdater(const QString& tool, const QString& folder, AssociationResult& result)
{
    // A tool that is not on PATH is skipped without counting as a failure; only helpers that
    // actually started are recorded.
    const QString program = QStandardPaths::findExecutable(tool);
    if (program.isEmpty())
        return;
    if (QProcess::startDetached(program, {folder}))
        result.updaters << program;
}

}  // namespace

QByteArray mimeTypeXml()
{
    // Map files begin with a 2-byte length and "VamorV".
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<mime-info xmlns=\"http://www.freedesktop.org/standards/shared-mime-info\">\n"
           "  <mime-type type=\"application/x-korvane-map\">\n"
           "    <comment>Korvane Map</comment>\n"
           "    <icon name=\"application-x-korvane-map\"/>\n"
           "    <glob pattern=\"*.vrx\"/>\n"
           "    <magic priority=\"50\">\n"
           "      <match type=\"string\" offset=\"2\" value=\"VamorV\"/>\n"
           "    </magic>\n"
           "  </mime-type>\n"
           "</mime-info>\n";
}

QString desktopExecArgument(const QString& program)
{
    static const QString reserved = QStringLiteral(" \t\n\"'\\><~|&;$*?#()`");
    QString argument = program;
    // The desktop entry format treats % as a field code, so a literal % has to be written as %%.
    argument.replace('%', "%%");
    const bool needsQuotes =
        std::any_of(argument.begin(), argument.end(), [](QChar c) { return reserved.contains(c); });
    if (!needsQuotes)
        return argument;
    QString quoted;
    for (QChar c : argument) {
        if (c == '"' || c == '`' || c == '$' || c == '\\')
            quoted += '\\';
        quoted += c;
    }
    // The key's value is itself a string in which a backslash is written twice.
    quoted.replace("\\", "\\\\");
    return '"' + quoted + '"';
}

QByteArray desktopEntry(const QString& executable)
{
    QString entry = "[Desktop Entry]\n"
                    "Type=Application\n"
                    "Name=Korvane Map\n"
                    "GenericName=Hex Map Designer\n"
                    "Comment=Design hex-grid map sheets\n"
                    "Exec=" +
                    desktopExecArgument(executable) +
                    " %f\n"
                    "Icon=korvane-map\n"
                    "Terminal=false\n"
                    "MimeType=application/x-korvane-map;\n"
                    "Categories=Graphics;2DGraphics;\n";
    return entry.toUtf8();
}

QByteArray iconPng()
{
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    drawAppIcon(256).save(&buffer, "PNG");
    return png;
}

AssociationResult registerFileType(const QString& executable)
{
    AssociationResult result;
    const QString home = dataHome();
    const QByteArray icon = iconPng();
    // The icon is written twice, once for the application and once for the MIME type, but an icon
    // change alone starts no updater.
    const bool mimeChanged = writeWhenDifferent(home + "/mime/packages/korvane-map.xml", mimeTypeXml(), result);
    const bool entryChanged =
        writeWhenDifferent(home + "/applications/" + DesktopEntryName, desktopEntry(executable), result);
    writeWhenDifferent(home + "/icons/hicolor/256x256/apps/korvane-map.png", icon, result);
    writeWhenDifferent(home + "/icons/hicolor/256x256/mimetypes/application-x-korvane-map.png", icon, result);
    if (mimeChanged)
        startUpdater("update-mime-database", home + "/mime", result);
    if (entryChanged)
        startUpdater("update-desktop-database", home + "/applications", result);
    return result;
}

}  // namespace tavelin

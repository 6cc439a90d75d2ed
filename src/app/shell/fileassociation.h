#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace tavelin {

inline constexpr const char* MapMimeType = "application/x-korvane-map";
inline constexpr const char* DesktopEntryName = "korvane-map.desktop";

// What registering the map file type did.
struct AssociationResult {
    QStringList written;   // files that were missing or different, and are now written
    QStringList failed;    // files that could not be written (the association then stays incomplete)
    QStringList updaters;  // the desktop's cache tools started afterwards
};

// The three files that tie "*.vrx" to the designer on a freedesktop desktop.
QByteArray mimeTypeXml();
QByteArray desktopEntry(const QString& executable);
QByteArray iconPng();

// Quotes a program path for a desktop entry's Exec key when it holds characters the key reserves.
QString desktopExecArgument(const QString& program);

// Writes the MIME type of map files, the desktop entry that opens them with `executable` and the
// icon into the user's data folder (XDG_DATA_HOME, ~/.local/share) when they are missing or
// different, and then starts update-mime-database and update-desktop-database on that folder when
// they are installed (as programs with an argument list, never through a shell). Failures are not
// errors: the program runs without the association.
AssociationResult registerFileType(const QString& executable);

}  // namespace tavelin

#pragma once

#include <QIcon>
#include <QImage>

namespace tavelin {

// The designer's own picture: a small sheet of flat-topped hexes in terrain colours, drawn at any
// size. Used as the window icon, on the About window and as the desktop icon of map files.
QImage drawAppIcon(int size);
QIcon appIcon();

}  // namespace tavelin

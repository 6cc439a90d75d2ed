#pragma once

#include "model/mapfile.h"
#include "output/imageexport.h"

#include <QImage>
#include <QPoint>
#include <QSize>

#include <array>
#include <filesystem>
#include <functional>
#include <string>

namespace tavelin {

struct MapModel;
struct PaletteTables;
class GraphicsStore;

// How the multi-map image numbers the hexes of its sheets, numbered as the "Hex Numbers:" list.
// Original: each map's own first hex. Continuous: the sheets of the right column start at column 17,
// those of the lower row at row 18, and the half hexes between sheets carry the same number on
// both. All 0101: every sheet from 0101.
enum class RenumberMode { Original = 0, Continuous = 1, All0101 = 2 };

// The matrix slots: 0 upper left, 1 upper right, 2 lower left, 3 lower right.
struct MultiMapSlot {
    std::filesystem::path path;  // the map file; empty for an empty slot
    bool flip = false;           // turned upside down first
    bool mirror = false;         // then mirrored left to right
    bool filled() const { return !path.empty(); }
};
using MultiMapSlots = std::array<MultiMapSlot, 4>;

// Rows and columns of the matrix that hold maps (each 0, 1 or 2).
struct MatrixExtent {
    int rows = 0;
    int columns = 0;
    int maps() const { return rows * columns; }
};
MatrixExtent matrixExtent(const MultiMapSlots& matrix);

// Moves the maps to the upper left: when only the bottom row is filled it becomes the top row, and
// then when only the right column is filled it becomes the left column. A move carries the path and
// both marks and empties the slot it leaves.
void compactMatrix(MultiMapSlots& matrix);

// The slot whose map carries the footer (logo and credit line), so that it is drawn once, at the
// lower left of the picture: slot 2 if filled, else 3, else 0, else 1.
int footerSlot(const MultiMapSlots& matrix);

// The picture's size: 3073 x 3775 pixels for each map at full resolution; at half resolution the
// sheets share their edge lines, columns x 1536 + 1 by rows x 1887 + 1.
QSize multiMapImageSize(MatrixExtent extent, bool highResolution);
// Where slot k's map stands in the picture.
QPoint multiMapSlotOrigin(int slot, bool highResolution);

// What the multi-map dialog hands to the image building.
struct MultiMapOptions {
    MultiMapSlots matrix;
    RenumberMode renumbering = RenumberMode::Continuous;
    bool highResolution = false;  // "MultiImageType" 1
    int quality = 25;             // "JPGQuality"
    bool titles = false;          // "Include Map titles on all"
    LineOfSightMarkers markers;
    int BaseElevNum = 0;
};

// The open map and what the building may change while it loads the chosen maps one by one.
struct MultiMapWorkspace {
    MapModel& map;
    PaletteTables& palette;
    GraphicsStore& store;
    // The map reader's hooks as the designer opens maps; switchPalette must load the palette's
    // pictures into the store as well.
    MapReadContext reader;
    // Where the open map is kept as "Tempmap.vrx" while the image is built (the program folder).
    std::filesystem::path workFolder;
    // Called after each chosen map has been read, with its pictures loaded and before it is turned
    // or drawn: the designer treats it as a map opened (recent files, background, hex info).
    std::function<void(const std::filesystem::path& file)> mapRead = {};
};

struct MultiMapResult {
    QImage image;       // null when nothing was built
    std::string error;  // empty on success
    bool ok() const { return error.empty(); }
};

// Builds the multi-map picture. The matrix is compacted first. The open map is saved as
// "Tempmap.vrx" in the work folder; each chosen map is read into the map model, flipped and
// mirrored as marked, numbered by the renumbering mode and rendered into its place; afterwards the
// open map is read back, with the palette it was drawn with, its unsaved-changes and undo flags
// and its add-ons' ticks, and the temporary file is deleted.
//
// Nothing is built when no slot is filled, when the open map cannot be kept (then nothing else is
// touched either), or when a chosen map cannot be read (then the open map is restored all the same).
MultiMapResult buildMultiMapImage(MultiMapWorkspace& workspace, const MultiMapOptions& options,
                                  const ImageProgress& progress = {});

// Builds the picture and writes it as a JPG at the chosen quality stamped 172 dots per inch (for
// both resolutions), atomically. Returns an empty text on success, otherwise the reason; nothing is
// written when the picture could not be built.
std::string saveMultiMapImage(MultiMapWorkspace& workspace, const MultiMapOptions& options,
                              const std::filesystem::path& file, const ImageProgress& progress = {});

}  // namespace tavelin

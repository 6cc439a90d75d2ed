#pragma once

#include "canvas.h"
#include "catalogue.h"

#include <QImage>
#include <QPainter>

#include <string>
#include <string_view>
#include <vector>

namespace tavelin::palettegen {

// A named drawing procedure of the catalogue: draws one hex picture on a transparent canvas.
using DrawFunction = void (*)(QPainter& painter, const Params& params, Rng& rng);

struct Recipe {
    const char* name;
    PictureKind kind;
    DrawFunction draw;
};

// The recipes of each family of pictures.
void addTerrainRecipes(std::vector<Recipe>& recipes);
void addWaterRecipes(std::vector<Recipe>& recipes);
void addVegetationRecipes(std::vector<Recipe>& recipes);
void addBuildingRecipes(std::vector<Recipe>& recipes);
void addObstacleRecipes(std::vector<Recipe>& recipes);
void addDetailRecipes(std::vector<Recipe>& recipes);
void addWallRecipes(std::vector<Recipe>& recipes);
void addLevelRecipes(std::vector<Recipe>& recipes);

// The recipe of that name, or nullptr.
const Recipe* findRecipe(std::string_view name);

// Draws the graphic of a catalogue line (graphic groups only) as the finished 287 x 287 picture.
// `seedName` names the picture for its random source. An unknown recipe gives a null picture.
QImage drawGraphic(const CatalogueEntry& entry, const std::string& seedName);

// Helpers the recipe files share.
void fillGround(QPainter& painter, const QColor& colour);
// Clears what `draw` paints, so that the layer below shows through there.
template <typename Draw>
void cutWindows(QPainter& painter, Draw draw)
{
    painter.save();
    painter.setCompositionMode(QPainter::CompositionMode_Clear);
    draw();
    painter.restore();
}
// The colour of water of a depth in levels: pale and green-blue in the shallows, deep blue far down.
QColor waterColour(double depth);

void speckle(QPainter& painter, Rng& rng, const QColor& colour, int count, double minRadius, double maxRadius,
             double inset = 0);

} // namespace tavelin::palettegen

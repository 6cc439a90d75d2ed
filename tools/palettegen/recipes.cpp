/*
 * Gathers the recipes of all picture families into one table and draws catalogue graphics from it,
 * with two ground helpers the recipe files share. findRecipe builds the table on its first call
 * and searches it by name. drawGraphic paints the found recipe on a fresh canvas, using a random
 * source seeded from a name, and finishes the picture by the recipe's kind.
 */
#include "recipes.h"

namespace tavelin::palettegen {

namespace {

std::vector<Recipe> allRecipes()
{
    std::vector<Recipe> recipes;
    addTerrainRecipes(recipes);
    addWaterRecipes(recipes);
    addVegetationRecipes(recipes);
    addBuildingRecipes(recipes);
    addObstacleRecipes(recipes);
    addDetailRecipes(recipes);
    addWallRecipes(recipes);
    addLevelRecipes(recipes);
    return recipes;
}

} // namespace

const Recipe* findRecipe(std::string_view name)
{
    // Built once, on the first call. The returned pointers stay valid for the program's life, and
    // for a duplicate name the first recipe added wins.
    static const std::vector<Recipe> recipes = allRecipes();
    for (const Recipe& r : recipes)
        if (name == r.name)
            return &r;
    return nullptr;
}

QImage drawGraphic(const CatalogueEntry& entry, const std::string& seedName)
{
    const Recipe* recipe = findRecipe(entry.recipe);
    if (!recipe)
        return {};
    QImage canvas = newHexCanvas();
    {
        QPainter painter(&canvas);
        painter.setRenderHint(QPainter::Antialiasing);
        Rng rng = Rng::forName(seedName);
        recipe->draw(painter, entry.params, rng);
    }
    return finishHexPicture(canvas, recipe->kind);
}

void fillGround(QPainter& painter, const QColor& colour)
{
    painter.fillRect(QRectF(0, 0, 287, 287), colour);
}

void speckle(QPainter& painter, Rng& rng, const QColor& colour, int count, double minRadius, double maxRadius,
             double inset)
{
    painter.save();
    painter.setPen(Qt::NoPen);
    painter.setBrush(colour);
    for (int i = 0; i < count; ++i) {
        const QPointF p(rng.range(10, 277), rng.range(28, 259));
        // The radius is drawn before the hex test, so a rejected speckle still uses random draws;
        // `count` counts attempts.
        const double r = rng.range(minRadius, maxRadius);
        if (inset > 0 && !insideHex(p, inset))
            continue;
        painter.drawEllipse(p, r, r * rng.range(0.7, 1.0));
    }
    painter.restore();
}

} // namespace tavelin::palettegen

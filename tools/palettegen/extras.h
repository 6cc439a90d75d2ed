#pragma once

#include "catalogue.h"

#include <QImage>

namespace tavelin::palettegen {

// "na.gif": drawn wherever a graphic's file is missing: a grey hatched hex with a question mark.
QImage drawMissingGraphic();

// The footer logos (353 x 51 and 177 x 26), key colour around the lettering.
QImage drawLogo(int width, int height);

// The wall button picture: a hex ringed by the wall side graphic on all six sides.
QImage drawWallButton();

// The map pointers: crosshairs for the painting tools and the hex-info pointer (32 x 32, alpha).
QImage drawCrossHairsCursor();
QImage drawHexInfoCursor();

// A background tile or add-on image of data/pictures.tsv. Null for an unknown recipe.
QImage drawSupportPicture(const SupportPicture& picture);

} // namespace tavelin::palettegen

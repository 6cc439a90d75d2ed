#pragma once

#include <QImage>

namespace tavelin::palettegen {

enum class SideFamily { Cliffs, Banks, Walls };

// The side graphic of a family for side 1..6: a band that starts exactly on the hex side, runs its
// whole length (its ends cut along the lines from the corners to the centre, so that the bands of
// two neighbouring sides meet without overlapping) and reaches a few pixels into the hex.
QImage drawSide(SideFamily family, int side);

// How far into the hex each family's band reaches.
double sideDepth(SideFamily family);

} // namespace tavelin::palettegen
